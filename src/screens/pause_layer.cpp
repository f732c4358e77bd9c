#include "screens/pause_layer.h"

#include "app/base_button.h"
#include "app/layer_manager.h"
#include "app/sound_utils.h"
#include "app/utils.h"
#include "engine/core/kv_store.h"
#include "screens/dialog_layer.h"
#include "screens/help_layer.h"
#include "screens/result_screen.h"
#include "screens/screen_widgets.h"

eng::RefPtr<PauseLayer> PauseLayer::create() {
    return eng::create<PauseLayer>();
}

bool PauseLayer::init() {
    if (!BaseLayer::init()) return false;
    SoundUtils::pauseAllSounds();
    Utils::toggleSFX(dynamic_cast<eng::Widget*>(getChildByName("music-on")),
                     dynamic_cast<eng::Widget*>(getChildByName("music-off")), true);
    Utils::toggleSFX(dynamic_cast<eng::Widget*>(getChildByName("sound-on")),
                     dynamic_cast<eng::Widget*>(getChildByName("sound-off")), false);
    ScreenWidgets::onClick(getChildByName("resume"), [this](eng::Widget*) { resume(); });
    ScreenWidgets::onClick(getChildByName("help"),
                           [](eng::Widget*) { LayerManager::getInstance().pushLayer(HelpLayer::create()); });
    ScreenWidgets::onClick(getChildByName("map"), [](eng::Widget*) { askToLeave(&ResultScreen::goToLevelMap); });
    ScreenWidgets::onClick(getChildByName("restart"), [](eng::Widget*) { askToLeave(&ResultScreen::startFight); });
    return true;
}

void PauseLayer::onBackPressed() {
    releaseButton("resume");
}

bool PauseLayer::isBackKey(int keyCode) const {
    return keyCode == eng::KeyCode::PadStart || BaseLayer::isBackKey(keyCode);
}

void PauseLayer::resume() {
    eng::RefPtr<PauseLayer> self(this);
    auto& layers = LayerManager::getInstance();
    if (layers.getTopLayer() == this) layers.popLayer();
    SoundUtils::resumeAllSounds();
    // Effects switched off while paused must not come back with the others.
    if (!eng::KeyValueStore::getInstance().getBool(SoundUtils::kKeySoundOn, true)) SoundUtils::stopAllSounds();
}

void PauseLayer::askToLeave(void (*leave)()) {
    auto yes = [leave] {
        // Resumed first so that stopping reaches the paused ones too.
        SoundUtils::resumeAllSounds();
        SoundUtils::stopAllSounds();
        SoundUtils::playSound(kLeaveSound, BaseButton::kSoundPriority);
        leave();
    };
    LayerManager::getInstance().pushLayer(DialogLayer::create(kLeaveQuestion, yes, [] {}, true));
}
