#include "screens/select_level_layer.h"

#include <cstdio>

#include "app/layer_manager.h"
#include "app/utils.h"
#include "data/level_manager.h"
#include "data/save_manager.h"
#include "data/skeleton_manager.h"
#include "engine/skeleton/skeleton_node.h"
#include "engine/ui/widget.h"
#include "screens/map_screen.h"
#include "screens/reward_layer.h"
#include "screens/select_zone_layer.h"
#include "screens/shop_entry.h"

namespace {

constexpr const char* kButtonForms[] = {"normal", "big", "boss"};
constexpr const char* kLockedSuffix = "-locked";
// In front of its medal and of the medal's lock (the layout's locks sit at 3): a boss
// half hidden behind its locked medal showed only its legs and weapon.
constexpr int kBossFigureZ = 4;
// Under the medals (1) and their locks: on its way across the map the ship never
// hides a level a player is about to tap.
constexpr int kShipZ = 0;
constexpr int kArrowZ = 8;
constexpr int kMarkerZBoss = 0;     // over a boss medal
constexpr int kMarkerZ = -1;        // behind an ordinary medal's picture
constexpr eng::Vec2 kArrowOffset{180.f, -50.f}; // x absolute; y below level 0's position
constexpr eng::Vec2 kArrowBob{10.f, 0.f};

std::string levelButtonName(int index, const char* form) {
    char name[32];
    std::snprintf(name, sizeof name, "level%02d-%s", index, form);
    return name;
}

} // namespace

eng::RefPtr<SelectLevelLayer> SelectLevelLayer::create() {
    return eng::create<SelectLevelLayer>();
}

eng::RefPtr<BaseLayer> SelectLevelLayer::getBackLayer() {
    return SelectZoneLayer::create();
}

void SelectLevelLayer::onEnter() {
    BaseLayer::onEnter();
    MapScreen::playMusic();
}

eng::Node* SelectLevelLayer::getLevelButton(int index) const {
    for (const char* form : kButtonForms)
        if (eng::Node* button = getChildByName(levelButtonName(index, form))) return button;
    return nullptr;
}

void SelectLevelLayer::openLevel(int index) {
    Zone* zone = LevelManager::getInstance().getCurrentZone();
    if (!zone || index < 0 || !zone->setCurrentLevel(static_cast<unsigned>(index))) return;
    LayerManager::getInstance().pushLayer(RewardLayer::create());
}

bool SelectLevelLayer::init() {
    LevelManager& levels = LevelManager::getInstance();
    Zone* zone = levels.getCurrentZone();
    // Named before the layout is built: the name picks the layout.
    zoneName_ = zone ? zone->getName() : "";
    if (!BaseLayer::init()) return false;
    if (!zone) return true;

    SaveManager& save = SaveManager::getInstance();
    const int reachedZone = save.getInt(SaveKey::ZoneReached, 0);
    const int reachedLevel = save.getInt(SaveKey::LevelReached, 0);
    const int current = levels.getCurrentZoneIndex();
    const int levelCount = static_cast<int>(zone->getLevels().size());

    eng::RefPtr<eng::SkeletonNode> marker;
    if (current == reachedZone) {
        highestOpen_ = reachedLevel;
        marker = SkeletonManager::getInstance().newSkeleton(SkeletonType::LevelMap);
        if (marker) marker->setAnimation("selectmap", true);
    } else {
        highestOpen_ = current > reachedZone ? -1 : levelCount - 1;
    }

    for (int i = 0; i < levelCount; ++i) {
        eng::Node* button = getLevelButton(i);
        if (!button) continue;
        const bool boss = button->getName() == levelButtonName(i, "boss");
        if (auto* widget = dynamic_cast<eng::Widget*>(button))
            widget->addClickEventListener([i](eng::Widget*) { openLevel(i); });
        eng::Node* overlay = getChildByName(button->getName() + kLockedSuffix);
        if (auto* w = dynamic_cast<eng::Widget*>(overlay)) w->setTouchEnabled(false);
        if (i > highestOpen_) button->setVisible(false);
        else if (overlay) overlay->setVisible(false);

        if (boss) {
            if (auto figure = zone->getBossNodeForLevel(static_cast<unsigned>(i))) {
                const eng::Rect box = button->getBoundingBox();
                figure->setPosition(box.getMidX(), box.getMinY() - kBossBelow);
                addChild(figure, kBossFigureZ, kBossFigureName);
            }
        }
        if (marker && i == highestOpen_) {
            marker->setPosition(button->getContentSize().width / 2, boss ? kMarkerHeightBoss : kMarkerHeight);
            button->addChild(marker, boss ? kMarkerZBoss : kMarkerZ, kMarkerName);
        }
    }

    MapScreen::addShopButton(*this, ShopBackLayer::kLevelMap);
    MapScreen::addFlyingShipOrLoadVideo(*this, kShipZ);

    if (current == 0 && MapScreen::isFirstGame()) {
        const eng::Node* first = getLevelButton(0);
        const float y = (first ? first->getPositionY() : 0.f) + kArrowOffset.y;
        addChild(Utils::makeArrowIcon({kArrowOffset.x, y}, kArrowBob, 0.f), kArrowZ, SelectZoneLayer::kArrowName);
    }
    return true;
}
