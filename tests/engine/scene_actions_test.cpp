#include <gtest/gtest.h>

#include <string>

#include "engine/scene/actions.h"
#include "scene_test_fixture.h"

using namespace eng;

TEST_F(SceneTest, IntervalActionsLandExactlyOnTheirEnd) {
    auto n = addNode();
    n->setPosition(10, 20);
    n->runAction(MoveBy::create(0.5f, {33.3f, -7.7f}));
    n->runAction(ScaleTo::create(0.3f, 2.5f, 0.5f));
    n->runAction(RotateBy::create(0.2f, 45.f));
    frames(40);
    EXPECT_EQ(n->getPosition(), Vec2(10.f + 33.3f, 20.f - 7.7f));
    EXPECT_EQ(n->getScaleX(), 2.5f);
    EXPECT_EQ(n->getScaleY(), 0.5f);
    EXPECT_EQ(n->getRotationSkewX(), 45.f);
    EXPECT_EQ(n->getRotationSkewY(), 45.f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);

    n->runAction(MoveTo::create(0.25f, {-1.f, 2.f}));
    n->runAction(ScaleBy::create(0.25f, 2.f));
    frames(15);
    EXPECT_EQ(n->getPosition(), Vec2(-1.f, 2.f));
    EXPECT_EQ(n->getScaleX(), 5.f);
}

TEST_F(SceneTest, SequenceEndsAtSumOfDurationsWithLongFrames) {
    struct Case {
        double frameDt;
        int frames;
        float expectedX;
    };
    // Steps of 0.3 s + 0.3 s + 0.4 s; frames that straddle step boundaries must
    // carry their surplus over instead of losing it.
    const Case cases[] = {
        {0.25, 1, 25.f},  // a quarter of the first step: 0.25/0.3 of 30
        {0.25, 2, 40.f},  // 0.3 s done (30) + 0.2 s of the second (10 of 15)
        {0.25, 4, 0.f},   // exactly 1 s: finished (sentinel below)
        {0.7, 1, 0.f},    // one long frame: all but 0.3 s of the last step
        {1.0 / 60.0, 60, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameDt);
        auto n = addNode();
        std::string log;
        n->runAction(Sequence::create({MoveBy::create(0.3f, {30, 0}), CallFunc::create([&] { log += "a"; }),
                                       MoveBy::create(0.3f, {15, 0}), CallFunc::create([&] { log += "b"; }),
                                       MoveBy::create(0.4f, {100, 0}), CallFunc::create([&] { log += "c"; })}));
        director().setFixedDeltaTime(c.frameDt);
        frames(c.frames);
        const float elapsed = static_cast<float>(c.frameDt * c.frames);
        if (elapsed >= 1.f - 1e-4f) {
            EXPECT_EQ(n->getPositionX(), 145.f);
            EXPECT_EQ(log, "abc");
            EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        } else if (c.frameDt == 0.7) {
            EXPECT_NEAR(n->getPositionX(), 45.f + 100.f * 0.1f / 0.4f, 1e-3f);
            EXPECT_EQ(log, "ab");
        } else {
            EXPECT_NEAR(n->getPositionX(), c.expectedX, 1e-3f);
        }
        n->removeFromParent();
    }
}

TEST_F(SceneTest, SequenceOfInstantsRunsInOrderInOneFrame) {
    auto n = addNode();
    std::string log;
    n->runAction(Sequence::create({CallFunc::create([&] { log += "1"; }), CallFunc::create([&] { log += "2"; }),
                                   DelayTime::create(0.f), CallFunc::create([&] { log += "3"; })}));
    frames(1);
    EXPECT_EQ(log, "123");
}

TEST_F(SceneTest, BlinkTogglesAndRestoresVisibility) {
    for (bool startVisible : {true, false}) {
        auto n = addNode();
        n->setVisible(startVisible);
        n->runAction(Blink::create(1.f, 5));
        int toggles = 0;
        bool last = startVisible;
        for (int i = 0; i < 59; ++i) {
            frames(1);
            if (n->isVisible() != last) ++toggles;
            last = n->isVisible();
        }
        EXPECT_EQ(toggles, 10); // 5 blinks, each one off and back on
        frames(1);
        EXPECT_EQ(n->isVisible(), startVisible);

        // Stopped halfway through an "off" phase: restored too.
        n->runAction(Blink::create(1.f, 1))->setTag(3);
        frames(10);
        EXPECT_NE(n->isVisible(), startVisible);
        n->stopActionByTag(3);
        EXPECT_EQ(n->isVisible(), startVisible);
        n->removeFromParent();
    }
}

TEST_F(SceneTest, RepeatForeverCarriesSurplusAndStopsByTag) {
    auto n = addNode();
    auto repeat = RepeatForever::create(Sequence::create({MoveBy::create(0.1f, {1, 0}), MoveBy::create(0.1f, {-1, 0})}));
    repeat->setTag(42);
    n->runAction(repeat);
    int laps = 0;
    auto counter = RepeatForever::create(CallFunc::create([&] { ++laps; }));
    n->runAction(counter);
    director().setFixedDeltaTime(0.25);
    frames(4); // 1 s = 5 whole laps: back at the start
    EXPECT_NEAR(n->getPositionX(), 0.f, 1e-4f);
    EXPECT_EQ(laps, 4); // a zero-length inner action runs once per frame
    EXPECT_EQ(n->getActionByTag(42), repeat.get());
    n->stopActionByTag(42);
    EXPECT_EQ(n->getActionByTag(42), nullptr);
    frames(1);
    EXPECT_NEAR(n->getPositionX(), 0.f, 1e-4f);
    // The stopped action may run again.
    EXPECT_EQ(n->runAction(repeat), repeat.get());
    // But not twice at the same time.
    EXPECT_EQ(addNode()->runAction(repeat), nullptr);
}

TEST_F(SceneTest, FollowKeepsTargetCentredAndClampsToWorld) {
    // A 2080-wide arena on a 1280 x 720 screen.
    auto camera = addNode();
    auto fighter = addNode(camera.get());
    camera->runAction(Follow::create(fighter.get(), Rect(0, 0, 2080, 720)));
    struct Case {
        float fighterX;
        float expectedCameraX;
    };
    const Case cases[] = {
        {1000.f, 640.f - 1000.f}, // centred
        {100.f, 0.f},             // left edge of the arena stays at the screen's left
        {2000.f, 1280.f - 2080.f},
        {640.f, 0.f},
        {1440.f, -800.f},
    };
    for (const Case& c : cases) {
        fighter->setPosition(c.fighterX, 300.f);
        frames(1);
        EXPECT_FLOAT_EQ(camera->getPositionX(), c.expectedCameraX) << c.fighterX;
        EXPECT_FLOAT_EQ(camera->getPositionY(), 0.f); // world as tall as the screen
    }
    // A world narrower than the screen is centred.
    camera->stopAllActions();
    camera->runAction(Follow::create(fighter.get(), Rect(0, 0, 1000, 720), Size(1280, 720)));
    frames(1);
    EXPECT_FLOAT_EQ(camera->getPositionX(), 140.f);
}

TEST_F(SceneTest, StoppingOwnSequenceFromCallFuncIsSafe) {
    auto n = addNode();
    int after = 0;
    n->runAction(Sequence::create({CallFunc::create([&] { n->stopAllActions(); }),
                                   CallFunc::create([&] { ++after; })}));
    frames(2);
    EXPECT_EQ(after, 0);
}
