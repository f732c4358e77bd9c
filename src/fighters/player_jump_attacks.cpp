#include "fighters/player_jump_attacks.h"

#include "fighters/player.h" // a state's frame is compiled against the complete fighter

namespace {

constexpr PlayerAttackRow kAttackJump01Row{PlayerAttackType::AttackJump01, "jump_attack01", nullptr, PlayerSFXType::SfxJumpAttack01};
constexpr PlayerAttackRow kAttackJump02Row{PlayerAttackType::AttackJump02, "jump_attack02", nullptr, PlayerSFXType::SfxJumpAttack02};

} // namespace

PlayerAttackJump01* PlayerAttackJump01::getInstance() {
    static PlayerAttackJump01 instance;
    return &instance;
}
PlayerAttackJump01::PlayerAttackJump01() : PlayerAttack(kAttackJump01Row) {}

PlayerAttackJump02* PlayerAttackJump02::getInstance() {
    static PlayerAttackJump02 instance;
    return &instance;
}
PlayerAttackJump02::PlayerAttackJump02() : PlayerAttack(kAttackJump02Row) {}
