#include "screens/save_notice.h"

#include <string>
#include <string_view>

#include "app/layer_manager.h"
#include "data/save_manager.h"
#include "engine/core/kv_store.h"
#include "engine/scene/director.h"
#include "screens/dialog_layer.h"

namespace {

constexpr const char* kScheduleKey = "saveNotice";
// Screens a dialog must not stop: the menu before the game starts (its own start shows
// what loading the progress found), a loading screen and a fight.
constexpr std::string_view kHeldBackOn[] = {"Main", "Loading", "Game"};

void showOnTop() {
    auto& layers = LayerManager::getInstance();
    const BaseLayer* top = layers.getTopLayer();
    if (!top) return;
    const std::string name = top->getSceneName();
    for (std::string_view held : kHeldBackOn)
        if (name == held) return;
    const std::string notice = SaveManager::getInstance().takeNotice();
    if (!notice.empty()) layers.pushLayer(DialogLayer::create(notice, nullptr, nullptr, false));
}

} // namespace

void SaveNotice::afterCommit() {
    eng::Director::getInstance().getScheduler().scheduleOnce(nullptr, kScheduleKey, 0.f, [](float) { showOnTop(); });
}

void SaveNotice::onScreenChanged() {
    eng::KeyValueStore::getInstance().retryPending();
    afterCommit();
}
