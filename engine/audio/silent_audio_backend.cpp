// The silent backend: no device, no decoding. It keeps the logical state of voices
// and music so that everything above it behaves as with a device. Without a clock,
// an unlooped effect ends the moment it starts; looped sounds and music last until
// stopped.
#include <fstream>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace eng::audio {
namespace {

class SilentSound final : public SoundData {};

class SilentBackend final : public AudioBackend {
public:
    explicit SilentBackend(int voiceCount) : active_(static_cast<size_t>(voiceCount), false) {}

    bool isSilent() const override { return true; }
    int getVoiceCount() const override { return static_cast<int>(active_.size()); }
    void setVoiceEndedCallback(VoiceEndedFn fn) override { onEnded_ = fn; }

    std::shared_ptr<SoundData> decodeSound(const std::string& fullPath, std::string* error) override {
        // Nothing is decoded, but an unreadable file still fails as it would with a device.
        if (!std::ifstream(fullPath, std::ios::binary)) {
            if (error) *error = "cannot open file";
            return nullptr;
        }
        return std::make_shared<SilentSound>();
    }

    int findFreeVoice() const override {
        for (size_t i = 0; i < active_.size(); ++i) {
            if (!active_[i]) return static_cast<int>(i);
        }
        return -1;
    }

    bool startVoice(int voice, const SoundData&, bool loop, float, float, std::string*) override {
        if (loop) {
            active_[static_cast<size_t>(voice)] = true;
        } else {
            end(voice);  // reported right away, like a sound too short to hear
        }
        return true;
    }

    void stopVoice(int voice) override {
        if (active_[static_cast<size_t>(voice)]) end(voice);
    }
    bool isVoiceActive(int voice) const override { return active_[static_cast<size_t>(voice)]; }
    void setVoiceVolume(int, float) override {}
    void pauseVoices() override {}
    void resumeVoices() override {}

    bool loadMusic(const std::string& fullPath, std::string* error) override {
        freeMusic();
        hasMusic_ = static_cast<bool>(std::ifstream(fullPath, std::ios::binary));
        if (!hasMusic_ && error) *error = "cannot open file";
        return hasMusic_;
    }
    void freeMusic() override {
        hasMusic_ = false;
        musicActive_ = false;
    }
    bool playMusic(bool, std::string*) override {
        musicActive_ = hasMusic_;
        return musicActive_;
    }
    void stopMusic() override { musicActive_ = false; }
    void pauseMusic() override {}
    void resumeMusic() override {}
    void setDevicePaused(bool) override {}  // no device; nothing advances on its own anyway
    bool isMusicActive() const override { return musicActive_; }
    void setMusicVolume(float) override {}

private:
    void end(int voice) {
        active_[static_cast<size_t>(voice)] = false;
        if (onEnded_) onEnded_(voice);
    }

    std::vector<bool> active_;
    VoiceEndedFn onEnded_ = nullptr;
    bool hasMusic_ = false;
    bool musicActive_ = false;
};

} // namespace

std::unique_ptr<AudioBackend> createSilentBackend(int voiceCount) {
    return std::make_unique<SilentBackend>(voiceCount);
}

} // namespace eng::audio
