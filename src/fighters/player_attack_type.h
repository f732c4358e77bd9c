// PlayerAttackType: the player's attacks. The numbers are fixed: they index the attack
// table of the fighter's attack file and are computed by the combo queue (the press
// at position i starts i + 1, or i + 6 for its charge form).
#pragma once

enum class PlayerAttackType : int {
    NoAttack = 0,
    Attack01 = 1, // combo attacks 1-5
    Attack02 = 2,
    Attack03 = 3,
    Attack04 = 4,
    Attack05 = 5,
    AttackCharge01 = 6, // their charge forms
    AttackCharge02 = 7,
    AttackCharge03 = 8,
    AttackCharge04 = 9,
    AttackCharge05 = 10,
    AttackJump01 = 11,
    AttackJump02 = 12,
    AttackSpecial = 13, // the rage attack
    AttackSkill01 = 14,
    AttackSkill02 = 15,
    AttackSkill03 = 16,
    AttackSkill04 = 17,
};

constexpr int kPlayerAttackTypeCount = 17; // types 1 to 17 are attacks
constexpr int kComboLength = 5;            // presses a combo can queue

// A queued attack press.
enum class PlayerButton : int { ButtonNormal = 0, ButtonCharge = 1 };

// Normal combo attacks and jump attacks can be blocked.
constexpr bool isBlockableAttack(PlayerAttackType t) {
    const int n = static_cast<int>(t);
    return (n >= 1 && n <= 5) || n == 11 || n == 12;
}
// Charge attacks, the special attack and the skills cannot be interrupted.
constexpr bool isUninterruptibleAttack(PlayerAttackType t) {
    const int n = static_cast<int>(t);
    return (n >= 6 && n <= 10) || (n >= 13 && n <= 17);
}
// Only charge attacks make an enemy play its hurt state.
constexpr bool isHurtingAttack(PlayerAttackType t) {
    const int n = static_cast<int>(t);
    return n >= 6 && n <= 10;
}
