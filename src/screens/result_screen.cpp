#include "screens/result_screen.h"

#include "app/base_layer.h"
#include "app/layer_manager.h"
#include "engine/scene/actions.h"
#include "screens/area_assets.h"
#include "screens/loading_layer.h"
#include "screens/screen_registry.h"
#include "screens/select_level_layer.h"

namespace {

constexpr float kLevelUpBlinkTime = 1.f; // s per run
constexpr int kLevelUpBlinks = 2;

} // namespace

void ResultScreen::showLevelUp(BaseLayer& screen, bool levelledUp) {
    eng::Node* banner = screen.getChildByName("level-up");
    if (!banner) return;
    banner->stopAllActions();
    banner->setVisible(levelledUp);
    if (levelledUp)
        banner->runAction(eng::RepeatForever::create(eng::Blink::create(kLevelUpBlinkTime, kLevelUpBlinks)));
}

void ResultScreen::goToLevelMap() {
    LayerManager::getInstance().setLayer(LoadingLayer::create(LoadingType::Menu, [] {
        LayerManager::getInstance().setLayer(SelectLevelLayer::create());
    }));
}

void ResultScreen::startFight() {
    // No loading screen on this way: what the next fight shows is read in now, in the
    // frame of the tap, not in the fight's first frames.
    AreaAssets::prepareFight();
    LayerManager::getInstance().setLayer(ScreenRegistry::make(ScreenRegistry::kFight));
}
