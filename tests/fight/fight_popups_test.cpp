// The popups the fight opens, as a player meets them: the pause screen from the HUD's
// "pause" button and from the back key, and the help screen of the very first fight.
#include <gtest/gtest.h>

#include "program/fight_screens.h"
#include "test_support/fight_screen_harness.h"

using test_support::FightScreenHarness;

namespace {

std::string topName() {
    BaseLayer* top = LayerManager::getInstance().getTopLayer();
    return top ? top->getSceneName() : "";
}

eng::Vec2 centreOf(const eng::Node& node) {
    const eng::Rect box = node.getBoundingBox();
    return node.getParent()->convertToWorldSpace({box.getMidX(), box.getMidY()});
}

} // namespace

TEST(FightPopups, ThePauseButtonAndTheBackKeyPauseTheFightAndResumeGoesOn) {
    for (const bool backKey : {false, true}) {
        SCOPED_TRACE(backKey ? "back key" : "pause button");
        FightScreenHarness h(5);
        ASSERT_TRUE(h.isReady());
        connectFightScreens();
        h.setFirstGame(false);
        ASSERT_TRUE(h.start(0, 0));
        GameLayer* fight = h.fight();
        h.step(90); // past the level's banner
        auto& game = h.getHarness();
        if (backKey) {
            game.pressKey(eng::KeyCode::Back);
            game.releaseKey(eng::KeyCode::Back);
        } else {
            eng::Node* pause = fight->getHudLayer()->getChildByName("pause");
            ASSERT_NE(pause, nullptr);
            game.tap(centreOf(*pause));
        }
        ASSERT_EQ(topName(), "Pause");
        EXPECT_TRUE(fight->isFrozen());
        const auto before = fight->computeStateHash();
        h.step(30);
        EXPECT_EQ(fight->computeStateHash(), before) << "nothing moves under the pause screen";
        auto* resume = LayerManager::getInstance().getTopLayer()->getChildByName("resume");
        ASSERT_NE(resume, nullptr);
        game.tap(centreOf(*resume));
        EXPECT_EQ(topName(), "Game");
        EXPECT_FALSE(fight->isFrozen());
        h.step(2);
        EXPECT_NE(fight->computeStateHash(), before) << "the fight goes on";
    }
}

TEST(FightPopups, TheVeryFirstFightOpensTheHelpAndATapClosesIt) {
    FightScreenHarness h(5);
    ASSERT_TRUE(h.isReady());
    connectFightScreens();
    h.setFirstGame(true);
    ASSERT_TRUE(h.start(0, 0));
    h.step();
    ASSERT_EQ(topName(), "Help");
    h.getHarness().tap({640.f, 360.f});
    EXPECT_EQ(topName(), "Game");
    // Only the very first: the next fight goes straight in.
    ASSERT_TRUE(h.start(0, 0));
    h.step();
    EXPECT_EQ(topName(), "Game");
}
