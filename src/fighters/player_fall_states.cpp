#include "fighters/player_fall_states.h"

#include "data/game_config.h"
#include "fighters/player.h"

void PlayerFall::onStart(Player* player) {
    player->playSFX(getSFX(player));
    player->setStateTime(0.0f);
    // The point lives on the fighter: states are shared.
    const Character* attacker = player->getCurrentAttacker();
    player->setFallPoint(attacker ? attacker->getPosition() : player->getPosition());
    player->setVulnerable(false);
}

void PlayerFall::onUpdate(Player* player, float dt) {
    player->addStateTime(dt);
    const float t = player->getStateTime();
    if (t >= player->getFallMoveStart() && t <= player->getFallMoveEnd())
        player->moveAgainstTargetPos(dt * static_cast<float>(GameConfig::FallMove), player->getFallPoint());
}

PlayerFall01* PlayerFall01::getInstance() {
    static PlayerFall01 instance;
    return &instance;
}

PlayerFall02* PlayerFall02::getInstance() {
    static PlayerFall02 instance;
    return &instance;
}
