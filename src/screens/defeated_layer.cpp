#include "screens/defeated_layer.h"

#include "app/layer_manager.h"
#include "data/level_manager.h"
#include "data/save_manager.h"
#include "fight/fight_results.h"
#include "screens/result_progress.h"
#include "screens/result_screen.h"
#include "screens/save_notice.h"
#include "screens/screen_widgets.h"
#include "screens/select_level_layer.h"
#include "screens/shop_entry.h"
#include "screens/unlock_offer.h"

namespace {

const Level* currentLevel() {
    Zone* zone = LevelManager::getInstance().getCurrentZone();
    return zone ? zone->getCurrentLevel() : nullptr;
}

} // namespace

eng::RefPtr<DefeatedLayer> DefeatedLayer::create() {
    return eng::create<DefeatedLayer>();
}

bool DefeatedLayer::init() {
    if (!BaseLayer::init()) return false;
    // One commit: a game killed as the screen opens keeps both or neither.
    bool levelledUp = false;
    const bool saved = SaveManager::getInstance().update([&] {
        levelledUp = ResultProgress::addExperience(FightResults::_currentExp);
        ResultProgress::addGold(FightResults::_currentGold);
    });
    if (!saved) SaveNotice::afterCommit();
    ResultScreen::showLevelUp(*this, levelledUp);
    ScreenWidgets::setNumber(getChildByName("expText"), FightResults::_currentExp);
    ScreenWidgets::setNumber(getChildByName("goldText"), FightResults::_currentGold);
    const Level* level = currentLevel();
    UnlockOffer::show(*this, level ? UnlockOffer::getStillLocked(*level) : std::vector<int>{});

    ScreenWidgets::onClick(getChildByName("retry"), [](eng::Widget*) { ResultScreen::startFight(); });
    ScreenWidgets::onClick(getChildByName("map"), [](eng::Widget*) {
        LayerManager::getInstance().setLayer(SelectLevelLayer::create());
    });
    ScreenWidgets::onClick(getChildByName("upgrade"), [](eng::Widget*) { ShopEntry::open(ShopBackLayer::kResultScreen); });
    return true;
}

void DefeatedLayer::onEnter() {
    BaseLayer::onEnter();
    eng::Node* slot = getChildByName(UnlockOffer::kSlotName);
    const Level* level = currentLevel();
    if (slot && slot->isVisible() && level && UnlockOffer::getStillLocked(*level).empty()) UnlockOffer::hide(*this);
}
