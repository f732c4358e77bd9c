// The fight's keys and game controller buttons, with and without --dev-keys, and the
// training view.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/renderer.h"
#include "engine/ui/label.h"
#include "screens/help_layer.h"
#include "screens/pause_layer.h"
#include "enemies/enemy.h"
#include "engine/scene/input.h"
#include "engine/ui/sprite.h"
#include "fight/training_view.h"
#include "fighters/player.h"
#include "fighters/player_jump_state.h"
#include "fighters/player_skill_attacks.h"
#include "fighters/player_special_attack.h"
#include "test_support/fight_screen_harness.h"

using test_support::FightScreenHarness;
namespace Key = eng::KeyCode;

namespace {

constexpr int kFramesPerSecond = 60;

FightOptions withDevKeys(bool on) {
    FightOptions o;
    o.devKeys = on;
    return o;
}

} // namespace

TEST(FightKeys, ShortcutsThatChangeTheOutcomeWorkOnlyWithDevKeys) {
    struct Case {
        const char* what;
        int key;
        // What the key did, read from the fight before (the layer shown then) and after.
        std::function<bool(GameLayer* before, GameLayer* after)> acted;
    };
    const Case cases[] = {
        {"space wins", Key::Space, [](GameLayer* b, GameLayer* a) { return a == b && a->isGameOver(); }},
        {"enter loses", Key::Enter,
         [](GameLayer* b, GameLayer* a) {
             return a == b && a->isGameOver() && eng::Director::getInstance().getScheduler().getTimeScale() < 1.f;
         }},
        {"R restarts", Key::R, [](GameLayer* b, GameLayer* a) { return a != b; }},
        {"1 picks level 1", Key::Digit0 + 1,
         [](GameLayer* b, GameLayer* a) {
             return a != b && LevelManager::getInstance().getCurrentZone()->getCurrentLevelIndex() == 1;
         }},
        {"L picks the next level", Key::L,
         [](GameLayer* b, GameLayer* a) {
             return a != b && LevelManager::getInstance().getCurrentZone()->getCurrentLevelIndex() == 1;
         }},
        {"Z picks the next zone", Key::Z,
         [](GameLayer* b, GameLayer* a) { return a != b && LevelManager::getInstance().getCurrentZoneIndex() == 1; }},
        {"W adds rage", Key::W,
         [](GameLayer*, GameLayer* a) {
             return a->getPlayer()->getStateMachine().isInState(PlayerAttackSpecial::getInstance());
         }},
    };
    for (const bool dev : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (dev ? " with --dev-keys" : " without"));
            FightScreenHarness h(2, withDevKeys(dev));
            ASSERT_TRUE(h.isReady());
            h.setFirstGame(false);
            ASSERT_TRUE(h.start(0, 0));
            h.step();
            eng::RefPtr<GameLayer> before(h.fight());
            h.getHarness().pressKey(c.key);
            h.getHarness().releaseKey(c.key);
            EXPECT_EQ(c.acted(before.get(), h.fight()), dev);
        }
    }
}

