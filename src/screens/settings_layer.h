// SettingsLayer: the settings popup of the main menu: the music and effects switches,
// a volume slider for each (0 to 100 %, heard at once while it moves, saved when the
// finger comes off), the vibration switch, "controls" to the player's keys and pad
// buttons (ControlsLayer), "touch-layout" to the touch layout editor (TouchLayoutLayer)
// and "back" to close it. Layout "Settings": buttons "music-on", "music-off",
// "sound-on", "sound-off", "vibration-on", "vibration-off", "controls",
// "touch-layout", "back"; the tracks "music-volume" and "sound-volume", which the
// screen turns into sliders of the same name, and the texts "music-volume-text",
// "sound-volume-text" and "vibration-none" (shown, with the switch off and still,
// where the device cannot vibrate). Main thread only.
#pragma once

#include "app/base_layer.h"

namespace eng {
class Slider;
}

class SettingsLayer : public BaseLayer {
public:
    static constexpr const char* kTrackPicture = "slider-track.png";
    static constexpr const char* kFillPicture = "slider-fill.png";
    static constexpr const char* kKnobPicture = "slider-knob.png";
    static constexpr const char* kMusicSlider = "music-volume";
    static constexpr const char* kSoundSlider = "sound-volume";
    static constexpr const char* kControlsButton = "controls";
    static constexpr const char* kTouchLayoutButton = "touch-layout";

    static eng::RefPtr<SettingsLayer> create();

    std::string getSceneName() const override { return "Settings"; }
    bool isPopup() const override { return true; }

    // The text of a volume row ("75%").
    static std::string volumeText(int percent);
    // Puts the settings' slider in the place of the layout track `name` of screen (the
    // track's centre and z order, the same name), set to percent; null without the track.
    static eng::Slider* placeSlider(eng::Node& screen, const std::string& name, int percent);

protected:
    SettingsLayer() = default;
    bool init() override;
    template <class T, class... Args>
    friend eng::RefPtr<T> eng::create(Args&&... args);

private:
    // Puts a slider in the place of the layout's track `name`, set to percent; every
    // change goes to apply(percent, finished).
    eng::Slider* addSlider(const std::string& name, int percent, bool (*apply)(int, bool));
    void initVibrationSwitch();
};
