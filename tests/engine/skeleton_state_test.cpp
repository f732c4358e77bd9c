#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_json.h"
#include "skelauthor/skel_author.h"

namespace {

constexpr float kTol = 1e-4f;

// Three animations whose lengths make the arithmetic readable.
std::shared_ptr<const eng::SkeletonData> makeData() {
    skelauthor::SkeletonAuthor s;
    s.bone("root");
    s.animation("loop").rotate("root", 0, 0).rotate("root", 1.0, 90);   // 1.0 s
    s.animation("oneshot").rotate("root", 0, 0).rotate("root", 0.5, 40); // 0.5 s
    s.animation("next").lastsUntil(0.4);                                 // 0.4 s, no pose change
    s.animation("blink").lastsUntil(1e-30);                              // far shorter than any frame
    std::string error;
    auto data = eng::loadSkeletonData(s.toString(), "state.json", nullptr, 1.0f, &error);
    EXPECT_TRUE(data) << error;
    return data;
}

class SkeletonState : public ::testing::Test {
protected:
    std::shared_ptr<const eng::SkeletonData> data = makeData();
    eng::SkeletonInstance sk{data};
    eng::AnimationState& state = sk.getAnimationState();
    std::vector<std::string> log;
    eng::AnimationState::CompleteCallback note(const std::string& what) {
        return [this, what] { log.push_back(what); };
    }
    std::string current() const {
        return state.getCurrentAnimation() ? state.getCurrentAnimation()->name : "";
    }
};

TEST_F(SkeletonState, LoopCompletesAtEachLoopEnd) {
    ASSERT_TRUE(state.setAnimation("loop", true, note("loop")));
    for (int i = 0; i < 6; ++i) sk.update(0.4f); // 2.4 s: ends at 1 and 2
    EXPECT_EQ(log.size(), 2u);
    EXPECT_NEAR(state.getAnimationTime(), 0.4f, kTol);
    sk.update(3.0f); // one big step crosses three more ends
    EXPECT_EQ(log.size(), 5u);
    sk.pose();
    EXPECT_NEAR(sk.getBones()[0].rotation, 0.4f * 90, 1e-2f);
}

// A loop far shorter than a frame completes many times per update: the loop count
// must stay in range (it passes what a long can count) and the pose time inside the
// animation, update after update.
TEST_F(SkeletonState, TinyLoopKeepsItsTimeInsideTheAnimation) {
    ASSERT_TRUE(state.setAnimation("blink", true, note("blink")));
    const float duration = state.getCurrentAnimation()->duration;
    ASSERT_GT(duration, 0.0f);
    for (int frame = 1; frame <= 3; ++frame) {
        SCOPED_TRACE(frame);
        sk.update(1.0f / 60);
        EXPECT_GE(state.getAnimationTime(), 0.0f);
        EXPECT_LE(state.getAnimationTime(), duration);
        EXPECT_GE(log.size(), static_cast<size_t>(frame)); // it does complete, boundedly often
        EXPECT_LE(log.size(), static_cast<size_t>(frame) * 1000);
    }
    sk.update(1e30f); // and a step of any size
    EXPECT_LE(state.getAnimationTime(), duration);
}

TEST_F(SkeletonState, OneShotCompletesOnceAndHoldsLastPose) {
    ASSERT_TRUE(state.setAnimation("oneshot", false, note("oneshot")));
    sk.update(0.3f);
    EXPECT_TRUE(log.empty());
    sk.update(0.3f);
    EXPECT_EQ(log.size(), 1u);
    sk.update(2.0f);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_FLOAT_EQ(state.getAnimationTime(), 0.5f);
    sk.pose();
    EXPECT_NEAR(sk.getBones()[0].rotation, 40, kTol);
}

TEST_F(SkeletonState, QueuedEntryStartsAtCompletionWithSurplus) {
    struct Case { const char* first; bool loop; std::vector<float> steps; float expectedNextTime; };
    const Case cases[] = {
        {"oneshot", false, {0.7f}, 0.2f},        // one-shot ends at 0.5
        {"loop", true, {0.6f, 0.6f}, 0.2f},       // the loop's end at 1.0
        {"oneshot", false, {0.5f, 0.3f}, 0.3f},   // one-shot ended exactly: next gets the following dt
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        log.clear();
        state.setAnimation(c.first, c.loop, note("first"));
        state.addAnimation("next", false, note("next"));
        for (float dt : c.steps) sk.update(dt);
        EXPECT_EQ(current(), "next");
        EXPECT_NEAR(state.getTrackTime(), c.expectedNextTime, kTol);
        EXPECT_EQ(log, std::vector<std::string>{"first"});
    }
}

TEST_F(SkeletonState, AddAfterFinishedOneShotStartsAtNextUpdate) {
    state.setAnimation("oneshot", false, note("oneshot"));
    sk.update(5.0f);
    state.addAnimation("next", false, note("next"));
    sk.update(0.1f);
    EXPECT_EQ(current(), "next");
    EXPECT_NEAR(state.getTrackTime(), 0.1f, kTol);
    EXPECT_EQ(log, std::vector<std::string>{"oneshot"});
}

TEST_F(SkeletonState, AddOnEmptyTrackStartsAtOnce) {
    ASSERT_TRUE(state.addAnimation("oneshot", false, note("oneshot")));
    EXPECT_EQ(current(), "oneshot");
    EXPECT_FALSE(state.hasQueue());
}

TEST_F(SkeletonState, SetReplacesCurrentAndClearsQueue) {
    state.setAnimation("loop", true, note("loop"));
    state.addAnimation("oneshot", false, note("oneshot"));
    state.setAnimation("next", false, note("next"));
    EXPECT_FALSE(state.hasQueue());
    sk.update(1.0f);
    EXPECT_EQ(log, std::vector<std::string>{"next"}); // replaced entries never call back
    EXPECT_EQ(current(), "next");
}

TEST_F(SkeletonState, MissingNameCallsBackAtOnceAndKeepsTrack) {
    state.setAnimation("loop", true);
    for (bool add : {false, true}) {
        log.clear();
        bool ok = add ? state.addAnimation("nope", false, note("nope")) : state.setAnimation("nope", false, note("nope"));
        EXPECT_FALSE(ok);
        EXPECT_EQ(log, std::vector<std::string>{"nope"});
        EXPECT_EQ(current(), "loop");
        EXPECT_FALSE(state.hasQueue());
    }
    EXPECT_FALSE(state.setAnimation("nope", true)); // no callback given: nothing to call
}

// The game's one-shot states end from the callback by starting their next state's animation.
TEST_F(SkeletonState, CallbacksMayReplaceOrQueueReentrantly) {
    state.setAnimation("oneshot", false, [this] {
        log.push_back("oneshot");
        state.setAnimation("nope", false, [this] { // a missing name inside a callback
            log.push_back("nope");
            state.setAnimation("loop", true, note("loop"));
        });
    });
    sk.update(0.6f);
    EXPECT_EQ(current(), "loop");
    EXPECT_EQ(log, (std::vector<std::string>{"oneshot", "nope"}));
    sk.update(1.0f);
    EXPECT_EQ(log.back(), "loop");

    log.clear();
    state.setAnimation("oneshot", false, [this] {
        log.push_back("oneshot");
        state.addAnimation("next", false, note("next")); // queued from its own completion
    });
    sk.update(0.7f);
    EXPECT_EQ(current(), "next");
    EXPECT_NEAR(state.getTrackTime(), 0.2f, kTol);
    sk.update(0.3f);
    EXPECT_EQ(log, (std::vector<std::string>{"oneshot", "next"}));

    state.setAnimation("loop", true, [this] { state.clearTrack(); });
    sk.update(1.5f);
    EXPECT_EQ(state.getCurrentAnimation(), nullptr);
    sk.pose(); // an empty track poses the setup pose
    EXPECT_NEAR(sk.getBones()[0].rotation, 0, kTol);
}

TEST_F(SkeletonState, TimeScaleStretchesTime) {
    state.setTimeScale(0.5f);
    state.setAnimation("oneshot", false, note("oneshot"));
    sk.update(0.8f);
    EXPECT_NEAR(state.getTrackTime(), 0.4f, kTol);
    EXPECT_TRUE(log.empty());
    sk.update(0.2f);
    EXPECT_EQ(log.size(), 1u);
}

} // namespace
