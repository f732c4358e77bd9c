#include "screens/settings_layer.h"

#include "app/layer_manager.h"
#include "app/utils.h"
#include "app/vibration_settings.h"
#include "app/volume_settings.h"
#include "engine/ui/slider.h"
#include "screens/controls_layer.h"
#include "screens/screen_widgets.h"
#include "screens/touch_layout_layer.h"

namespace {

constexpr int kVibrationSampleMs = 60; // the pulse that answers switching vibration on

} // namespace

eng::RefPtr<SettingsLayer> SettingsLayer::create() {
    return eng::create<SettingsLayer>();
}

std::string SettingsLayer::volumeText(int percent) {
    return std::to_string(percent) + "%";
}

bool SettingsLayer::init() {
    if (!BaseLayer::init()) return false;
    Utils::toggleSFX(dynamic_cast<eng::Widget*>(getChildByName("music-on")),
                     dynamic_cast<eng::Widget*>(getChildByName("music-off")), true);
    Utils::toggleSFX(dynamic_cast<eng::Widget*>(getChildByName("sound-on")),
                     dynamic_cast<eng::Widget*>(getChildByName("sound-off")), false);
    addSlider(kMusicSlider, VolumeSettings::getMusicPercent(), &VolumeSettings::setMusicPercent);
    addSlider(kSoundSlider, VolumeSettings::getSoundPercent(), &VolumeSettings::setSoundPercent);
    initVibrationSwitch();
    ScreenWidgets::onClick(getChildByName(kControlsButton),
                           [](eng::Widget*) { LayerManager::getInstance().pushLayer(ControlsLayer::create()); });
    ScreenWidgets::onClick(getChildByName(kTouchLayoutButton),
                           [](eng::Widget*) { LayerManager::getInstance().pushLayer(TouchLayoutLayer::create()); });
    return true;
}

void SettingsLayer::initVibrationSwitch() {
    auto* on = dynamic_cast<eng::Widget*>(getChildByName("vibration-on"));
    auto* off = dynamic_cast<eng::Widget*>(getChildByName("vibration-off"));
    const bool available = VibrationSettings::isAvailable();
    if (eng::Node* none = getChildByName("vibration-none")) none->setVisible(!available);
    Utils::checkSFXStatus(available && VibrationSettings::isSwitchedOn(), on, off);
    for (eng::Widget* w : {on, off}) {
        if (!w) continue;
        // Nothing to switch on a device without a motor: the switch shows off and stays.
        w->setEnabled(available);
        const bool switchOn = w == on;
        w->addClickEventListener([switchOn](eng::Widget* sender) {
            VibrationSettings::setSwitchedOn(switchOn);
            eng::Node* screen = sender->getParent();
            if (!screen) return;
            Utils::checkSFXStatus(switchOn, screen->getChildByName("vibration-on"), screen->getChildByName("vibration-off"));
            // Felt at once, so the player knows what the switch does.
            if (switchOn) VibrationSettings::pulse(kVibrationSampleMs);
        });
    }
}

eng::Slider* SettingsLayer::placeSlider(eng::Node& screen, const std::string& name, int percent) {
    eng::Node* track = screen.getChildByName(name);
    if (!track) return nullptr;
    auto slider = eng::Slider::create(kTrackPicture, kFillPicture, kKnobPicture);
    if (!slider) return nullptr;
    // The layout's track marks the place; the slider centres where the track did.
    const eng::Rect box = track->getBoundingBox();
    slider->setAnchorPoint({0.5f, 0.5f});
    slider->setPosition(box.getMidX(), box.getMidY());
    slider->setPercent(percent);
    const int z = track->getLocalZOrder();
    screen.removeChild(track, true);
    eng::Slider* raw = slider.get();
    screen.addChild(slider, z, name);
    return raw;
}

eng::Slider* SettingsLayer::addSlider(const std::string& name, int percent, bool (*apply)(int, bool)) {
    eng::Slider* slider = placeSlider(*this, name, percent);
    if (!slider) return nullptr;
    const std::string textName = name + "-text";
    ScreenWidgets::setText(getChildByName(textName), volumeText(percent));
    // Heard while it moves, saved once the finger comes off: one write per change.
    slider->addChangeListener([apply, textName](eng::Slider* sender, int value, bool finished) {
        apply(value, finished);
        if (eng::Node* screen = sender->getParent()) ScreenWidgets::setText(screen->getChildByName(textName), volumeText(value));
    });
    return slider;
}
