#include "data/power_up_item.h"

#include "data/equip_target.h"

int PowerUpItem::getEffectValue(PowerUpEffect e) const {
    for (const auto& [kind, value] : effects_)
        if (kind == e) return value;
    return 0;
}

std::string PowerUpItem::getDesc() const {
    std::string desc;
    for (const auto& [kind, value] : effects_) desc += getPowerUpEffectLine(kind, value);
    return desc;
}

void PowerUpItem::equip(EquipTarget* target) const {
    if (!target) return;
    for (const auto& [kind, value] : effects_) {
        switch (kind) {
        case PowerUpEffect::HP: target->increaseHpValue(value); break;
        case PowerUpEffect::ATK: target->addAtk(value); break;
        case PowerUpEffect::DEF: target->addDef(value); break;
        case PowerUpEffect::SPEED: target->addSpeed(value); break;
        case PowerUpEffect::AutoHP: {
            const float percent = static_cast<float>(value);
            target->scheduleRepeat(kAutoHpKey, kAutoHpInterval, [target, percent] { target->increaseHpPercent(percent); });
            break;
        }
        case PowerUpEffect::AutoRage: {
            const float rage = static_cast<float>(value);
            target->scheduleRepeat(kAutoRageKey, kAutoRageInterval, [target, rage] { target->increaseRage(rage); });
            break;
        }
        case PowerUpEffect::MoreCollectible: target->addItemChance(value); break;
        case PowerUpEffect::MoreCritial: target->addChargeChance(value); break;
        }
    }
}
