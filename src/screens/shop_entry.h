// ShopEntry: the way into the shop from the maps and the result screens. The shop
// screen derives from ShopBackLayer, so the value reads as ShopLayer::_backLayer; the
// openers set it here before the shop is made, which needs no shop in the build.
#pragma once

struct ShopBackLayer {
    static constexpr int kZoneMap = 0;      // opened from the zone map: back makes a new zone map
    static constexpr int kLevelMap = 1;     // from the level map: back makes a new level map
    static constexpr int kResultScreen = 2; // pushed over a victory or defeat: back pops the shop

    // Where the shop's back leads, one of the three above; set by every opener.
    static inline int _backLayer = kZoneMap;
};

namespace ShopEntry {

// Sets ShopBackLayer::_backLayer to backLayer and shows a new shop: pushed over a
// result screen (kResultScreen), else as the only screen. Does nothing while the shop
// screen is not registered (ScreenRegistry::kShop).
void open(int backLayer);

} // namespace ShopEntry
