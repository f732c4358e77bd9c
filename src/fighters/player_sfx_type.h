// PlayerSFXType: the player's sound effects, asked of the fighter kind (Player::getSFX).
// The numbers are fixed; 17 and 18 have no sound.
#pragma once

enum class PlayerSFXType : int {
    SfxAttack01 = 0,
    SfxAttack02 = 1,
    SfxAttack03 = 2,
    SfxAttack04 = 3,
    SfxAttack05 = 4,
    SfxCharge01 = 5,
    SfxCharge02 = 6,
    SfxCharge03 = 7,
    SfxCharge04 = 8, // also skill 2
    SfxCharge05 = 9,
    SfxJumpAttack01 = 10,
    SfxJumpAttack02 = 11,
    SfxSpecial = 12,
    SfxSkill01 = 13,
    SfxSkill03 = 14,
    SfxSkill04 = 15,
    SfxJump = 16,
    SfxHurt = 19,  // hit without falling
    SfxFall01 = 20,
    SfxFall02 = 21, // knocked down in the air
    SfxDie = 22,
};
