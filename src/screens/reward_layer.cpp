#include "screens/reward_layer.h"

#include <cstdio>
#include <string>

#include "app/layer_manager.h"
#include "data/level_manager.h"
#include "data/save_manager.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/ui/sprite.h"
#include "screens/loading_layer.h"
#include "screens/screen_registry.h"
#include "screens/screen_widgets.h"
#include "screens/unlock_offer.h"

namespace {

constexpr const char* kPopupSheet = "popups.plist";
constexpr int kPictureZ = 3;

// Enemy pictures by zone, then level (a boss level shows its boss instead).
const std::vector<std::vector<std::vector<int>>> kMonsterPictures = {
    {{2, 3}, {2, 3, 1, 4}, {2, 3, 1, 4}, {2, 3, 1, 4, 5}, {}},
    {{7, 6, 2, 3}, {9, 7, 6, 4}, {8, 9, 7, 1, 2}, {15, 8, 9, 1, 4}, {15, 5, 9, 6, 7, 1}, {15, 5, 8, 9, 6, 7},
     {15, 5, 8, 9, 6, 7}, {}},
    {{10, 8, 9, 6, 7}, {12, 10, 11, 9, 6}, {12, 10, 11, 13, 6, 7}, {12, 10, 11, 13, 15, 9}, {}, {14, 12, 10, 11, 13},
     {14, 12, 10, 11, 13, 15}, {14, 12, 10, 11, 13, 15}, {}},
};

std::string frameName(const char* format, int number) {
    char name[24];
    std::snprintf(name, sizeof name, format, number);
    return name;
}

} // namespace

eng::RefPtr<RewardLayer> RewardLayer::create() {
    return eng::create<RewardLayer>();
}

std::vector<int> RewardLayer::getMonsterPictures(int zone, int level) {
    if (zone < 0 || level < 0) return {};
    const auto& rows = kMonsterPictures[std::min<std::size_t>(static_cast<std::size_t>(zone), kMonsterPictures.size() - 1)];
    if (static_cast<std::size_t>(level) >= rows.size()) return {};
    return rows[static_cast<std::size_t>(level)];
}

bool RewardLayer::isFirstWin(int zone, int level) {
    const SaveManager& save = SaveManager::getInstance();
    return save.getInt(SaveKey::ZoneReached, 0) == zone && save.getInt(SaveKey::LevelReached, 0) == level;
}

void RewardLayer::startFight() {
    LayerManager::getInstance().setLayer(LoadingLayer::create(LoadingType::Fight, [] {
        LayerManager::getInstance().setLayer(ScreenRegistry::make(ScreenRegistry::kFight));
    }));
}

void RewardLayer::onBackPressed() {
    releaseButton("map");
}

bool RewardLayer::init() {
    if (!BaseLayer::init()) return false;
    LevelManager& levels = LevelManager::getInstance();
    Zone* zone = levels.getCurrentZone();
    const Level* level = zone ? zone->getCurrentLevel() : nullptr;
    const int zoneIndex = levels.getCurrentZoneIndex();
    const int levelIndex = zone ? zone->getCurrentLevelIndex() : 0;

    auto& frames = eng::SpriteFrameCache::getInstance();
    frames.addSpriteFramesWithFile(kPopupSheet);
    if (level && level->bossType != BossType::NoBoss) {
        if (eng::Node* text = getChildByName("monsterText")) text->setVisible(false);
        auto boss = eng::Sprite::createWithSpriteFrameName(frameName("boss%02d", static_cast<int>(level->bossType)));
        boss->setAnchorPoint({0.f, 1.f});
        if (eng::Node* at = getChildByName("bossNode")) boss->setPosition(at->getPosition());
        addChild(boss, kPictureZ, "boss");
    } else if (eng::Node* at = getChildByName("monsterNode")) {
        const std::vector<int> pictures = getMonsterPictures(zoneIndex, levelIndex);
        for (std::size_t f = 0; f < pictures.size(); ++f) {
            auto monster = eng::Sprite::createWithSpriteFrameName(frameName("monster%02d", pictures[f]));
            monster->setAnchorPoint({0.f, 1.f});
            const float width = monster->getContentSize().width;
            monster->setPosition(at->getPositionX() - static_cast<float>(f) * (width + kPictureGap), at->getPositionY());
            addChild(monster, kPictureZ, "monster");
        }
    }

    if (level) {
        const bool first = isFirstWin(zoneIndex, levelIndex);
        ScreenWidgets::setNumber(getChildByName("expText"), first ? level->exp : level->nextExp);
        ScreenWidgets::setNumber(getChildByName("goldText"), first ? level->gold : level->nextGold);
        UnlockOffer::show(*this, UnlockOffer::getStillLocked(*level));
    } else {
        UnlockOffer::show(*this, {});
    }

    ScreenWidgets::onClick(getChildByName("fight"), [](eng::Widget*) { startFight(); });
    ScreenWidgets::onClick(getChildByName("map"), [](eng::Widget*) { LayerManager::getInstance().popLayer(); });
    return true;
}
