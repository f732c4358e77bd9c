#include "fighters/player_attack.h"

#include "app/utils.h"
#include "fighters/player.h"
#include "fighters/player_combo_attacks.h"
#include "fighters/player_ground_states.h"
#include "fighters/player_jump_attacks.h"
#include "fighters/player_skill_attacks.h"
#include "fighters/player_special_attack.h"

namespace {

constexpr int kOtherAnimPercent = 50;

PlayerAttack* stateOf(PlayerAttackType t) {
    switch (t) {
    case PlayerAttackType::NoAttack: return nullptr;
    case PlayerAttackType::Attack01: return PlayerAttack01::getInstance();
    case PlayerAttackType::Attack02: return PlayerAttack02::getInstance();
    case PlayerAttackType::Attack03: return PlayerAttack03::getInstance();
    case PlayerAttackType::Attack04: return PlayerAttack04::getInstance();
    case PlayerAttackType::Attack05: return PlayerAttack05::getInstance();
    case PlayerAttackType::AttackCharge01: return PlayerAttackCharge01::getInstance();
    case PlayerAttackType::AttackCharge02: return PlayerAttackCharge02::getInstance();
    case PlayerAttackType::AttackCharge03: return PlayerAttackCharge03::getInstance();
    case PlayerAttackType::AttackCharge04: return PlayerAttackCharge04::getInstance();
    case PlayerAttackType::AttackCharge05: return PlayerAttackCharge05::getInstance();
    case PlayerAttackType::AttackJump01: return PlayerAttackJump01::getInstance();
    case PlayerAttackType::AttackJump02: return PlayerAttackJump02::getInstance();
    case PlayerAttackType::AttackSpecial: return PlayerAttackSpecial::getInstance();
    case PlayerAttackType::AttackSkill01: return PlayerAttackSkill01::getInstance();
    case PlayerAttackType::AttackSkill02: return PlayerAttackSkill02::getInstance();
    case PlayerAttackType::AttackSkill03: return PlayerAttackSkill03::getInstance();
    case PlayerAttackType::AttackSkill04: return PlayerAttackSkill04::getInstance();
    }
    return nullptr;
}

} // namespace

bool PlayerAttack::start(Player* player, PlayerAttackType t) {
    PlayerAttack* state = stateOf(t);
    if (!state) return false;
    player->getStateMachine().changeState(state);
    return true;
}

const char* PlayerAttack::getAnim() const {
    if (row_.otherAnim && !Utils::isPercentRate(kOtherAnimPercent, 100)) return row_.otherAnim;
    return row_.anim;
}

void PlayerAttack::onStart(Player* player) {
    player->setAttackSound(player->playSFX(getSFXType()));
    player->setStateTime(0.0f);
    player->setCurrentAttack(getAttackType());
    if (player->getVelocity() != 0.0f) face(player);
}

void PlayerAttack::onUpdate(Player* player, float dt) {
    player->addStateTime(dt);
    const float t = player->getStateTime();
    if (t >= player->getStartAttackMove() && t <= player->getEndAttackMove()) player->moveForward(dt * player->getAttackMove());
}

void PlayerAttack::onEnd(Player* player) { player->getStateMachine().changeState(PlayerIdle::getInstance()); }
