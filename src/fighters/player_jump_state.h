// PlayerJump ("jump", once): the skeleton draws the leap; the code only steers her
// sideways. An attack press between GameConfig::AttackJumpStart and AttackJumpEnd
// seconds into the jump (inclusive) becomes a jump attack (01 with 80 %, else 02);
// outside that window the press is not handled. Plays SfxJump on entry.
#pragma once

#include "fighters/player_state.h"

class PlayerJump final : public PlayerState {
public:
    static constexpr int kJumpAttack01Percent = 80;

    static PlayerJump* getInstance();
    const char* getAnim() const override { return "jump"; }
    bool isLoop() const override { return false; }
    void onStart(Player* player) override;
    void onUpdate(Player* player, float dt) override;
    bool onMessage(Player* player, const Message& msg) override;

private:
    PlayerJump() = default;
};
