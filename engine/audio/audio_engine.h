// AudioEngine: the simple audio player. One music channel and a fixed set of effect
// voices, on SDL_mixer when a device opens, otherwise on a silent backend that keeps
// every call working (handles issued, music state tracked) without making a sound.
//
// File names are resolved through eng::FileUtils; a name that cannot be found or
// decoded is reported once on stderr and then fails quietly.
// Main thread only, except preloadEffect(). Volumes, gains are fractions 0..1.
#pragma once

#include <memory>
#include <string>

namespace eng {

struct AudioOptions {
    bool forceSilent = false;  // skip the device entirely (headless runs, tests)
    int frequencyHz = 44100;   // output sample rate asked of the device
};

class AudioEngine {
public:
    static constexpr int kNoHandle = -1;
    static constexpr int kVoiceCount = 32;  // effects that can sound at once

    static AudioEngine& getInstance();

    // Opens the audio device; on failure (or forceSilent) falls back to the silent
    // backend and returns false. Until init() runs, the engine is silent. Calling it
    // again re-opens. Cached effects and music are dropped and the once-per-file
    // warnings are re-armed on every (re)open. A decode running on another thread
    // (preloadEffect) finishes first; one starting meanwhile waits for the new device.
    bool init(const AudioOptions& options = {});
    // Stops everything, frees all sound data and closes the device; back to silent.
    // Waits for a decode running on another thread, as init() does; later preloads
    // decode silently. Call it before SDL_Quit().
    void shutdown();
    bool isSilent() const;

    // Music: at most one track. Replaces the current one; the decoded data of the last
    // track is kept, so playing the same name again does not re-read the file.
    // Returns false (no music) when the file cannot be found or decoded.
    bool playMusic(const std::string& name, bool loop);
    // releaseData also frees the decoded track; otherwise it stays for the next play.
    void stopMusic(bool releaseData = false);
    void pauseMusic();
    void resumeMusic();
    // True from playMusic() until stopMusic() or the end of an unlooped track; a paused
    // track still counts as playing. The silent backend never ends a track on its own.
    bool isMusicPlaying() const;
    bool isMusicPaused() const;
    void setMusicVolume(float volume);  // clamped to 0..1
    float getMusicVolume() const;

    // Plays an effect once or looped. pan: -1 left .. 0 centre .. 1 right (clamped;
    // NaN is centre). gain 0..1
    // (clamped) scales the effects volume for this sound. pitch is accepted and
    // ignored: SDL_mixer cannot change pitch. When every voice is busy, the oldest
    // sound of priority <= priority is cut to make room; otherwise nothing plays.
    // Returns a handle that is never reused (increasing), or kNoHandle on failure.
    // On the silent backend an unlooped effect ends at once; a looped one lasts
    // until stopped.
    int playEffect(const std::string& name, bool loop = false, float pitch = 1.0f,
                   float pan = 0.0f, float gain = 1.0f, int priority = 0);
    // Stops that sound if it is still playing. A finished or unknown handle (and
    // kNoHandle) does nothing, even when its voice now plays another sound.
    void stopEffect(int handle);
    bool isEffectPlaying(int handle) const;
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    void setEffectsVolume(float volume);  // clamped to 0..1; applies to playing sounds too
    float getEffectsVolume() const;

    // The sound output as a whole, for the application's trips to the background:
    // while paused nothing is heard and no effect or track advances, and on resume each
    // goes on where it was. Separate from the pauses above, which it neither reads nor
    // changes (an effect paused by the game stays paused after resumeDevice). Kept
    // across init(): a device opened while paused starts paused. In a browser the
    // page's audio context is suspended too.
    void pauseDevice();
    void resumeDevice();
    bool isDevicePaused() const;

    // Decodes an effect into the cache (keyed by full path) so its first play has no
    // delay. Thread-safe: may run on a worker, also while init() or shutdown() run on the
    // main thread. Returns false if missing or undecodable.
    bool preloadEffect(const std::string& name);
    // Drops the cached data; sounds playing it are stopped.
    void unloadEffect(const std::string& name);
    bool isEffectLoaded(const std::string& name) const;

    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

private:
    AudioEngine();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace eng
