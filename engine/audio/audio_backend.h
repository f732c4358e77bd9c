// Private seam between AudioEngine and the sound output: the SDL_mixer backend and
// the silent backend. Handles, caching and warnings live above it, in AudioEngine.
#pragma once

#include <memory>
#include <string>

namespace eng::audio {

// Decoded effect data owned by a backend; freed when the last holder lets go.
class SoundData {
public:
    virtual ~SoundData() = default;
};

// Called when a voice stops sounding (end of data, halt). May run on the audio
// thread: it must only touch atomics.
using VoiceEndedFn = void (*)(int voice);

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual bool isSilent() const = 0;
    virtual int getVoiceCount() const = 0;
    virtual void setVoiceEndedCallback(VoiceEndedFn fn) = 0;

    // Thread-safe. Null with error set when the file cannot be decoded.
    virtual std::shared_ptr<SoundData> decodeSound(const std::string& fullPath, std::string* error) = 0;

    // Voices, main thread only. volume 0..1, pan -1..1.
    virtual int findFreeVoice() const = 0;  // -1 when all are busy
    virtual bool startVoice(int voice, const SoundData& sound, bool loop, float volume, float pan,
                            std::string* error) = 0;
    virtual void stopVoice(int voice) = 0;
    virtual bool isVoiceActive(int voice) const = 0;  // paused voices are active
    virtual void setVoiceVolume(int voice, float volume) = 0;
    virtual void pauseVoices() = 0;
    virtual void resumeVoices() = 0;

    // Music, main thread only. loadMusic replaces (and frees) any loaded track.
    virtual bool loadMusic(const std::string& fullPath, std::string* error) = 0;
    virtual void freeMusic() = 0;
    virtual bool playMusic(bool loop, std::string* error) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual bool isMusicActive() const = 0;  // paused counts as active
    virtual void setMusicVolume(float volume) = 0;

    // The output device itself, main thread only: paused, nothing sounds and nothing
    // advances; the voices' and the music's own pause states are left as they are.
    virtual void setDevicePaused(bool paused) = 0;
};

// Opens the device; null (error set) when SDL audio or the mixer cannot start.
std::unique_ptr<AudioBackend> createSdlBackend(int frequencyHz, int voiceCount, std::string* error);
std::unique_ptr<AudioBackend> createSilentBackend(int voiceCount);

} // namespace eng::audio