TEST(FightKeys, KeysAndPadButtonsWalkJumpAttackAndFireSkills) {
    struct Case {
        const char* what;
        int key;
        std::function<bool(GameLayer*)> acted;
    };
    const auto walking = [](float sign) {
        return [sign](GameLayer* f) { return f->getPlayer()->getVelocity() * sign > 0.f; };
    };
    const auto jumping = [](GameLayer* f) { return f->getPlayer()->getStateMachine().isInState(PlayerJump::getInstance()); };
    const auto attacking = [](GameLayer* f) {
        return f->getHudLayer()->getChildByName("atk-power-active")->isVisible();
    };
    const auto skillFired = [](int i) { return [i](GameLayer* f) { return !f->isSkillReady(i); }; };
    const Case cases[] = {
        {"left arrow", Key::Left, walking(-1)},      {"right arrow", Key::Right, walking(1)},
        {"d-pad left", Key::PadDpadLeft, walking(-1)}, {"stick right", Key::PadStickRight, walking(1)},
        {"A jumps", Key::A, jumping},                {"pad south jumps", Key::PadSouth, jumping},
        {"S attacks", Key::S, attacking},            {"pad west attacks", Key::PadWest, attacking},
        {"Q skill 1", Key::Q, skillFired(0)},        {"E skill 2", Key::E, skillFired(1)},
        {"D skill 3", Key::D, skillFired(2)},        {"F skill 4", Key::F, skillFired(3)},
        {"pad east skill 1", Key::PadEast, skillFired(0)}, {"left shoulder skill 2", Key::PadLeftShoulder, skillFired(1)},
        {"right shoulder skill 3", Key::PadRightShoulder, skillFired(2)},
        {"right trigger skill 4", Key::PadRightTrigger, skillFired(3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FightScreenHarness h(2);
        ASSERT_TRUE(h.isReady());
        h.setFirstGame(false);
        ASSERT_TRUE(h.start(0, 0));
        GameLayer* f = h.fight();
        // Every skill ready, so a press shows.
        f->getModel().getCooldowns().clearAll();
        h.step(31);
        h.getHarness().pressKey(c.key);
        EXPECT_TRUE(c.acted(f));
        h.getHarness().releaseKey(c.key);
    }
}

TEST(FightKeys, ASkillKeyDoesNothingWhileTheSkillCoolsDown) {
    FightScreenHarness h(2);
    ASSERT_TRUE(h.isReady());
    h.setFirstGame(false);
    ASSERT_TRUE(h.start(0, 0));
    h.step(40); // one tick of the cooldown
    const float cover = h.fight()->getSkillOverlay(0)->getContentSize().height;
    ASSERT_FALSE(h.fight()->isSkillReady(0));
    h.getHarness().pressKey(Key::Q);
    h.getHarness().releaseKey(Key::Q);
    EXPECT_FALSE(h.fight()->getPlayer()->getStateMachine().isInState(PlayerAttackSkill01::getInstance()));
    EXPECT_EQ(h.fight()->getSkillOverlay(0)->getContentSize().height, cover) << "the cooldown goes on as it was";
}

TEST(FightKeys, TheBackKeyAndStartOpenThePauseScreenAndWithoutRageWFiresNothing) {
    for (const int key : {Key::Back, Key::PadStart}) {
        SCOPED_TRACE(key);
        FightScreenHarness h(2);
        ASSERT_TRUE(h.isReady());
        h.setFirstGame(false);
        int pauses = 0;
        FightHandOvers::get().showPause = [&pauses] { ++pauses; };
        ASSERT_TRUE(h.start(0, 0));
        h.takeSounds();
        h.getHarness().pressKey(key);
        EXPECT_EQ(pauses, 0) << "on the release";
        h.getHarness().releaseKey(key);
        EXPECT_EQ(pauses, 1);
        EXPECT_EQ(h.takeSounds(), std::vector<std::string>{"u1.mp3"}) << "the button's sound, after the screen";

        h.getHarness().pressKey(Key::W);
        h.getHarness().releaseKey(Key::W);
        EXPECT_FLOAT_EQ(h.fight()->getPlayer()->getRage(), 0.f);
        EXPECT_FALSE(h.fight()->getPlayer()->getStateMachine().isInState(PlayerAttackSpecial::getInstance()));
    }
}

TEST(FightKeys, F3ShowsEveryBoxOverTheFight) {
    FightScreenHarness h(2);
    ASSERT_TRUE(h.isReady());
    h.setFirstGame(false);
    ASSERT_TRUE(h.start(0, 0));
    GameLayer* f = h.fight();
    // Enemies in the field, so that there are ranges to draw.
    ASSERT_TRUE(h.stepUntil([&] {
        for (const auto& c : f->getEnemyContainer()->getChildren())
            if (static_cast<Enemy*>(c.get())->hasStarted()) return true;
        return false;
    }, 20 * kFramesPerSecond));
    eng::Renderer& r = h.getHarness().getBackend().getRenderer();
    h.step();
    const int plain = r.getDrawCallCount();

    h.getHarness().pressKey(Key::F3);
    h.getHarness().releaseKey(Key::F3);
    EXPECT_TRUE(f->isTrainingViewShown());
    h.step();
    // Each box is four bars: the player's body alone adds four.
    EXPECT_GE(r.getDrawCallCount(), plain + 4);

    h.getHarness().pressKey(Key::F3);
    EXPECT_FALSE(f->isTrainingViewShown());
}

// The help screen draws its keyboard rows from the "Help" layout: each key it names must
// do in the fight what its row says, or the first fight teaches the wrong keys.
TEST(FightKeys, EveryKeyTheHelpScreenShowsDoesWhatItsRowSays) {
    auto walking = [](float sign) {
        return [sign](GameLayer* f) { return f->getPlayer()->getVelocity() * sign > 0.f; };
    };
    auto layoutText = [](eng::Node* layer, const std::string& name) {
        auto* label = dynamic_cast<eng::Label*>(layer->getChildByName(name));
        return label ? label->getString() : std::string();
    };
    auto keyCode = [](const std::string& label) {
        if (label == "\u2190") return Key::Left;
        if (label == "\u2192") return Key::Right;
        if (label == "Esc") return Key::Back;
        if (label.size() == 1 && label[0] >= 'A' && label[0] <= 'Z') return Key::A + (label[0] - 'A');
        return Key::None;
    };
    // What each row promises, by the start of its text.
    using Check = std::function<bool(GameLayer*, int keyIndex)>;
    const std::vector<std::pair<std::string, Check>> promises = {
        {"Walk", [&](GameLayer* f, int k) { return walking(k == 0 ? -1.f : 1.f)(f); }},
        {"Attack", [](GameLayer* f, int) { return f->getHudLayer()->getChildByName("atk-power-active")->isVisible(); }},
        {"Jump", [](GameLayer* f, int) { return f->getPlayer()->getStateMachine().isInState(PlayerJump::getInstance()); }},
        {"Skills", [](GameLayer* f, int k) { return !f->isSkillReady(k); }},
        {"Special", [](GameLayer* f, int) {
             return f->getPlayer()->getStateMachine().isInState(PlayerAttackSpecial::getInstance());
         }},
        {"Pause", [](GameLayer*, int) { return LayerManager::getInstance().getTopLayer()->getSceneName() == "Pause"; }},
    };

    FightScreenHarness layouts(2);
    ASSERT_TRUE(layouts.isReady());
    auto help = HelpLayer::create();
    ASSERT_NE(help, nullptr);
    int rowsChecked = 0;
    for (int row = 0;; ++row) {
        const std::string what = layoutText(help.get(), "key" + std::to_string(row) + "-what");
        if (what.empty()) break;
        const auto promise = std::find_if(promises.begin(), promises.end(),
                                          [&](const auto& p) { return what.rfind(p.first, 0) == 0; });
        ASSERT_NE(promise, promises.end()) << "a help row this test does not know: " << what;
        ++rowsChecked;
        for (int k = 0;; ++k) {
            const std::string label = layoutText(help.get(), "key" + std::to_string(row) + "-" + std::to_string(k) + "-text");
            if (label.empty()) break;
            SCOPED_TRACE(what + ": " + label);
            const int code = keyCode(label);
            ASSERT_NE(code, Key::None) << "a key this test cannot press";
            FightScreenHarness h(2);
            ASSERT_TRUE(h.isReady());
            h.setFirstGame(false);
            FightHandOvers::get().showPause = [] { LayerManager::getInstance().pushLayer(PauseLayer::create()); };
            ASSERT_TRUE(h.start(0, 0));
            GameLayer* f = h.fight();
            f->getModel().getCooldowns().clearAll();
            f->getPlayer()->increaseRage(100.f);
            h.step(31);
            h.getHarness().pressKey(code);
            if (promise->first == "Pause") h.getHarness().releaseKey(code); // it opens on the release
            EXPECT_TRUE(promise->second(f, k));
        }
    }
    EXPECT_EQ(rowsChecked, static_cast<int>(promises.size())) << "every promise has its row";
}
