// VibrationSettings: the player's vibration switch and the one door the game's pulses
// go through. The switch is saved in the persistent store ("KEY_VIBRATION_ON", true
// when none is saved) and read at launch (applySaved); the settings screen changes it.
// A pulse reaches the device only while the switch is on and the device can vibrate
// (a phone's motor in the browser, a game controller's rumble on the desktop).
// Vibration is an output only: nothing the game decides reads it back. Main thread.
#pragma once

class VibrationSettings {
public:
    static constexpr const char* kKeyVibrationOn = "KEY_VIBRATION_ON";

    // The device can vibrate now (availability may change: a pad plugged in).
    static bool isAvailable();
    // The player's switch, as read at launch or last set.
    static bool isSwitchedOn();
    // Reads the saved switch (at launch).
    static void applySaved();
    // Sets and saves the switch; false when the store could not save it (it still applies).
    static bool setSwitchedOn(bool on);

    // One pulse of milliseconds, when the switch is on and the device can vibrate.
    static void pulse(int milliseconds);
};
