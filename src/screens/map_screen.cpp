#include "screens/map_screen.h"

#include "app/base_button.h"
#include "app/base_layer.h"
#include "app/sound_utils.h"
#include "app/utils.h"
#include "engine/core/kv_store.h"
#include "platform/app_utils.h"
#include "screens/select_zone_layer.h"
#include "screens/shop_entry.h"

namespace {

constexpr int kOverlayZ = 10; // the shop button over the map's pictures

} // namespace

void MapScreen::playMusic() {
    if (SoundUtils::getLastMusic() != kMusic) SoundUtils::playMusic(kMusic, true);
}

bool MapScreen::isFirstGame() {
    return eng::KeyValueStore::getInstance().getBool(kKeyFirstGame, true);
}

eng::Vec2 MapScreen::centreOf(const eng::Node& node) {
    const eng::Rect box = node.getBoundingBox();
    return {box.getMidX(), box.getMidY()};
}

void MapScreen::addShopButton(BaseLayer& screen, int backLayer) {
    auto button = Utils::makeShopButton(SelectZoneLayer::kShopButtonAt, [backLayer] { ShopEntry::open(backLayer); });
    if (button) screen.addChild(button, kOverlayZ, SelectZoneLayer::kShopButtonName);
}

void MapScreen::addFlyingShipOrLoadVideo(BaseLayer& screen, int z) {
    if (!AppUtils::isVideoLoaded()) {
        AppUtils::loadVideo();
        return;
    }
    if (auto ship = Utils::makeFlyingShip()) screen.addChild(ship, z, SelectZoneLayer::kShipName);
}
