// PlayerDie ("die", once): plays SfxDie, turns to face the attacker, cannot be hit and
// pauses the player node (its timers and actions stop; the skeleton, advanced by the
// fight loop, keeps animating). When the animation has ended the dead flag is set,
// every frame, until the revive (Player::saveLife).
#pragma once

#include "fighters/player_state.h"

class PlayerDie final : public PlayerState {
public:
    static PlayerDie* getInstance();
    const char* getAnim() const override { return "die"; }
    bool isLoop() const override { return false; }
    void onStart(Player* player) override;
    void onEnd(Player* player) override;

private:
    PlayerDie() = default;
};
