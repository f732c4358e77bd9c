#include "screens/settings_layer.h"

#include "app/layer_manager.h"
#include "app/utils.h"
#include "app/volume_settings.h"
#include "engine/ui/slider.h"
#include "screens/screen_widgets.h"
#include "screens/touch_layout_layer.h"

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
    ScreenWidgets::onClick(getChildByName(kTouchLayoutButton),
                           [](eng::Widget*) { LayerManager::getInstance().pushLayer(TouchLayoutLayer::create()); });
    return true;
}

eng::Slider* SettingsLayer::addSlider(const std::string& name, int percent, bool (*apply)(int, bool)) {
    eng::Node* track = getChildByName(name);
    if (!track) return nullptr;
    auto slider = eng::Slider::create(kTrackPicture, kFillPicture, kKnobPicture);
    if (!slider) return nullptr;
    // The layout's track marks the place; the slider centres where the track did.
    const eng::Rect box = track->getBoundingBox();
    slider->setAnchorPoint({0.5f, 0.5f});
    slider->setPosition(box.getMidX(), box.getMidY());
    slider->setPercent(percent);
    const int z = track->getLocalZOrder();
    removeChild(track, true);
    const std::string textName = name + "-text";
    ScreenWidgets::setText(getChildByName(textName), volumeText(percent));
    // Heard while it moves, saved once the finger comes off: one write per change.
    slider->addChangeListener([apply, textName](eng::Slider* sender, int value, bool finished) {
        apply(value, finished);
        if (eng::Node* screen = sender->getParent()) ScreenWidgets::setText(screen->getChildByName(textName), volumeText(value));
    });
    eng::Slider* raw = slider.get();
    addChild(slider, z, name);
    return raw;
}
