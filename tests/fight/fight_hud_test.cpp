// The fight screen's HUD: held controls from real touches, skill cooldowns, the
// avatar's special attack, the boss's entrance, the bars, the first fight and what
// leaving the screen does.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "app/game_config.h"
#include "enemies/boss.h"
#include "engine/core/kv_store.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "fighters/player.h"
#include "fighters/player_ground_states.h"
#include "fighters/player_jump_state.h"
#include "fighters/player_special_attack.h"
#include "../game/test_layer.h"
#include "test_support/arrow_aim.h"
#include "test_support/fight_screen_harness.h"

using test_support::FightScreenHarness;

namespace {

constexpr int kFramesPerSecond = 60;

eng::Vec2 centreOf(const eng::Node* n) {
    const eng::Rect box = n->getBoundingBox();
    return n->getParent()->convertToWorldSpace({box.getMidX(), box.getMidY()});
}

eng::Node* hudChild(GameLayer* f, const char* name) { return f->getHudLayer()->getChildByName(name); }

// A fight on level 0 of zone 0, not the first one (no help, no full rage).
struct Fight {
    explicit Fight(std::uint64_t seed = 7) : h(seed) {
        if (!h.isReady()) return;
        h.setFirstGame(false);
        ok = h.start(0, 0);
    }
    GameLayer* f() const { return h.fight(); }
    Player* p() const { return h.fight()->getPlayer(); }
    FightScreenHarness h;
    bool ok = false;
};

} // namespace

TEST(FightHud, TheMoveButtonsExcludeEachOther) {
    Fight t;
    ASSERT_TRUE(t.ok);
    eng::Node* left = hudChild(t.f(), "moveLeftButton");
    eng::Node* right = hudChild(t.f(), "moveRightButton");
    eng::Node* leftLook = hudChild(t.f(), "move-left-active");
    eng::Node* rightLook = hudChild(t.f(), "move-right-active");
    ASSERT_TRUE(left && right && leftLook && rightLook);
    EXPECT_FALSE(leftLook->isVisible());

    auto& harness = t.h.getHarness();
    harness.touchBegin(centreOf(left), 1);
    EXPECT_TRUE(t.f()->isLeftHeld());
    EXPECT_TRUE(leftLook->isVisible());
    EXPECT_LT(t.p()->getVelocity(), 0.f);

    harness.touchBegin(centreOf(right), 2);
    EXPECT_FALSE(t.f()->isRightHeld()) << "a touch on one is ignored while the other is held";
    EXPECT_FALSE(rightLook->isVisible());
    EXPECT_LT(t.p()->getVelocity(), 0.f) << "and sends nothing";

    harness.touchEnd(centreOf(left), 1);
    EXPECT_FALSE(t.f()->isLeftHeld());
    EXPECT_FALSE(leftLook->isVisible());
    EXPECT_EQ(t.p()->getVelocity(), 0.f) << "releasing left stops her";
    harness.touchEnd(centreOf(right), 2);
}

