// The fight screen's HUD ("Game"). Thumb controls keep their distance to the
// bottom edge (no height flag); the top bar keeps its distance to the top (addPos),
// so taller and wider screens only change the free space in between.
#include "uigen/fight_style.h"
#include "uigen/layout.h"
#include "uigen/registry.h"

namespace uigen::fight {
namespace {

constexpr int kGameSceneOrder = 100; // after the menus in scenes.plist

Place bottom(float x, float y, int z = 0) {
    Place p{x, y};
    p.z = z;
    return p;
}
Place top(float x, float y, int z = 0) {
    Place p = bottom(x, y, z);
    p.addPos = true;
    return p;
}

// A held control: its look ("name"), the pressed look the fight shows while held
// ("name-active", same place, above) and the touch box button the fight sizes from
// the pressed look; the button's own picture is clear so stretching it shows nothing.
void heldControl(eng::ValueVector& e, const std::string& button, const std::string& look, float x, float y) {
    e.push_back(image(look, look, bottom(x, y, 0)));
    e.push_back(image(look + "-active", look + "-active", bottom(x, y, 1)));
    eng::ValueMap b = uigen::button(button, "touch-area", bottom(x, y, 2), {}, "");
    b["zoomScale"] = 0.0;
    e.push_back(b);
}

eng::ValueMap game() {
    eng::ValueVector e;
    // bottom left: walking
    heldControl(e, "moveLeftButton", "move-left", 30, 720 - 30 - kMoveSize);
    heldControl(e, "moveRightButton", "move-right", 30 + kMoveSize + 20, 720 - 30 - kMoveSize);
    // bottom right: the attack button in the corner under the thumb, jump beside it,
    // the four skills in a row above both. Every control stays under the ground line
    // (kGroundLineFromTop), so none covers a fighter standing, jumping or lying there.
    const float attackX = 1280 - 20 - kAttackSize, attackY = 720 - 20 - kAttackSize;
    heldControl(e, "atkPowerButton", "atk-power", attackX, attackY);
    // The fight grows the jump's touch box 30 left, 30 right and 40 up and the
    // attack's 20 to the left: 10 points stay between the two, and the jump's box
    // ends where the skills' begin.
    const float skillTop = kGroundLineFromTop; // a skill's picture holds its ready ring
    heldControl(e, "jumpButton", "jump", attackX - 20 - 10 - (kJumpSize + 30), skillTop + kSkillSize + 40);
    for (int i = 0; i < 4; ++i) {
        const std::string name = "skill0" + std::to_string(i + 1);
        const float x = 1280 - 16 - kSkillSize - (3 - i) * (kSkillSize + kSkillGap);
        e.push_back(button(name, name, bottom(x, skillTop, 0), {}, ""));
        e.push_back(image(name + "-bright", name + "-bright", bottom(x, skillTop, 1)));
    }

    // top left: avatar (the fight adds the costume's picture here), bars, gold
    const float avatarX = 16, avatarY = 16; // the ready ring around it stays on screen
    e.push_back(image("avatar-node", "hud-anchor", top(avatarX, avatarY)));
    e.push_back(image("special-atk", "special-atk", top(avatarX - kAvatarGlow, avatarY - kAvatarGlow, 1)));
    const float barX = avatarX + kAvatarSize + kAvatarGlow + 4; // clear of the ready ring
    const float hpY = 20, rageY = hpY + kHpBarH + 6;
    e.push_back(image("hp-back", "hp-back", top(barX, hpY, 0)));
    e.push_back(image("hp-status", "hp-status", top(barX, hpY + kBarBorder, 1)));
    e.push_back(image("hp-bar", "hp-bar", top(barX, hpY, 2)));
    e.push_back(image("rage-back", "rage-back", top(barX, rageY, 0)));
    e.push_back(image("rage-status", "rage-status", top(barX, rageY + kBarBorder, 1)));
    e.push_back(image("rage-bar", "rage-bar", top(barX, rageY, 2)));
    const float goldY = rageY + kRageBarH + 6;
    e.push_back(image("ic-gold", "ic-gold", top(barX, goldY)));
    e.push_back(text("goldText", "0", top(barX + kIconSize + 8, goldY + 6), 36, "FFD54AFF", "3A1F0AFF"));

    // top right: pause, enemies left; on boss levels the boss bar and portrait instead
    e.push_back(button("pause", "pause", top(1280 - 14 - kPauseSize, 12), {}, "u1"));
    const float counterX = 1280 - 14 - kPauseSize - 190;
    e.push_back(image("ic-monster", "ic-monster", top(counterX, 34)));
    e.push_back(text("enemyText", "x 0", top(counterX + kIconSize + 8, 40), 36, "FFFFFFFF", "16121CFF"));
    const float bossAvatarX = 1280 - 14 - kPauseSize - 8 - kBossAvatarSize;
    const float bossBarX = bossAvatarX - 8 - kBossBarW, bossBarY = 12 + (kBossAvatarSize - kBossBarH) / 2.f;
    // The fight shows either the enemy counter or the boss bar, so the boss bar lies
    // over the counter's place, above it.
    e.push_back(image("boss-hp-bar", "boss-hp-bar", top(bossBarX, bossBarY, 3)));
    e.push_back(image("boss-hp-status", "boss-hp-status", top(bossBarX + 3, bossBarY + kBarBorder, 4)));
    e.push_back(image("boss-avatar", "hud-anchor", top(bossAvatarX, 12, 3)));
    return scene("Game", "game", std::move(e));
}

const Registration reg(SceneRecipe{kGameSceneOrder, "Game", game});

} // namespace
} // namespace uigen::fight
