// The two jump attacks, started from PlayerJump: PlayerAttackJump01 ("jump_attack01",
// SfxJumpAttack01) and PlayerAttackJump02 ("jump_attack02", SfxJumpAttack02). They take
// only the shared reactions (a hit knocks her out of the air), slide by the attack
// table and return to PlayerIdle, never chaining into a combo.
#pragma once

#include "fighters/player_attack.h"

class PlayerAttackJump01 final : public PlayerAttack {
public:
    static PlayerAttackJump01* getInstance();

private:
    PlayerAttackJump01();
};

class PlayerAttackJump02 final : public PlayerAttack {
public:
    static PlayerAttackJump02* getInstance();

private:
    PlayerAttackJump02();
};