TEST(FightHud, ASecondFingerStrikesJumpsAndUsesSkillsWhileTheFirstHoldsAMove) {
    Fight t;
    ASSERT_TRUE(t.ok);
    auto& harness = t.h.getHarness();
    const eng::Vec2 right = centreOf(hudChild(t.f(), "moveRightButton"));
    harness.touchBegin(right, 1);
    ASSERT_TRUE(t.f()->isRightHeld());

    // Running on her feet: the start and end of a run take no presses.
    auto settled = [&] { return t.p()->getStateMachine().isInState(PlayerRun::getInstance()); };
    struct Case {
        const char* widget;
        std::function<bool(GameLayer&)> ready; // the control can act now
        std::function<bool(GameLayer&)> acted; // what her press did, the frame after
    };
    const Case cases[] = {
        {"atkPowerButton", [](GameLayer&) { return true; },
         [](GameLayer& f) { return f.getPlayer()->getCurrentAttack() != PlayerAttackType::NoAttack; }},
        {"jumpButton", [](GameLayer&) { return true; },
         [](GameLayer& f) { return f.getPlayer()->getStateMachine().isInState(PlayerJump::getInstance()); }},
        {"skill01", [](GameLayer& f) { return f.isSkillReady(0); }, [](GameLayer& f) { return !f.isSkillReady(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.widget);
        ASSERT_TRUE(t.h.stepUntil([&] { return settled() && c.ready(*t.f()); }, kFramesPerSecond * 30));
        const eng::Vec2 at = centreOf(hudChild(t.f(), c.widget));
        harness.touchBegin(at, 2);
        harness.stepFrames(1);
        EXPECT_TRUE(c.acted(*t.f()));
        harness.touchEnd(at, 2);
        EXPECT_TRUE(t.f()->isRightHeld()) << "the second finger's release lets go of nothing else";
        ASSERT_TRUE(t.h.stepUntil(settled, kFramesPerSecond * 5));
        t.h.step(2);
        EXPECT_GT(t.p()->getVelocity(), 0.f) << "she walks on while the first finger holds";
    }
    harness.touchEnd(right, 1);
    EXPECT_FALSE(t.f()->isRightHeld());
}

TEST(FightHud, TheTouchAreasAreThePressedLooksGrownByTheirMargins) {
    Fight t;
    ASSERT_TRUE(t.ok);
    struct Case {
        const char* button;
        const char* look;
        eng::Size margin;
        eng::Vec2 offset;
    };
    const Case cases[] = {
        {"moveLeftButton", "move-left-active", {30, 60}, {-30, 30}},
        {"moveRightButton", "move-right-active", {30, 60}, {0, 30}},
        {"jumpButton", "jump-active", {60, 40}, {-30, 40}},
        {"atkPowerButton", "atk-power-active", {40, 20}, {-20, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        eng::Node* button = hudChild(t.f(), c.button);
        eng::Node* look = hudChild(t.f(), c.look);
        ASSERT_TRUE(button && look);
        EXPECT_FLOAT_EQ(button->getContentSize().width, look->getContentSize().width + c.margin.width);
        EXPECT_FLOAT_EQ(button->getContentSize().height, look->getContentSize().height + c.margin.height);
        EXPECT_FLOAT_EQ(button->getPositionX(), look->getPositionX() + c.offset.x);
        EXPECT_FLOAT_EQ(button->getPositionY(), look->getPositionY() + c.offset.y);
    }
}

TEST(FightHud, ASkillCoolsDownTickByTickAndARefusedPressKeepsItReady) {
    Fight t;
    ASSERT_TRUE(t.ok);
    GameLayer* f = t.f();
    eng::Sprite* cover = f->getSkillOverlay(0);
    ASSERT_TRUE(cover);
    const float h = cover->getContentSize().height;
    const float step = h * 0.5f / GameConfig::CountdownSkill01;
    // The tick that leaves the cover at 30 points or less makes it ready.
    int ticks = 1;
    while (h - ticks * step > 30.f) ++ticks;
    const int readyFrame = ticks * kFramesPerSecond / 2;
    t.h.step(readyFrame - 3 - static_cast<int>(f->getFrameCount()));
    EXPECT_FALSE(f->isSkillReady(0));
    EXPECT_NEAR(cover->getContentSize().height, h - (ticks - 1) * step, 0.01f);
    t.h.step(6);
    ASSERT_TRUE(f->isSkillReady(0)) << "ready on tick " << ticks;
    EXPECT_EQ(cover->getContentSize().height, 0.f);

    // In the air she refuses a skill: it stays ready and blinking.
    t.h.press(FightControl::Jump);
    t.h.step();
    ASSERT_TRUE(t.p()->getStateMachine().isInState(PlayerJump::getInstance()));
    t.h.press(FightControl::Skill1);
    EXPECT_TRUE(f->isSkillReady(0));
    EXPECT_EQ(cover->getContentSize().height, 0.f);

    // On her feet she takes it: the cover is back and the cooldown starts over.
    ASSERT_TRUE(t.h.stepUntil([&] { return !t.p()->getStateMachine().isInState(PlayerJump::getInstance()); }, 5 * kFramesPerSecond));
    t.h.step();
    t.h.press(FightControl::Skill1);
    EXPECT_FALSE(f->isSkillReady(0));
    EXPECT_EQ(cover->getContentSize().height, h);
}

TEST(FightHud, TheAvatarFiresTheSpecialOnlyAtFullRage) {
    Fight t;
    ASSERT_TRUE(t.ok);
    t.p()->increaseRage(99.f);
    t.h.step();
    eng::Node* hint = hudChild(t.f(), "special-atk");
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->getNumberOfRunningActions(), 0u);
    t.h.press(FightControl::Special);
    EXPECT_FLOAT_EQ(t.p()->getRage(), 0.99f) << "99 percent does nothing";
    EXPECT_FALSE(t.p()->getStateMachine().isInState(PlayerAttackSpecial::getInstance()));

    t.p()->increaseRage(1.f);
    t.h.step();
    EXPECT_EQ(hint->getNumberOfRunningActions(), 1u) << "the hint blinks at full rage";
    t.h.press(FightControl::Special);
    EXPECT_TRUE(t.p()->getStateMachine().isInState(PlayerAttackSpecial::getInstance()));
    EXPECT_FLOAT_EQ(t.p()->getRage(), 0.f);
    EXPECT_EQ(hint->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(hint->isVisible());
}

TEST(FightHud, TheVeryFirstFightShowsTheHelpFillsTheRageAndPointsAtTheAvatar) {
    FightScreenHarness h(9);
    ASSERT_TRUE(h.isReady());
    int helps = 0;
    FightHandOvers::get().showHelp = [&helps] { ++helps; };
    ASSERT_TRUE(h.start(0, 0));
    GameLayer* f = h.fight();
    EXPECT_EQ(helps, 1);
    EXPECT_FALSE(eng::KeyValueStore::getInstance().getBool(GameLayer::kKeyFirstGame, true));
    EXPECT_FLOAT_EQ(f->getPlayer()->getRage(), 1.f);
    eng::Node* arrow = f->getChildByName(GameLayer::kArrowName);
    ASSERT_TRUE(arrow);
    EXPECT_EQ(arrow->getLocalZOrder(), 2);
    const eng::Node* avatar = hudChild(f, "avatar");
    ASSERT_TRUE(avatar);
    EXPECT_TRUE(test_support::pointsAt(*arrow, "ic-arrow.png", test_support::boxOnScreen(*avatar)));
    h.step();
    h.press(FightControl::Special);
    EXPECT_EQ(f->getChildByName(GameLayer::kArrowName), nullptr) << "the first special takes the arrow away";

    // The next fight is no longer the first.
    ASSERT_TRUE(h.start(0, 0));
    EXPECT_EQ(helps, 1);
    EXPECT_FLOAT_EQ(h.fight()->getPlayer()->getRage(), 0.f);
}

TEST(FightHud, DuringTheBossEntranceOnlyWalkingAndSkillsReachHer) {
    Fight t;
    ASSERT_TRUE(t.ok);
    GameLayer* f = t.f();
    t.p()->increaseRage(100.f);
    // Ready skill 1 without waiting for its cooldown.
    f->getModel().getCooldowns().clearAll();
    t.h.step(31);
    ASSERT_TRUE(f->isSkillReady(0));

    f->startCinematics();
    EXPECT_TRUE(f->isIntroPlaying());
    EXPECT_FALSE(f->isRunning());
    EXPECT_EQ(t.p()->getPositionX(), 0.f);
    t.h.press(FightControl::Attack);
    EXPECT_FALSE(hudChild(f, "atk-power-active")->isVisible());
    EXPECT_TRUE(t.p()->getButtons().empty()) << "the attack button is ignored";
    t.h.press(FightControl::Jump);
    EXPECT_FALSE(t.p()->getStateMachine().isInState(PlayerJump::getInstance()));
    t.h.press(FightControl::Special);
    EXPECT_FLOAT_EQ(t.p()->getRage(), 1.f) << "the avatar is ignored";
    t.h.press(FightControl::Right);
    EXPECT_GT(t.p()->getVelocity(), 0.f) << "walking is not";
    t.h.release(FightControl::Right);
    const float before = t.p()->getPositionX();
    t.h.press(FightControl::Skill1);
    EXPECT_FALSE(f->isSkillReady(0)) << "nor are the skills";
    const float skillMove = t.p()->getPositionX() - before; // skill 1 carries her forward

    // She walks in by 1000 points over 2 s, then the fight runs.
    t.h.step(2 * kFramesPerSecond + 2);
    EXPECT_TRUE(f->isRunning());
    EXPECT_NEAR(t.p()->getPositionX(), 1000.f + skillMove, 1.f);
}

TEST(FightHud, LeavingTheScreenLetsGoOfTheHeldControls) {
    Fight t;
    ASSERT_TRUE(t.ok);
    auto& harness = t.h.getHarness();
    harness.touchBegin(centreOf(hudChild(t.f(), "moveLeftButton")), 1);
    ASSERT_TRUE(t.f()->isLeftHeld());
    auto popup = TestLayer::make("Pause", true);
    LayerManager::getInstance().pushLayer(popup);
    EXPECT_FALSE(t.f()->isLeftHeld());
    EXPECT_FALSE(hudChild(t.f(), "move-left-active")->isVisible());
    EXPECT_EQ(t.p()->getVelocity(), 0.f);
    const std::uint64_t frames = t.f()->getFrameCount();
    harness.stepFrames(30);
    EXPECT_EQ(t.f()->getFrameCount(), frames) << "frozen under the popup";
    LayerManager::getInstance().popLayer();
    harness.stepFrames(1);
    EXPECT_EQ(t.f()->getFrameCount(), frames + 1);
}

TEST(FightHud, TheBarsShowHpTheLastHitAndRage) {
    Fight t;
    ASSERT_TRUE(t.ok);
    GameLayer* f = t.f();
    eng::Node* frame = hudChild(f, "hp-bar");
    eng::Node* fill = hudChild(f, "hp-status");
    eng::Node* segment = hudChild(f, "last-hit");
    eng::Node* rageFrame = hudChild(f, "rage-bar");
    eng::Node* rageFill = hudChild(f, "rage-status");
    ASSERT_TRUE(frame && fill && segment && rageFrame && rageFill);
    EXPECT_FALSE(hudChild(f, "boss-hp-bar")->isVisible()) << "no boss, no boss bar";
    const float full = frame->getContentSize().width / fill->getContentSize().width;

    // The zombies walk in and strike; the frame after a blow shows it.
    Player* p = t.p();
    p->increaseRage(40.f);
    ASSERT_TRUE(t.h.stepUntil([&] { return p->getLastDamageFraction() > 0.f; }, 60 * kFramesPerSecond));
    EXPECT_NEAR(fill->getScaleX(), p->getHp() * full, 1e-4f);
    EXPECT_LT(p->getHp(), 1.f);
    EXPECT_TRUE(segment->isVisible());
    EXPECT_NEAR(segment->getScaleX(), full * p->getLastDamageFraction(), 1e-4f);
    EXPECT_NEAR(segment->getPositionX(), fill->getPositionX() + fill->getContentSize().width * fill->getScaleX(), 1e-3f);
    EXPECT_NEAR(rageFill->getScaleX(), rageFrame->getContentSize().width / rageFill->getContentSize().width * p->getRage(), 1e-4f);

    p->increaseHpPercent(50.f);
    t.h.step();
    EXPECT_FALSE(segment->isVisible()) << "healing clears the last hit";

    auto* gold = dynamic_cast<eng::Label*>(hudChild(f, "goldText"));
    auto* enemies = dynamic_cast<eng::Label*>(hudChild(f, "enemyText"));
    ASSERT_TRUE(gold && enemies);
    EXPECT_EQ(gold->getString(), std::to_string(p->getGold()));
    EXPECT_EQ(enemies->getString(), "x " + std::to_string(f->getEnemiesRemaining()));
}

TEST(FightHud, TheSecondKitWaitsForThreeDefeatsInARow) {
    struct Case {
        int defeats;
        bool secondUsed;
    };
    for (const Case c : {Case{0, true}, Case{2, true}, Case{3, false}}) {
        SCOPED_TRACE(c.defeats);
        FightScreenHarness h(3);
        ASSERT_TRUE(h.isReady());
        eng::KeyValueStore::getInstance().setInt(GameLayer::kKeySequenceDead, c.defeats);
        ASSERT_TRUE(h.start(0, 0));
        EXPECT_EQ(h.fight()->isSosUsed(2), c.secondUsed);
        EXPECT_FALSE(h.fight()->isSosUsed(1));
    }
}

TEST(FightHud, TheLevelBannerGoesOnceItHasPlayed) {
    Fight t;
    ASSERT_TRUE(t.ok);
    ASSERT_TRUE(hudChild(t.f(), "startEffect"));
    EXPECT_TRUE(t.h.stepUntil([&] { return hudChild(t.f(), "startEffect") == nullptr; }, 15 * kFramesPerSecond));
}

TEST(FightHud, AFullBossEntersWithTheCameraAheadThenTheFightRuns) {
    FightScreenHarness h(4);
    ASSERT_TRUE(h.isReady());
    h.setFirstGame(false);
    // The forest's last level: the Harpy.
    int forest = -1;
    const auto& zones = LevelManager::getInstance().getZones();
    for (std::size_t i = 0; i < zones.size(); ++i)
        if (zones[i].getName() == "forest") forest = static_cast<int>(i);
    ASSERT_GE(forest, 0);
    ASSERT_TRUE(h.start(forest, 7));
    GameLayer* f = h.fight();
    ASSERT_TRUE(f->getBoss());
    ASSERT_FALSE(f->getBoss()->isMiniBoss());
    EXPECT_EQ(f->getMusic(), "bgm7.mp3");
    EXPECT_TRUE(f->isIntroPlaying());
    EXPECT_FALSE(f->isRunning());
    EXPECT_FLOAT_EQ(f->getCameraLookAhead(), 400.f);
    EXPECT_TRUE(hudChild(f, "boss-hp-bar")->isVisible());
    EXPECT_FALSE(hudChild(f, "enemyText")->isVisible());
    EXPECT_TRUE(hudChild(f, "boss-face"));
    h.step();
    // The camera took her place before this step's walk (the walk is an action, run last).
    EXPECT_NEAR(f->getCameraTarget()->getPositionX(), f->getPlayer()->getPositionX() + 400.f, 1000.f / 120.f + 0.01f);

    ASSERT_TRUE(h.stepUntil([&] { return f->isRunning(); }, 3 * kFramesPerSecond));
    ASSERT_TRUE(h.stepUntil([&] { return !f->isIntroPlaying(); }, 30 * kFramesPerSecond)) << "the boss never finished appearing";
    // The look-ahead falls back to the player at 400 points a second.
    h.step(kFramesPerSecond + 2);
    EXPECT_EQ(f->getCameraLookAhead(), 0.f);
}
