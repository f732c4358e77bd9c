#include "fighters/player_jump_state.h"

#include "data/game_config.h"
#include "app/utils.h"
#include "fighters/player.h"
#include "fighters/player_jump_attacks.h"

PlayerJump* PlayerJump::getInstance() {
    static PlayerJump instance;
    return &instance;
}

void PlayerJump::onStart(Player* player) {
    player->playSFX(PlayerSFXType::SfxJump);
    player->setStateTime(0.0f);
}

void PlayerJump::onUpdate(Player* player, float dt) {
    player->addStateTime(dt);
    face(player);
    slide(player, 1.0f, dt);
}

bool PlayerJump::onMessage(Player* player, const Message& msg) {
    if (PlayerState::onMessage(player, msg)) return true;
    if (msg.type != MessageType::AttackPress) return false;
    const float t = player->getStateTime();
    if (t < GameConfig::AttackJumpStart || t > GameConfig::AttackJumpEnd) return false;
    auto& machine = player->getStateMachine();
    if (Utils::isPercentRate(kJumpAttack01Percent, 100)) {
        player->setCurrentAttack(PlayerAttackType::AttackJump01);
        machine.changeState(PlayerAttackJump01::getInstance());
    } else {
        player->setCurrentAttack(PlayerAttackType::AttackJump02);
        machine.changeState(PlayerAttackJump02::getInstance());
    }
    return true;
}
