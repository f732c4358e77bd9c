#include "data/shop_costume.h"

#include "data/equip_target.h"

int ShopCostume::getEffect(PowerUpEffect e) const {
    auto it = effects_.find(e);
    return it == effects_.end() ? 0 : it->second;
}

void ShopCostume::equip(EquipTarget* target) const {
    if (!target) return;
    target->setSkin(skin);
    target->increaseHpValue(getEffect(PowerUpEffect::HP));
    target->addAtk(getEffect(PowerUpEffect::ATK));
    target->addDef(getEffect(PowerUpEffect::DEF));
    target->addSpeed(getEffect(PowerUpEffect::SPEED));
}
