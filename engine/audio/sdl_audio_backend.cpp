// The SDL_mixer backend: one mixer channel per voice, Mix_Music for the track.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>

#include "engine/audio/audio_backend.h"
#include "engine/core/whole_file.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace eng::audio {
namespace {

constexpr int kOutputChannels = 2;      // stereo
constexpr int kChunkSizeFrames = 1024;  // device buffer; ~23 ms at 44.1 kHz
constexpr int kPanMax = 255;            // Mix_SetPanning's full level

// Mix_ChannelFinished takes a plain function, so the engine's callback is kept here.
std::atomic<VoiceEndedFn> gVoiceEnded{nullptr};

void SDLCALL onChannelFinished(int channel) {
    // Runs on the audio thread (or inside Mix_HaltChannel): no mixer calls, no locks.
    if (VoiceEndedFn fn = gVoiceEnded.load()) fn(channel);
}

// SDL picks its sample converters (and reads the CPU's features for them) on the first
// conversion it builds, with no lock. The first decode would do it, and decodes run on
// workers and the main thread at once: a thread that saw the choice half made found no
// converter and failed ("No conversion from source format to float available"). Build
// one conversion here, on the thread that opens the device, before any decode can run.
void primeConverters() {
    constexpr int kFromRateHz = 22050, kToRateHz = 44100;  // any conversion that changes the type
    SDL_AudioCVT cvt;
    SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, kFromRateHz, AUDIO_F32SYS, kOutputChannels, kToRateHz);
}

// SDL keeps at most this many devices open; ids run from 1.
constexpr SDL_AudioDeviceID kMaxDeviceIds = 16;

// SDL_mixer opens its device without telling which id it got. Right after the open it
// is the newest one playing, and the engine opens no other.
SDL_AudioDeviceID findMixerDevice() {
    for (SDL_AudioDeviceID id = kMaxDeviceIds; id >= 1; --id)
        if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) return id;
    return 0;
}

#ifdef __EMSCRIPTEN__
// A paused SDL device in a browser still runs the page's audio context, feeding it
// silence; suspending the context is what stops the page's sound (and what the
// browser shows as not playing). A gesture listener that resumes the context (the
// page's, or SDL's own unlock) is undone while the device is held.
void holdAudioContext(bool held) {
    EM_ASM({
        var sdl = Module['SDL2'];
        var context = sdl && sdl.audioContext;
        if (!context) return;
        context.engineHeld = !!$0;
        if (!context.engineGuarded) {
            context.engineGuarded = true;
            context.addEventListener('statechange', function() {
                if (context.engineHeld && context.state === 'running') context.suspend();
            });
        }
        if ($0) context.suspend();
        else if (context.state === 'suspended') context.resume();
    }, held ? 1 : 0);
}
#endif

int toMixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

class SdlSound final : public SoundData {
public:
    explicit SdlSound(Mix_Chunk* chunk) : chunk_(chunk) {}
    ~SdlSound() override { Mix_FreeChunk(chunk_); }  // halts any channel still playing it
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;
    Mix_Chunk* chunk() const { return chunk_; }

private:
    Mix_Chunk* chunk_;
};

class SdlBackend final : public AudioBackend {
public:
    SdlBackend(int voiceCount, SDL_AudioDeviceID device) : voiceCount_(voiceCount), device_(device) {}

