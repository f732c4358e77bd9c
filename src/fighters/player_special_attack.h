// PlayerAttackSpecial ("special_attack01", SfxSpecial): the rage attack, started by
// SpecialAttack from any state but dying or itself. It cannot be interrupted by hits.
// Between 1.56 and 4.33 s into it she can be steered with the move buttons at walking
// speed; the attack table's slide is not used. Then PlayerIdle.
#pragma once

#include "fighters/player_attack.h"

class PlayerAttackSpecial final : public PlayerAttack {
public:
    static constexpr float kSteerStart = 1.56f; // s into the attack
    static constexpr float kSteerEnd = 4.33f;

    static PlayerAttackSpecial* getInstance();
    void onUpdate(Player* player, float dt) override;

private:
    PlayerAttackSpecial();
};
