// The combo attacks (PlayerAttack01 .. 05) and their charge forms (PlayerAttackCharge01
// .. 05). An attack press during one queues the next step of the combo; when its
// animation ends the next queued press starts its attack, and with none left she
// returns to PlayerIdle (which empties the queue).
//
// | state                | type | animation                              | sound        |
// | PlayerAttack01       | 1    | "right_attack02" or "right_attack"     | SfxAttack01  |
// | PlayerAttack02       | 2    | "left_attack02" or "left_attack"       | SfxAttack02  |
// | PlayerAttack03 .. 05 | 3-5  | "attack03" .. "attack05"               | SfxAttack03-05 |
// | PlayerAttackCharge0n | 6-10 | "charge_attack0n"                      | SfxCharge0n  |
#pragma once

#include "fighters/player_attack.h"

class PlayerComboAttack : public PlayerAttack {
public:
    // Shared reactions, then AttackPress queues a press (handled).
    bool onMessage(Player* player, const Message& msg) override;
    // The next queued attack, or PlayerIdle.
    void onEnd(Player* player) override;

protected:
    using PlayerAttack::PlayerAttack;
};

class PlayerAttack01 final : public PlayerComboAttack {
public:
    static PlayerAttack01* getInstance();

private:
    PlayerAttack01();
};

class PlayerAttack02 final : public PlayerComboAttack {
public:
    static PlayerAttack02* getInstance();

private:
    PlayerAttack02();
};

class PlayerAttack03 final : public PlayerComboAttack {
public:
    static PlayerAttack03* getInstance();

private:
    PlayerAttack03();
};

class PlayerAttack04 final : public PlayerComboAttack {
public:
    static PlayerAttack04* getInstance();

private:
    PlayerAttack04();
};

class PlayerAttack05 final : public PlayerComboAttack {
public:
    static PlayerAttack05* getInstance();

private:
    PlayerAttack05();
};

class PlayerAttackCharge01 final : public PlayerComboAttack {
public:
    static PlayerAttackCharge01* getInstance();

private:
    PlayerAttackCharge01();
};

class PlayerAttackCharge02 final : public PlayerComboAttack {
public:
    static PlayerAttackCharge02* getInstance();

private:
    PlayerAttackCharge02();
};

class PlayerAttackCharge03 final : public PlayerComboAttack {
public:
    static PlayerAttackCharge03* getInstance();

private:
    PlayerAttackCharge03();
};

class PlayerAttackCharge04 final : public PlayerComboAttack {
public:
    static PlayerAttackCharge04* getInstance();

private:
    PlayerAttackCharge04();
};

class PlayerAttackCharge05 final : public PlayerComboAttack {
public:
    static PlayerAttackCharge05* getInstance();

private:
    PlayerAttackCharge05();
};
