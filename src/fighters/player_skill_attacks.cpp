#include "fighters/player_skill_attacks.h"

#include "fighters/player.h" // a state's frame is compiled against the complete fighter

namespace {

constexpr PlayerAttackRow kAttackSkill01Row{PlayerAttackType::AttackSkill01, "counter_attack", nullptr, PlayerSFXType::SfxSkill01};
constexpr PlayerAttackRow kAttackSkill02Row{PlayerAttackType::AttackSkill02, "charge_attack04", nullptr, PlayerSFXType::SfxCharge04};
constexpr PlayerAttackRow kAttackSkill03Row{PlayerAttackType::AttackSkill03, "skill03", nullptr, PlayerSFXType::SfxSkill03};
constexpr PlayerAttackRow kAttackSkill04Row{PlayerAttackType::AttackSkill04, "skill04", nullptr, PlayerSFXType::SfxSkill04};

} // namespace

PlayerAttackSkill01* PlayerAttackSkill01::getInstance() {
    static PlayerAttackSkill01 instance;
    return &instance;
}
PlayerAttackSkill01::PlayerAttackSkill01() : PlayerAttack(kAttackSkill01Row) {}

PlayerAttackSkill02* PlayerAttackSkill02::getInstance() {
    static PlayerAttackSkill02 instance;
    return &instance;
}
PlayerAttackSkill02::PlayerAttackSkill02() : PlayerAttack(kAttackSkill02Row) {}

PlayerAttackSkill03* PlayerAttackSkill03::getInstance() {
    static PlayerAttackSkill03 instance;
    return &instance;
}
PlayerAttackSkill03::PlayerAttackSkill03() : PlayerAttack(kAttackSkill03Row) {}

PlayerAttackSkill04* PlayerAttackSkill04::getInstance() {
    static PlayerAttackSkill04 instance;
    return &instance;
}
PlayerAttackSkill04::PlayerAttackSkill04() : PlayerAttack(kAttackSkill04Row) {}
