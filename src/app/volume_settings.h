// VolumeSettings: the player's music and effects volumes, in percent 0..100, saved in
// the persistent store ("KEY_MUSIC_VOLUME", "KEY_SOUND_VOLUME"; 100 when none is
// saved) and applied through SoundUtils. The launch applies the saved ones; the
// settings screen's sliders change them. Main thread only.
#pragma once

class VolumeSettings {
public:
    static constexpr const char* kKeyMusicVolume = "KEY_MUSIC_VOLUME";
    static constexpr const char* kKeySoundVolume = "KEY_SOUND_VOLUME";
    static constexpr int kDefaultPercent = 100;

    // The saved volume, kDefaultPercent when none is saved. A saved value outside 0..100
    // (a damaged or edited store) reads as kDefaultPercent and is named on stderr once.
    static int getMusicPercent();
    static int getSoundPercent();

    // Applies both saved volumes (at launch).
    static void applySaved();

    // Applies percent (clamped to 0..100) at once; with save, also stores it. False when
    // it was to be saved and the store could not.
    static bool setMusicPercent(int percent, bool save);
    static bool setSoundPercent(int percent, bool save);
};
