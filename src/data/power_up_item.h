// PowerUpItem: a power-up of the shop, bought once with gold and equipped for good.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "data/power_up_effect.h"

class EquipTarget;

class PowerUpItem {
public:
    int id = 0;
    int price = 0;        // gold
    std::string name;
    std::string icon;     // sprite-frame name, "item%02d" of the id
    bool locked = true;   // recomputed by ShopManager::reload
    bool bought = false;  // recomputed by reload; set when bought

    // Appends an effect; effects apply in the order added.
    void addEffect(PowerUpEffect e, int value) { effects_.emplace_back(e, value); }
    const std::vector<std::pair<PowerUpEffect, int>>& getEffects() const { return effects_; }
    // The value of the first effect of that kind, 0 if none.
    int getEffectValue(PowerUpEffect e) const;
    // The description lines of every effect, in effect order.
    std::string getDesc() const;
    // Applies every effect to the fighter, in order.
    void equip(EquipTarget* target) const;

private:
    std::vector<std::pair<PowerUpEffect, int>> effects_;
};
