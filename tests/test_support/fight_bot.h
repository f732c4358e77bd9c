// FightBot: a simple player for the fight screen's tests. Before each frame it walks
// towards the nearest enemy (or the boss) that has entered the field, turns to face
// it, attacks, and uses a skill when one is ready and the special at full rage. It
// plays through GameLayer::onControl, as the HUD, the keys and scripts do, or through
// `send` (touches on the HUD: hud_touches.h).
#pragma once

#include <cmath>
#include <functional>
#include <limits>

#include "enemies/boss.h"
#include "enemies/enemy.h"
#include "fight/game_layer.h"
#include "fighters/player.h"

namespace test_support {

class FightBot {
public:
    static constexpr float kReach = 170.f; // points from the target at which she stops and strikes
    static constexpr int kAttackEvery = 6;  // frames between attack presses

    bool useSkills = true;
    bool useSpecial = true;
    bool attack = true;
    // Attack only the boss (its escort stays alive).
    bool bossOnly = false;
    // Only the enemy she goes for can be hit, so no blow kills two at once; and stop
    // once this many are killed (-1: never), every enemy then out of her reach.
    bool oneAtATime = false;
    int stopAfterKills = -1;
    // Where her presses and releases go; unset: straight to GameLayer::onControl. The
    // skills and the special are only ever pressed.
    std::function<void(GameLayer&, FightControl, bool pressed)> send;

    void operator()(GameLayer& fight) {
        ++frame_;
        Player* player = fight.getPlayer();
        if (!player || player->getCurrentHp() <= 0) return;
        Character* target = findTarget(fight);
        if (oneAtATime) shieldOthers(fight, target);
        if (!target) {
            walk(fight, 0);
            return;
        }
        const float dx = target->getPositionX() - player->getPositionX();
        if (std::fabs(dx) > kReach) {
            walk(fight, dx > 0 ? 1 : -1);
            return;
        }
        // In reach: stop, turn to it with a one-frame step, then strike.
        const bool facing = (dx >= 0) == player->isFacingRight();
        if (!facing) {
            walk(fight, dx > 0 ? 1 : -1);
            return;
        }
        walk(fight, 0);
        if (!attack) return;
        if (stopAfterKills >= 0 && fight.getKills() >= stopAfterKills) return;

        if (useSpecial && player->isRageFull()) press(fight, FightControl::Special, true);
        for (int i = 0; useSkills && i < GameLayer::kSkillCount; ++i) {
            if (fight.isSkillReady(i)) {
                press(fight, static_cast<FightControl>(static_cast<int>(FightControl::Skill1) + i), true);
                return;
            }
        }
        if (frame_ % kAttackEvery == 0) {
            press(fight, FightControl::Attack, true);
            press(fight, FightControl::Attack, false);
        }
    }

private:
    void press(GameLayer& fight, FightControl control, bool pressed) {
        if (send) send(fight, control, pressed);
        else fight.onControl(control, pressed);
    }

    // Only the target can be hit (enemies never change that flag themselves), and
    // none once enough are killed.
    void shieldOthers(GameLayer& fight, const Character* target) const {
        eng::Node* enemies = fight.getEnemyContainer();
        if (!enemies) return;
        const bool done = stopAfterKills >= 0 && fight.getKills() >= stopAfterKills;
        for (const auto& child : enemies->getChildren())
            if (auto* e = dynamic_cast<Enemy*>(child.get())) e->setVulnerable(!done && e == target);
    }

    Character* findTarget(GameLayer& fight) const {
        Player* player = fight.getPlayer();
        Character* best = nullptr;
        float bestDistance = std::numeric_limits<float>::max();
        auto consider = [&](Character* c) {
            const float d = std::fabs(c->getPositionX() - player->getPositionX());
            if (d < bestDistance) {
                best = c;
                bestDistance = d;
            }
        };
        if (Boss* boss = fight.getBoss(); boss && boss->getCurrentHp() > 0 && boss->hasEntered()) consider(boss);
        if (bossOnly && best) return best;
        if (eng::Node* enemies = fight.getEnemyContainer()) {
            for (const auto& child : enemies->getChildren()) {
                auto* e = dynamic_cast<Enemy*>(child.get());
                if (e && e->getCurrentHp() > 0 && e->hasStarted() && e->hasEntered()) consider(e);
            }
        }
        return best;
    }

    // -1 left, +1 right, 0 stand.
    void walk(GameLayer& fight, int dir) {
        if (dir == dir_) return;
        if (dir_ < 0) press(fight, FightControl::Left, false);
        if (dir_ > 0) press(fight, FightControl::Right, false);
        dir_ = dir;
        if (dir_ < 0) press(fight, FightControl::Left, true);
        if (dir_ > 0) press(fight, FightControl::Right, true);
    }

    int frame_ = 0;
    int dir_ = 0;
};

} // namespace test_support
