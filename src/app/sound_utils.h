// SoundUtils: the one way the game plays music and sound effects. Wraps the engine's
// audio player, applies the player's two switches ("KEY_SOUND_ON", "KEY_MUSIC_ON",
// both on when absent), remembers the last music asked for and preloads effect lists
// in the background. Process-wide, no instances; main thread unless stated.
#pragma once

#include <functional>
#include <set>
#include <string>

class SoundUtils {
public:
    static constexpr int kNoSound = -1;  // handle meaning "nothing was played"
    static constexpr const char* kKeySoundOn = "KEY_SOUND_ON";
    static constexpr const char* kKeyMusicOn = "KEY_MUSIC_ON";

    // Progress of loadList, 0..1; exactly one call carries 1.0, the last one.
    using ProgressFn = std::function<void(float)>;
    // The value of a switch key (true when the key is absent).
    using SettingReader = std::function<bool(const std::string& key)>;
    // Told the name and priority of every effect playSound plays.
    using PlayObserver = std::function<void(const std::string& name, int priority)>;
    // Runs work on a worker thread, then onDone on the main thread.
    using TaskRunner = std::function<void(std::function<void()> work, std::function<void()> onDone)>;

    // Plays an effect once (pitch 1, pan 0, gain 1). priority goes to the engine,
    // which lets a sound cut an older one of equal or lower priority when all voices
    // are busy. kNoSound for an empty name or while sound is switched off.
    static int playSound(const std::string& name, int priority);
    static void stopSound(int handle);  // kNoSound does nothing
    static void stopAllSounds();
    static void pauseAllSounds();
    static void resumeAllSounds();

    // An empty name does nothing. Otherwise the name becomes the last music (even
    // while music is switched off) and, if music is on, replaces the current track. A
    // track whose asset pack is still to come starts when the pack is in, if it is then
    // still the last music and music is on.
    static void playMusic(const std::string& name, bool loop);
    static void stopMusic(bool release);  // release also frees the decoded track
    static bool isPlayingMusic();
    static const std::string& getLastMusic();  // empty before the first playMusic

    // percent 0..100 becomes the engine volume percent / 100; anything else is ignored.
    static void setMusicVolume(int percent);
    static void setSoundVolume(int percent);

    // Preloads effects on the task runner's worker, in ascending name order. For each
    // name not yet kept, onProgress(i / n - 0.01) is called on the worker (i counts
    // every name, from 1); kept ones are skipped silently. keep records the names so
    // later lists skip them. Then onProgress(1.0) on the main thread. An empty set
    // calls onProgress(1.0) at once. Never run two loads at the same time.
    static void loadList(const std::set<std::string>& names, ProgressFn onProgress, bool keep);

    // Where the switches are read and where loadList runs. Unset (or empty): every
    // switch reads as on, and loadList runs its work and completion at once on the
    // caller. installDefaultSources() sets the persistent store and the task pool.
    static void setSettingReader(SettingReader reader);
    static void setTaskRunner(TaskRunner runner);
    static void installDefaultSources();
    // One observer (empty: none); tests and tools use it to follow what a fight plays.
    static void setPlayObserver(PlayObserver observer);

    // Forgets the last music and the kept effect names (a fresh start, tests).
    static void reset();
};
