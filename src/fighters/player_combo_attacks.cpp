#include "fighters/player_combo_attacks.h"

#include "fighters/player.h"
#include "fighters/player_ground_states.h"

namespace {

constexpr PlayerAttackRow kAttack01Row{PlayerAttackType::Attack01, "right_attack02", "right_attack", PlayerSFXType::SfxAttack01};
constexpr PlayerAttackRow kAttack02Row{PlayerAttackType::Attack02, "left_attack02", "left_attack", PlayerSFXType::SfxAttack02};
constexpr PlayerAttackRow kAttack03Row{PlayerAttackType::Attack03, "attack03", nullptr, PlayerSFXType::SfxAttack03};
constexpr PlayerAttackRow kAttack04Row{PlayerAttackType::Attack04, "attack04", nullptr, PlayerSFXType::SfxAttack04};
constexpr PlayerAttackRow kAttack05Row{PlayerAttackType::Attack05, "attack05", nullptr, PlayerSFXType::SfxAttack05};
constexpr PlayerAttackRow kAttackCharge01Row{PlayerAttackType::AttackCharge01, "charge_attack01", nullptr, PlayerSFXType::SfxCharge01};
constexpr PlayerAttackRow kAttackCharge02Row{PlayerAttackType::AttackCharge02, "charge_attack02", nullptr, PlayerSFXType::SfxCharge02};
constexpr PlayerAttackRow kAttackCharge03Row{PlayerAttackType::AttackCharge03, "charge_attack03", nullptr, PlayerSFXType::SfxCharge03};
constexpr PlayerAttackRow kAttackCharge04Row{PlayerAttackType::AttackCharge04, "charge_attack04", nullptr, PlayerSFXType::SfxCharge04};
constexpr PlayerAttackRow kAttackCharge05Row{PlayerAttackType::AttackCharge05, "charge_attack05", nullptr, PlayerSFXType::SfxCharge05};

} // namespace

bool PlayerComboAttack::onMessage(Player* player, const Message& msg) {
    if (PlayerState::onMessage(player, msg)) return true;
    if (msg.type != MessageType::AttackPress) return false;
    player->addButton();
    return true;
}

void PlayerComboAttack::onEnd(Player* player) {
    const PlayerAttackType next = player->getNextAttack();
    if (next == PlayerAttackType::NoAttack || !PlayerAttack::start(player, next))
        player->getStateMachine().changeState(PlayerIdle::getInstance());
}

PlayerAttack01* PlayerAttack01::getInstance() {
    static PlayerAttack01 instance;
    return &instance;
}
PlayerAttack01::PlayerAttack01() : PlayerComboAttack(kAttack01Row) {}

PlayerAttack02* PlayerAttack02::getInstance() {
    static PlayerAttack02 instance;
    return &instance;
}
PlayerAttack02::PlayerAttack02() : PlayerComboAttack(kAttack02Row) {}

PlayerAttack03* PlayerAttack03::getInstance() {
    static PlayerAttack03 instance;
    return &instance;
}
PlayerAttack03::PlayerAttack03() : PlayerComboAttack(kAttack03Row) {}

PlayerAttack04* PlayerAttack04::getInstance() {
    static PlayerAttack04 instance;
    return &instance;
}
PlayerAttack04::PlayerAttack04() : PlayerComboAttack(kAttack04Row) {}

PlayerAttack05* PlayerAttack05::getInstance() {
    static PlayerAttack05 instance;
    return &instance;
}
PlayerAttack05::PlayerAttack05() : PlayerComboAttack(kAttack05Row) {}

PlayerAttackCharge01* PlayerAttackCharge01::getInstance() {
    static PlayerAttackCharge01 instance;
    return &instance;
}
PlayerAttackCharge01::PlayerAttackCharge01() : PlayerComboAttack(kAttackCharge01Row) {}

PlayerAttackCharge02* PlayerAttackCharge02::getInstance() {
    static PlayerAttackCharge02 instance;
    return &instance;
}
PlayerAttackCharge02::PlayerAttackCharge02() : PlayerComboAttack(kAttackCharge02Row) {}

PlayerAttackCharge03* PlayerAttackCharge03::getInstance() {
    static PlayerAttackCharge03 instance;
    return &instance;
}
PlayerAttackCharge03::PlayerAttackCharge03() : PlayerComboAttack(kAttackCharge03Row) {}

PlayerAttackCharge04* PlayerAttackCharge04::getInstance() {
    static PlayerAttackCharge04 instance;
    return &instance;
}
PlayerAttackCharge04::PlayerAttackCharge04() : PlayerComboAttack(kAttackCharge04Row) {}

PlayerAttackCharge05* PlayerAttackCharge05::getInstance() {
    static PlayerAttackCharge05 instance;
    return &instance;
}
PlayerAttackCharge05::PlayerAttackCharge05() : PlayerComboAttack(kAttackCharge05Row) {}
