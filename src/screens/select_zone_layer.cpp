#include "screens/select_zone_layer.h"

#include <set>
#include <string>

#include "app/layer_manager.h"
#include "app/utils.h"
#include "data/level_manager.h"
#include "data/save_manager.h"
#include "data/shop_manager.h"
#include "data/skeleton_manager.h"
#include "engine/scene/actions.h"
#include "engine/scene/director.h"
#include "engine/skeleton/skeleton_node.h"
#include "engine/ui/widget.h"
#include "screens/main_layer.h"
#include "screens/map_screen.h"
#include "screens/select_level_layer.h"
#include "screens/shop_entry.h"

namespace {

constexpr int kFirstLockedZone = 1;      // zones from here on have a lock overlay
constexpr int kFirstComingSoonZone = 3;  // ... and a "coming soon" badge
constexpr int kFighterZ = 5;
constexpr int kMarkerZ = 4;
constexpr int kShipZ = 7;
constexpr int kArrowZ = 8;
constexpr eng::Vec2 kArrowOffset{100.f, 50.f}; // x absolute; y above the first zone's position
constexpr eng::Vec2 kArrowBob{10.f, -10.f};
constexpr float kArrowTurn = 45.f;

// The worn costume's skin, or none when the saved id is not a costume of the fighter.
std::string wornSkin() {
    const int id = SaveManager::getInstance().getInt(SaveKey::WornCostume, 0);
    ShopManager& shop = ShopManager::getInstance();
    if (shop.getCostumeIds().count(id) == 0) return {};
    return shop.getCostumeById(id).skin;
}

} // namespace

eng::RefPtr<SelectZoneLayer> SelectZoneLayer::create() {
    return eng::create<SelectZoneLayer>();
}

eng::RefPtr<BaseLayer> SelectZoneLayer::getBackLayer() {
    return MainLayer::create();
}

void SelectZoneLayer::onEnter() {
    BaseLayer::onEnter();
    MapScreen::playMusic();
}

void SelectZoneLayer::openZone(int index) {
    if (index < 0 || index >= kPlayableZones) return;
    if (!LevelManager::getInstance().setCurrentZone(static_cast<unsigned>(index))) return;
    LayerManager::getInstance().setLayer(SelectLevelLayer::create());
}

bool SelectZoneLayer::init() {
    if (!BaseLayer::init()) return false;
    const int reached = SaveManager::getInstance().getInt(SaveKey::ZoneReached, 0);
    SkeletonManager& skeletons = SkeletonManager::getInstance();

    eng::RefPtr<eng::SkeletonNode> fighter = skeletons.newSkeleton(skeletons.getCurrentPlayerSkel());
    if (fighter) {
        fighter->setScale(kFighterScale);
        if (const std::string skin = wornSkin(); !skin.empty()) fighter->setSkin(skin);
        fighter->setAnimation("idle", true);
        addChild(fighter, kFighterZ, kFighterName);
    }

    for (int i = 0; i < static_cast<int>(kZoneNames.size()); ++i) {
        const std::string name = kZoneNames[static_cast<std::size_t>(i)];
        eng::Node* button = getChildByName(name);
        if (auto* widget = dynamic_cast<eng::Widget*>(button))
            widget->addClickEventListener([i](eng::Widget*) { openZone(i); });
        if (button) {
            const eng::Vec2 centre = MapScreen::centreOf(*button);
            if (i == reached && fighter) fighter->setPosition(centre);
            if (i < reached) {
                if (auto marker = skeletons.newSkeleton(SkeletonType::ZoneMarker)) {
                    marker->setAnimation("idle", true);
                    marker->setPosition(centre);
                    addChild(marker, kMarkerZ, kZoneMarkerName);
                }
            }
        }
        if (i >= kFirstLockedZone) {
            if (eng::Node* locked = getChildByName(name + "-locked")) {
                if (auto* w = dynamic_cast<eng::Widget*>(locked)) w->setTouchEnabled(false);
                locked->setVisible(false);
            }
        }
        if (i >= kFirstComingSoonZone) {
            // The badge's caption goes with it.
            for (const std::string& part : {name + "-comingsoon", name + "-comingsoon-text"})
                if (eng::Node* badge = getChildByName(part)) badge->setVisible(false);
        }
    }

    const float width = eng::Director::getInstance().getVisibleSize().width;
    for (const char* cloud : {"cloud01", "cloud02"}) {
        if (eng::Node* node = getChildByName(cloud)) {
            node->runAction(eng::RepeatForever::create(eng::Sequence::create(
                {eng::MoveBy::create(kCloudDrift, {-width, 0.f}), eng::MoveBy::create(0.f, {width, 0.f})})));
        }
    }

    MapScreen::addShopButton(*this, ShopBackLayer::kZoneMap);
    MapScreen::addFlyingShipOrLoadVideo(*this, kShipZ);

    if (MapScreen::isFirstGame()) {
        const eng::Node* first = getChildByName(kZoneNames[0]);
        const float y = (first ? first->getPositionY() : 0.f) + kArrowOffset.y;
        addChild(Utils::makeArrowIcon({kArrowOffset.x, y}, kArrowBob, kArrowTurn), kArrowZ, kArrowName);
    }
    return true;
}
