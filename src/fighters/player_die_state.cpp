#include "fighters/player_die_state.h"

#include "fighters/player.h"

PlayerDie* PlayerDie::getInstance() {
    static PlayerDie instance;
    return &instance;
}

void PlayerDie::onStart(Player* player) {
    player->playSFX(PlayerSFXType::SfxDie);
    // Facing the blow: an attacker facing left stands to her right.
    if (const Character* attacker = player->getCurrentAttacker()) {
        if (attacker->isFacingRight()) player->faceLeft();
        else player->faceRight();
    }
    player->setVulnerable(false);
    player->pause();
}

void PlayerDie::onEnd(Player* player) { player->setDead(true); }
