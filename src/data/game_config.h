// GameConfig: the ten tuning values of "configs/common.plist", read once at launch.
#pragma once

#include <string>

class GameConfig {
public:
    static int AttackedMove;      // points/s: slide of an enemy just hit, away from its attacker
    static int DefendMove;        // points/s: backward slide of an enemy that blocks
    static int FallMove;          // points/s: slide of a knocked-down fighter in its fall window
    static float AttackJumpStart; // s since the jump began: earliest attack press that makes a jump attack
    static float AttackJumpEnd;   // s: latest such press, inclusive
    static float WaitForNextAttack; // s after an accepted attack press during which presses are ignored
    static float CountdownSkill01;  // s: cooldown of skill button 1
    static float CountdownSkill02;  // s: cooldown of skill button 2
    static float CountdownSkill03;  // s: cooldown of skill button 3
    static float CountdownSkill04;  // s: cooldown of skill button 4

    static constexpr const char* kFileName = "configs/common.plist";

    // Reads every key by its exact name; there are no defaults. Returns false (leaving
    // the values as they were) and sets error to "<file>: <reason naming the key>" when
    // the file is missing or malformed, or a key is absent or not a number.
    static bool load(std::string* error);
};
