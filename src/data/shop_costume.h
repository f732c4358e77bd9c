// ShopCostume: a costume of one fighter: a skin of its skeleton plus stat bonuses.
#pragma once

#include <map>
#include <string>

#include "data/power_up_effect.h"

class EquipTarget;

class ShopCostume {
public:
    int id = -1;          // within its fighter's set; 0 is the default costume
    std::string name;
    std::string skin;     // skin name in the fighter's skeleton
    std::string avatar;   // picture names, for the screens
    std::string icon;
    std::string image;

    // Sets or replaces the bonus of one kind.
    void addEffect(PowerUpEffect e, int value) { effects_[e] = value; }
    // The bonus of that kind, 0 if none.
    int getEffect(PowerUpEffect e) const;
    // Puts the skin on and adds the HP, ATK, DEF and SPEED bonuses.
    void equip(EquipTarget* target) const;

private:
    std::map<PowerUpEffect, int> effects_;
};
