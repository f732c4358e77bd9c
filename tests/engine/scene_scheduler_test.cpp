#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/main_thread_queue.h"
#include "engine/scene/actions.h"
#include "engine/scene/input.h"
#include "scene_test_fixture.h"

using eng::Node;

TEST_F(SceneTest, SchedulerIntervalsDelaysAndCounts) {
    auto n = addNode();
    struct Case {
        const char* key;
        float interval;
        int times;
        float delay;
        int expectedFiresIn60Frames;
    };
    const Case cases[] = {
        {"every-frame", 0.f, -1, 0.f, 60},
        {"every-frame-3", 0.f, 3, 0.f, 3},
        {"every-frame-after-half", 0.f, -1, 0.5f, 31},
        {"tenth", 0.1f, -1, 0.f, 10},
        {"tenth-twice", 0.1f, 2, 0.f, 2},
        {"quarter-after-half", 0.25f, -1, 0.5f, 3}, // at 0.5, 0.75, 1.0
    };
    std::map<std::string, int> fired;
    for (const Case& c : cases) {
        n->schedule(c.key, [&fired, key = std::string(c.key)](float) { ++fired[key]; }, c.interval, c.times,
                    c.delay);
    }
    int onceFired = 0;
    n->scheduleOnce("once", 0.5f, [&](float) { ++onceFired; });
    frames(60);
    for (const Case& c : cases) EXPECT_EQ(fired[c.key], c.expectedFiresIn60Frames) << c.key;
    EXPECT_EQ(onceFired, 1);
    EXPECT_FALSE(n->isScheduled("once"));
    EXPECT_FALSE(n->isScheduled("tenth-twice"));
    EXPECT_TRUE(n->isScheduled("tenth"));
}

TEST_F(SceneTest, SchedulerReplaceCancelAndOrder) {
    auto a = addNode();
    auto b = addNode();
    std::string log;
    a->schedule("k", [&](float) { log += "a1"; });
    b->schedule("k", [&](float) { log += "b"; });
    a->schedule("k", [&](float) { log += "a2"; }); // replaces a's "k", keeps b's
    a->schedule("other", [&](float) { log += "o"; });
    frames(1);
    EXPECT_EQ(log, "ba2o"); // order of scheduling, the replacement counts as new
    b->unschedule("k");
    a->unscheduleAll();
    log.clear();
    frames(2);
    EXPECT_EQ(log, "");
    EXPECT_FALSE(a->isScheduled("k"));
}

TEST_F(SceneTest, SchedulerCallbacksMayEditScheduleDuringUpdate) {
    auto a = addNode();
    auto b = addNode();
    std::vector<std::string> log;
    a->schedule("first", [&](float) {
        log.push_back("first");
        b->unschedule("victim");                                        // later in this frame: must not run
        a->schedule("first", [&](float) { log.push_back("replaced"); }); // itself, while running
        a->scheduleOnce("added", 0.f, [&](float) { log.push_back("added"); });
    });
    b->schedule("victim", [&](float) { log.push_back("victim"); });
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "replaced", "added"}));
}

TEST_F(SceneTest, LongFrameFiresIntervalTimerForEachPassedInterval) {
    auto n = addNode();
    std::vector<float> dts;
    n->schedule("t", [&](float dt) { dts.push_back(dt); }, 0.1f);
    director().setFixedDeltaTime(0.35);
    frames(1);
    EXPECT_EQ(dts.size(), 3u);
    frames(1); // 0.05 left over + 0.35 = 0.4
    EXPECT_EQ(dts.size(), 7u);
    for (float dt : dts) EXPECT_FLOAT_EQ(dt, 0.1f);
}

