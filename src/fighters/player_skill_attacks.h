// The four skills, started from idle or run by Skill01 .. Skill04. They cannot be
// interrupted by hits, slide by the attack table and return to PlayerIdle.
//
// | state               | type | animation         | sound       |
// | PlayerAttackSkill01 | 14   | "counter_attack"  | SfxSkill01  |
// | PlayerAttackSkill02 | 15   | "charge_attack04" | SfxCharge04 | (the fourth charge attack's look, its own damage)
// | PlayerAttackSkill03 | 16   | "skill03"         | SfxSkill03  |
// | PlayerAttackSkill04 | 17   | "skill04"         | SfxSkill04  |
#pragma once

#include "fighters/player_attack.h"

class PlayerAttackSkill01 final : public PlayerAttack {
public:
    static PlayerAttackSkill01* getInstance();

private:
    PlayerAttackSkill01();
};

class PlayerAttackSkill02 final : public PlayerAttack {
public:
    static PlayerAttackSkill02* getInstance();

private:
    PlayerAttackSkill02();
};

class PlayerAttackSkill03 final : public PlayerAttack {
public:
    static PlayerAttackSkill03* getInstance();

private:
    PlayerAttackSkill03();
};

class PlayerAttackSkill04 final : public PlayerAttack {
public:
    static PlayerAttackSkill04* getInstance();

private:
    PlayerAttackSkill04();
};
