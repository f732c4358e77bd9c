// ShopManager: the shop's catalog ("powerups.plist", "costumes.plist") and what the
// current fighter has of it (from SaveManager). Main thread only.
#pragma once

#include <map>
#include <set>
#include <unordered_map>

#include "data/enum_class_hash.h"
#include "data/player_type.h"
#include "data/power_up_item.h"
#include "data/shop_costume.h"

class EquipTarget;

class ShopManager {
public:
    static constexpr const char* kPowerUpsFile = "powerups.plist";
    static constexpr const char* kCostumesFile = "costumes.plist";
    static constexpr int kAlwaysUnlockedId = 17; // the power-up every player may buy from the start

    static ShopManager& getInstance();

    // Reads both files; does nothing once power-ups are loaded. A missing file leaves its
    // part empty. Throws DataError naming file, element and key for bad content (an
    // unknown effect name, a missing id, a wrong type); the catalog then stays as it was.
    void load();
    bool isLoaded() const { return loaded_; }
    // Forgets the catalog; for tests and tools.
    void unload();

    // Recomputes every power-up's locked and bought state from the saved progress of the
    // current fighter and the level catalog. Does nothing before load().
    void reload();

    // The power-up with that id; throws std::out_of_range for an id not in the catalog.
    PowerUpItem& getPowerUpById(int id);
    std::set<int> getPowerUpIds() const;
    // The costume ids of the current fighter (SaveManager), ascending.
    std::set<int> getCostumeIds() const;
    // The current fighter's costume; throws std::out_of_range for an id it does not have.
    const ShopCostume& getCostumeById(int id) const;
    // Costumes of any fighter (empty map when it has none).
    const std::map<int, ShopCostume>& getCostumes(PlayerType type) const;

    // Buys a power-up with gold: false for an unknown id, too little gold, or when the
    // purchase could not be recorded (then no gold is taken). Lock and bought state are
    // not checked: the shop screen only offers unlocked, unbought items.
    bool buyPowerUpItem(int id);

    // Applies every bought power-up, then the worn costume unless it is 0 (the default).
    void equip(EquipTarget* target) const;

private:
    ShopManager() = default;
    std::map<int, PowerUpItem> powerUps_;
    std::unordered_map<PlayerType, std::map<int, ShopCostume>, EnumClassHash> costumes_;
    bool loaded_ = false;
};
