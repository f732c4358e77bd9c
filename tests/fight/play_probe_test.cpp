// The play probe that outside drivers (the desktop walk, the browser's tests) steer
// by: a widget it names is tapped where it says, and the foe it points at is the one
// nearest to her. Wrong numbers here make every driver miss its buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>

#include "enemies/enemy.h"
#include "engine/scene/director.h"
#include "fight/play_probe.h"
#include "fighters/player.h"
#include "test_support/fight_screen_harness.h"

using test_support::FightScreenHarness;

namespace {

nlohmann::json probe() { return nlohmann::json::parse(describePlay()); }

const nlohmann::json* widgetNamed(const nlohmann::json& p, const std::string& name) {
    for (const auto& w : p["widgets"])
        if (w["name"] == name) return &w;
    return nullptr;
}

// The centre of a probed widget, back in design points for the harness's touches.
eng::Vec2 centreInDesign(const nlohmann::json& w) {
    const eng::Vec2 frame{w["x"].get<float>() + w["w"].get<float>() / 2, w["y"].get<float>() + w["h"].get<float>() / 2};
    return eng::Director::getInstance().convertFrameToDesign(frame);
}

} // namespace

TEST(PlayProbe, TouchesWhereItPutsTheHeldControlsPressThem) {
    FightScreenHarness h;
    ASSERT_TRUE(h.isReady());
    h.setFirstGame(false);
    ASSERT_TRUE(h.start(0, 0));
    h.step(5);
    const nlohmann::json p = probe();
    EXPECT_EQ(p["screen"], "Game");
    EXPECT_GT(p["frameWidth"].get<float>(), 0.f);

    EXPECT_TRUE(p["fight"]["moveHeld"].is_null());

    struct Case {
        const char* widget;
        std::function<bool(GameLayer&)> held;
        const char* probed; // what the probe says is held
    };
    const Case cases[] = {
        {"moveLeftButton", [](GameLayer& f) { return f.isLeftHeld(); }, "left"},
        {"moveRightButton", [](GameLayer& f) { return f.isRightHeld(); }, "right"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.widget);
        const nlohmann::json* w = widgetNamed(p, c.widget);
        ASSERT_NE(w, nullptr);
        const eng::Vec2 at = centreInDesign(*w);
        h.getHarness().touchBegin(at);
        h.step(2);
        EXPECT_TRUE(c.held(*h.fight()));
        EXPECT_EQ(probe()["fight"]["moveHeld"], c.probed);
        h.getHarness().touchEnd(at);
        h.step(2);
        EXPECT_FALSE(c.held(*h.fight()));
        EXPECT_TRUE(probe()["fight"]["moveHeld"].is_null());
    }
    for (const char* name : {"jumpButton", "atkPowerButton", "skill01", "skill04", "pause"})
        EXPECT_NE(widgetNamed(p, name), nullptr) << name;
}

TEST(PlayProbe, PointsAtTheNearestFoeOnTheFieldAndFollowsTheFight) {
    FightScreenHarness h;
    ASSERT_TRUE(h.isReady());
    h.setFirstGame(false);
    ASSERT_TRUE(h.start(0, 0));
    EXPECT_TRUE(probe()["fight"]["targetDx"].is_null()) << "nobody has walked in yet";

    int hpOnField = 0;
    auto nearestOnField = [&]() {
        const Player* player = h.fight()->getPlayer();
        float best = INFINITY;
        hpOnField = 0;
        for (const auto& child : h.fight()->getEnemyContainer()->getChildren()) {
            const auto* e = dynamic_cast<const Enemy*>(child.get());
            if (!e || e->getCurrentHp() <= 0 || !e->hasStarted() || !e->hasEntered()) continue;
            hpOnField += e->getCurrentHp();
            const float dx = e->getPositionX() - player->getPositionX();
            if (std::fabs(dx) < std::fabs(best)) best = dx;
        }
        return best;
    };
    ASSERT_TRUE(h.stepUntil([&] { return std::isfinite(nearestOnField()); }, 60 * 20));
    const nlohmann::json fight = probe()["fight"];
    EXPECT_NEAR(fight["targetDx"].get<float>(), nearestOnField(), 0.1f);
    EXPECT_EQ(fight["foesHp"].get<int>(), hpOnField) << "the waiting ones, not on the field yet, do not count";
    EXPECT_GT(hpOnField, 0);
    EXPECT_EQ(fight["hp"].get<int>(), h.fight()->getPlayer()->getCurrentHp());
    EXPECT_EQ(fight["frame"].get<std::uint64_t>(), h.fight()->getFrameCount());
    EXPECT_EQ(fight["skillsReady"].size(), static_cast<std::size_t>(GameLayer::kSkillCount));
    EXPECT_FALSE(fight["over"].get<bool>());
    EXPECT_EQ(fight["attack"], 0);

    // A tap on attack shows as the attack she is in.
    const nlohmann::json now = probe();
    const nlohmann::json* attack = widgetNamed(now, "atkPowerButton");
    ASSERT_NE(attack, nullptr);
    h.getHarness().tap(centreInDesign(*attack), 2);
    ASSERT_TRUE(h.stepUntil([&] { return h.fight()->getPlayer()->getCurrentAttack() != PlayerAttackType::NoAttack; }, 30));
    EXPECT_EQ(probe()["fight"]["attack"], static_cast<int>(h.fight()->getPlayer()->getCurrentAttack()));
}
