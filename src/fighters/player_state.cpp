#include "fighters/player_state.h"

#include "fighters/player.h"
#include "fighters/player_attack.h"
#include "fighters/player_die_state.h"
#include "fighters/player_fall_states.h"
#include "fighters/player_ground_states.h"
#include "fighters/player_jump_attacks.h"
#include "fighters/player_jump_state.h"
#include "fighters/player_special_attack.h"

bool PlayerState::onMessage(Player* player, const Message& msg) {
    const auto& machine = player->getStateMachine();
    switch (msg.type) {
    case MessageType::MoveLeft:
        player->setVelocity(static_cast<float>(-player->getMoveSpeed()));
        player->setFacingToApply(Character::kFacingLeft);
        return true;
    case MessageType::MoveRight:
        player->setVelocity(static_cast<float>(player->getMoveSpeed()));
        player->setFacingToApply(Character::kFacingRight);
        return true;
    case MessageType::StopMoving:
        player->setVelocity(0.0f);
        player->setFacingToApply(player->getFacing());
        return true;
    case MessageType::SpecialAttack:
        if (machine.isInState(PlayerDie::getInstance()) || machine.isInState(PlayerAttackSpecial::getInstance()))
            return false;
        player->clearAttack();
        return PlayerAttack::start(player, PlayerAttackType::AttackSpecial);
    case MessageType::TargetHit: {
        auto* attacker = static_cast<Character*>(msg.extraInfo);
        if (!player->isNewAttacker(attacker)) return false;
        return onAttacked(player, attacker);
    }
    default:
        return false;
    }
}

void PlayerState::onEnd(Player* player) { player->getStateMachine().changeState(PlayerIdle::getInstance()); }

bool PlayerState::onAttacked(Player* player, Character* attacker) {
    if (player->isSpecialAttacking()) return false;
    auto& machine = player->getStateMachine();
    if (machine.isInState(PlayerFall01::getInstance()) || machine.isInState(PlayerFall02::getInstance()) ||
        machine.isInState(PlayerDie::getInstance()))
        return false;
    player->addAttacker(attacker);
    player->attacked(attacker->getHitIndex(), attacker->getAtk());
    if (player->getCurrentHp() <= 0) {
        machine.changeState(PlayerDie::getInstance());
    } else if (machine.isInState(PlayerJump::getInstance()) || machine.isInState(PlayerAttackJump01::getInstance()) ||
               machine.isInState(PlayerAttackJump02::getInstance())) {
        machine.changeState(PlayerFall02::getInstance());
    } else if (attacker->isFallAttacking() || player->isFalling()) {
        machine.changeState(PlayerFall01::getInstance());
    } else {
        player->playSFX(PlayerSFXType::SfxHurt);
    }
    return true;
}

void PlayerState::face(Player* player) { player->setFacing(player->getFacingToApply()); }

void PlayerState::slide(Player* player, float factor, float dt) {
    player->setPositionX(player->getPositionX() + factor * player->getVelocity() * dt);
}

bool PlayerState::startQueuedAttack(Player* player) {
    const PlayerAttackType next = player->getNextAttack();
    return next != PlayerAttackType::NoAttack && PlayerAttack::start(player, next);
}