TEST_F(SceneTest, TinyIntervalsAndHugeFramesStillLetEveryFrameReturn) {
    // A runaway timer is stopped by its own guard so a broken scheduler fails
    // here instead of hanging the suite.
    constexpr int kRunaway = 1'000'000;
    constexpr int kCap = eng::Scheduler::kMaxFiresPerUpdate;
    struct Case {
        const char* name;
        float interval;
        double frameDt;
        int frames;
        int minFires, maxFires;
    };
    const Case cases[] = {
        // Clamped to the minimum interval: about a thousand fires a second.
        {"at-epsilon", 1e-5f, kDt, 60, 999, 1001},
        {"below-epsilon", 1e-7f, kDt, 60, 999, 1001},
        {"subnormal", 1e-40f, kDt, 60, 999, 1001},
        // A frame an hour long fires each timer at most the cap, and drops the rest.
        {"minimum-in-hour-frame", 1e-3f, 3600.0, 3, 3 * kCap, 3 * kCap},
        {"tenth-in-hour-frame", 0.1f, 3600.0, 3, 3 * kCap, 3 * kCap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto n = addNode();
        int fires = 0;
        n->schedule("tiny", [&](float) {
            if (++fires >= kRunaway) n->unschedule("tiny");
        }, c.interval);
        director().setFixedDeltaTime(c.frameDt);
        frames(c.frames);
        EXPECT_GE(fires, c.minFires);
        EXPECT_LE(fires, c.maxFires);
        EXPECT_TRUE(n->isScheduled("tiny"));
        // The dropped backlog does not come back: a 1/60 s frame after the huge
        // ones fires no more than that frame's share (17 at the minimum interval).
        director().setFixedDeltaTime(kDt);
        fires = 0;
        frames(1);
        EXPECT_LE(fires, 17);
        n->removeFromParent(true);
    }
}

TEST_F(SceneTest, FreezingSubtreePausesTimersActionsAndListenersAndResumeContinues) {
    auto layer = addNode();
    auto child = addNode(layer.get());
    int fires = 0;
    child->schedule("tick", [&](float) { ++fires; }, 0.5f);
    child->runAction(eng::MoveBy::create(1.f, {60, 0}));
    int touches = 0;
    auto listener = eng::TouchListener::create();
    listener->onTouchBegan = [&](const eng::Touch&) { ++touches; return true; };
    child->addEventListener(listener);

    frames(15); // 0.25 s
    layer->onExit();
    backend.pushEvent(eng::InputEvent::touch(eng::TouchPhase::Began, 1, {0, 0}));
    frames(120);
    EXPECT_EQ(fires, 0);
    EXPECT_EQ(touches, 0);
    EXPECT_NEAR(child->getPositionX(), 15.f, 1e-3f);

    layer->onEnter();
    frames(15); // 0.25 s more: the timer completes its first half second now
    EXPECT_EQ(fires, 1);
    EXPECT_NEAR(child->getPositionX(), 30.f, 1e-3f);
    backend.pushEvent(eng::InputEvent::touch(eng::TouchPhase::Began, 2, {0, 0}));
    frames(1);
    EXPECT_EQ(touches, 1);
}

TEST_F(SceneTest, PausedNodeAloneStopsButChildrenRun) {
    auto parent = addNode();
    auto child = addNode(parent.get());
    int parentFires = 0, childFires = 0;
    parent->schedule("p", [&](float) { ++parentFires; });
    child->schedule("c", [&](float) { ++childFires; });
    parent->pause();
    frames(3);
    EXPECT_EQ(parentFires, 0);
    EXPECT_EQ(childFires, 3);
    parent->resume();
    frames(1);
    EXPECT_EQ(parentFires, 1);
}

TEST_F(SceneTest, TimeScaleSlowsTimersAndActions) {
    auto n = addNode();
    float total = 0.f;
    n->schedule("frame", [&](float dt) { total += dt; });
    int fires = 0;
    n->scheduleOnce("slow", 1.f, [&](float) { ++fires; });
    n->runAction(eng::MoveBy::create(1.f, {100, 0}));
    director().getScheduler().setTimeScale(0.2f);
    frames(60); // 1 s of wall time = 0.2 s of game time
    EXPECT_NEAR(total, 0.2f, 1e-4f);
    EXPECT_EQ(fires, 0);
    EXPECT_NEAR(n->getPositionX(), 20.f, 1e-3f);
    director().getScheduler().setTimeScale(1.f);
    frames(48);
    EXPECT_EQ(fires, 1);
    EXPECT_FLOAT_EQ(n->getPositionX(), 100.f);
}

TEST_F(SceneTest, RemovalWithCleanupCancelsTimersAndActionsWithoutCleanupKeepsThem) {
    auto kept = addNode();
    auto cleaned = addNode();
    kept->schedule("k", [](float) {});
    kept->runAction(eng::MoveBy::create(1.f, {1, 0}));
    cleaned->schedule("k", [](float) {});
    cleaned->runAction(eng::MoveBy::create(1.f, {1, 0}));
    kept->removeFromParent(false);
    cleaned->removeFromParent(true);
    EXPECT_TRUE(kept->isScheduled("k"));
    EXPECT_EQ(kept->getNumberOfRunningActions(), 1u);
    EXPECT_FALSE(cleaned->isScheduled("k"));
    EXPECT_EQ(cleaned->getNumberOfRunningActions(), 0u);
    // Re-added, the kept one carries on.
    scene->addChild(kept);
    frames(60);
    EXPECT_FLOAT_EQ(kept->getPositionX(), 1.f);
}

TEST_F(SceneTest, MainThreadQueueDrainsAtFrameStartBeforeTimers) {
    std::string log;
    auto n = addNode();
    n->schedule("t", [&](float) { log += "t"; });
    eng::Scheduler::performFunctionInMainThread([&] { log += "q"; });
    frames(1);
    EXPECT_EQ(log, "qt");
}
