#include "screens/victory_layer.h"

#include "app/clamped_sum.h"
#include "data/level_manager.h"
#include "data/save_manager.h"
#include "data/shop_manager.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/ui/image_view.h"
#include "fight/fight_results.h"
#include "platform/app_utils.h"
#include "screens/result_progress.h"
#include "screens/result_screen.h"
#include "screens/reward_layer.h"
#include "screens/save_notice.h"
#include "screens/screen_widgets.h"
#include "screens/shop_entry.h"
#include "screens/unlock_offer.h"

namespace {

constexpr const char* kShopSheet = "shop.plist";
constexpr const char* kItemFrame = "item-active";
constexpr int kUnlockZ = 3;

eng::Widget* widget(BaseLayer& screen, const char* name) {
    return dynamic_cast<eng::Widget*>(screen.getChildByName(name));
}

} // namespace

eng::RefPtr<VictoryLayer> VictoryLayer::create() {
    return eng::create<VictoryLayer>();
}

bool VictoryLayer::init() {
    if (!BaseLayer::init()) return false;
    LevelManager& levels = LevelManager::getInstance();
    Zone* zone = levels.getCurrentZone();
    const Level* level = zone ? zone->getCurrentLevel() : nullptr;
    if (!level) return true;
    const int z = levels.getCurrentZoneIndex();
    const int l = zone->getCurrentLevelIndex();
    const int lastZone = static_cast<int>(levels.getZones().size()) - 1;
    const int lastLevel = static_cast<int>(zone->getLevels().size()) - 1;

    const bool first = RewardLayer::isFirstWin(z, l);
    earnedExp_ = first ? level->exp : level->nextExp;
    earnedGold_ = first ? level->gold : level->nextGold;

    // The rewards and the frontier go in one commit: a game killed as the screen opens
    // keeps the progress from before the win or all of it, never a level passed unpaid
    // or paid twice.
    bool levelledUp = false;
    const int shownGold = addClamped(earnedGold_, FightResults::_currentGold);
    SaveManager& save = SaveManager::getInstance();
    const bool saved = save.update([&] {
        levelledUp = ResultProgress::addExperience(earnedExp_);
        ResultProgress::addGold(shownGold);
        if (!first) return;
        if (l < lastLevel) {
            save.setInt(SaveKey::LevelReached, l + 1);
        } else {
            save.setInt(SaveKey::ZoneReached, z + 1);
            save.setInt(SaveKey::LevelReached, 0);
        }
    });
    // Not saved: the win stays in memory, is committed with the next change, and the
    // player is told.
    if (!saved) SaveNotice::afterCommit();

    ResultScreen::showLevelUp(*this, levelledUp);
    ScreenWidgets::setNumber(getChildByName("expText"), earnedExp_);
    ScreenWidgets::setNumber(getChildByName("goldText"), shownGold);
    showUnlocks(UnlockOffer::getStillLocked(*level));
    wireButtons(z, l, lastZone, lastLevel);
    return true;
}

void VictoryLayer::showUnlocks(const std::vector<int>& ids) {
    eng::Node* text = getChildByName("unlockText");
    auto& frames = eng::SpriteFrameCache::getInstance();
    frames.addSpriteFramesWithFile(kShopSheet);
    if (text) {
        ShopManager& shop = ShopManager::getInstance();
        const eng::Vec2 at = text->getPosition();
        for (std::size_t m = 0; m < ids.size(); ++m) {
            for (const std::string& picture : {std::string(kItemFrame), shop.getPowerUpById(ids[m]).icon}) {
                auto image = eng::ImageView::create(picture, eng::TextureResType::Plist);
                if (!image) continue;
                const float width = image->getContentSize().width * image->getScaleX();
                image->setAnchorPoint({0.f, 1.f});
                image->setPosition(at.x + kUnlockX + static_cast<float>(m) * (width + kUnlockGap), at.y);
                addChild(image, kUnlockZ, UnlockOffer::kItemName);
            }
        }
    }
    frames.removeSpriteFramesFromFile(kShopSheet);
    if (!ids.empty()) ShopManager::getInstance().reload();
    else if (text) text->setVisible(false);
}

void VictoryLayer::wireButtons(int zone, int level, int lastZone, int lastLevel) {
    if (auto* map = widget(*this, "map")) map->addClickEventListener([](eng::Widget*) { ResultScreen::goToLevelMap(); });
    if (auto* next = widget(*this, "next")) {
        if (zone == lastZone && level == lastLevel) {
            next->setEnabled(false);
        } else if (level == lastLevel) {
            next->addClickEventListener([zone](eng::Widget*) {
                LevelManager::getInstance().setCurrentZone(static_cast<unsigned>(zone + 1));
                ResultScreen::goToLevelMap();
            });
        } else {
            next->addClickEventListener([level](eng::Widget*) {
                if (Zone* current = LevelManager::getInstance().getCurrentZone())
                    current->setCurrentLevel(static_cast<unsigned>(level + 1));
                ResultScreen::startFight();
            });
        }
    }
    if (auto* rate = widget(*this, "rate")) {
        // A game with no store page yet offers no button that would open nothing.
        if (!AppUtils::hasStorePage()) rate->setVisible(false);
        rate->addClickEventListener([](eng::Widget* sender) {
            sender->scheduleOnce("rate", kRateDelay, [](float) { AppUtils::rate(true, true); });
        });
    }
    if (auto* upgrade = widget(*this, "upgrade"))
        upgrade->addClickEventListener([](eng::Widget*) { ShopEntry::open(ShopBackLayer::kResultScreen); });
}