    ~SdlBackend() override {
        Mix_HaltChannel(-1);
        Mix_ChannelFinished(nullptr);
        gVoiceEnded.store(nullptr);
        freeMusic();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool isSilent() const override { return false; }
    int getVoiceCount() const override { return voiceCount_; }

    void setVoiceEndedCallback(VoiceEndedFn fn) override {
        gVoiceEnded.store(fn);
        Mix_ChannelFinished(fn ? &onChannelFinished : nullptr);
    }

    std::shared_ptr<SoundData> decodeSound(const std::string& fullPath, std::string* error) override {
        // Read whole first: the decoder pulling the file through stdio would make many
        // small reads, each a wait for the page's main thread in a browser.
        std::string why;
        const std::optional<Bytes> file = readWholeFile(fullPath, &why);
        if (!file) {
            if (error) *error = why;
            return nullptr;
        }
        SDL_RWops* rw = SDL_RWFromConstMem(file->data(), static_cast<int>(file->size()));
        Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;  // decodes it all: file may go
        if (!chunk) {
            if (error) *error = SDL_GetError();  // SDL keeps errors per thread
            return nullptr;
        }
        return std::make_shared<SdlSound>(chunk);
    }

    int findFreeVoice() const override { return Mix_GroupAvailable(-1); }

    bool startVoice(int voice, const SoundData& sound, bool loop, float volume, float pan,
                    std::string* error) override {
        Mix_Volume(voice, toMixVolume(volume));
        const float p = std::clamp(pan, -1.0f, 1.0f);
        // Full level on both sides at the centre also removes the panning effect.
        const auto left = static_cast<Uint8>(std::lround(kPanMax * std::min(1.0f, 1.0f - p)));
        const auto right = static_cast<Uint8>(std::lround(kPanMax * std::min(1.0f, 1.0f + p)));
        Mix_SetPanning(voice, left, right);
        const auto& chunk = static_cast<const SdlSound&>(sound).chunk();
        if (Mix_PlayChannel(voice, chunk, loop ? -1 : 0) < 0) {
            if (error) *error = Mix_GetError();
            return false;
        }
        return true;
    }

    void stopVoice(int voice) override { Mix_HaltChannel(voice); }
    bool isVoiceActive(int voice) const override { return Mix_Playing(voice) != 0; }
    void setVoiceVolume(int voice, float volume) override { Mix_Volume(voice, toMixVolume(volume)); }
    void pauseVoices() override { Mix_Pause(-1); }
    void resumeVoices() override { Mix_Resume(-1); }

    bool loadMusic(const std::string& fullPath, std::string* error) override {
        freeMusic();
        music_ = Mix_LoadMUS(fullPath.c_str());
        if (!music_ && error) *error = Mix_GetError();
        return music_ != nullptr;
    }

    void freeMusic() override {
        if (!music_) return;
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }

    bool playMusic(bool loop, std::string* error) override {
        if (!music_) return false;
        if (Mix_PlayMusic(music_, loop ? -1 : 0) < 0) {
            if (error) *error = Mix_GetError();
            return false;
        }
        return true;
    }

    void stopMusic() override { Mix_HaltMusic(); }
    void pauseMusic() override { Mix_PauseMusic(); }
    void resumeMusic() override { Mix_ResumeMusic(); }
    bool isMusicActive() const override { return Mix_PlayingMusic() != 0; }
    void setMusicVolume(float volume) override { Mix_VolumeMusic(toMixVolume(volume)); }

    void setDevicePaused(bool paused) override {
        if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
#ifdef __EMSCRIPTEN__
        holdAudioContext(paused);
#endif
    }

private:
    int voiceCount_;
    SDL_AudioDeviceID device_;  // 0: not found, nothing to pause
    Mix_Music* music_ = nullptr;
};

} // namespace

std::unique_ptr<AudioBackend> createSdlBackend(int frequencyHz, int voiceCount, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = std::string("SDL audio: ") + SDL_GetError();
        return nullptr;
    }
    const int wanted = MIX_INIT_MP3 | MIX_INIT_OGG;
    const int got = Mix_Init(wanted);
    if ((got & wanted) != wanted) {
        // Not fatal: WAV effects still play; only the missing formats fail to decode.
        std::fprintf(stderr, "audio: some decoders are unavailable (%s)\n", Mix_GetError());
    }
    if (Mix_OpenAudio(frequencyHz, MIX_DEFAULT_FORMAT, kOutputChannels, kChunkSizeFrames) != 0) {
        if (error) *error = std::string("Mix_OpenAudio: ") + Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(voiceCount);
    primeConverters();
    const SDL_AudioDeviceID device = findMixerDevice();
    if (!device) std::fprintf(stderr, "audio: the mixer's device is not found; it will not pause in the background\n");
    return std::make_unique<SdlBackend>(voiceCount, device);
}

} // namespace eng::audio
