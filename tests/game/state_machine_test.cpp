#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "fighters/animated_state.h"
#include "fighters/message_dispatcher.h"
#include "fighters/state_machine.h"

namespace {

// A fighter stand-in whose "skeleton" completes animations when the test says so.
struct FakeFighter : MessageReceiver {
    FakeFighter() : machine(this) {}
    StateMachine<FakeFighter> machine;
    bool animating = false;
    std::set<std::string> animations{"idle", "attack"};
    std::string playing;
    std::function<void()> pendingComplete;
    std::vector<std::string> log;

    void setAnimating(bool a) { animating = a; }
    bool isAnimating() const { return animating; }
    void setAnimation(const std::string& name, bool, std::function<void()> onComplete) {
        pendingComplete = {};
        if (!animations.count(name)) {
            if (onComplete) onComplete();
            return;
        }
        playing = name;
        pendingComplete = std::move(onComplete);
    }
    void finishAnimation() {
        auto cb = std::move(pendingComplete);
        pendingComplete = {};
        if (cb) cb();
    }
    bool handleMessage(const Message& msg) override { return machine.handleMessage(msg); }
    const StateMachine<FakeFighter>& getStateMachine() const { return machine; }
};

class LoggingState : public AnimatedState<FakeFighter> {
public:
    LoggingState(const char* name, const char* anim, bool loop) : name_(name), anim_(anim), loop_(loop) {}
    const char* getAnim() const override { return anim_; }
    bool isLoop() const override { return loop_; }
    void onStart(FakeFighter* f) override { f->log.push_back(std::string(name_) + ".start"); }
    void onEnd(FakeFighter* f) override { f->log.push_back(std::string(name_) + ".end"); }
    void onUpdate(FakeFighter* f, float) override { f->log.push_back(std::string(name_) + ".update"); }
    void exit(FakeFighter* f) override {
        f->log.push_back(std::string(name_) + ".exit");
        AnimatedState::exit(f);
    }
    bool onMessage(FakeFighter*, const Message& msg) override { return msg.type == MessageType::AttackPress; }

private:
    const char* name_;
    const char* anim_;
    bool loop_;
};

LoggingState idleState("idle", "idle", true);
LoggingState attackState("attack", "attack", false);
LoggingState missingState("missing", "no_such_animation", false);

// Moves straight on to the attack from its own set-up, as a state does whose plan
// starts at once.
class HandOffState : public LoggingState {
public:
    HandOffState() : LoggingState("handoff", "idle", true) {}
    void onStart(FakeFighter* f) override {
        LoggingState::onStart(f);
        f->machine.changeState(&attackState);
    }
};
HandOffState handOffState;

} // namespace

TEST(StateMachine, RecordsPreviousStateOnlyFromTheSecondChange) {
    FakeFighter f;
    EXPECT_EQ(f.machine.getCurrentState(), nullptr);
    f.machine.changeState(&idleState);
    EXPECT_EQ(f.machine.getCurrentState(), &idleState);
    EXPECT_EQ(f.machine.getPreviousState(), nullptr);
    f.machine.changeState(&attackState);
    EXPECT_EQ(f.machine.getPreviousState(), &idleState);
}

TEST(StateMachine, NullChangeKeepsCurrentAndPrevious) {
    FakeFighter f;
    f.machine.changeState(&idleState);
    f.machine.changeState(&attackState);
    f.machine.changeState(nullptr);
    EXPECT_EQ(f.machine.getCurrentState(), &attackState);
    EXPECT_EQ(f.machine.getPreviousState(), &idleState);
}

TEST(StateMachine, ReenteringTheCurrentStateRunsExitThenEnter) {
    FakeFighter f;
    f.machine.changeState(&idleState);
    f.log.clear();
    f.machine.changeState(&idleState);
    EXPECT_EQ(f.log, (std::vector<std::string>{"idle.exit", "idle.start"}));
    EXPECT_EQ(f.machine.getPreviousState(), &idleState);
}

TEST(AnimatedState, OneShotEndsOnTheFrameAfterItsAnimationCompletes) {
    FakeFighter f;
    f.machine.changeState(&attackState);
    EXPECT_TRUE(f.animating);
    f.machine.update(0.016f);
    f.finishAnimation();
    EXPECT_FALSE(f.animating);
    f.machine.update(0.016f);
    EXPECT_EQ(f.log, (std::vector<std::string>{"attack.start", "attack.update", "attack.end"}));
}

TEST(AnimatedState, LoopingStateNeverEndsByItself) {
    FakeFighter f;
    f.machine.changeState(&idleState);
    EXPECT_FALSE(f.pendingComplete) << "a looping state registers no completion";
    for (int i = 0; i < 3; ++i) f.machine.update(0.016f);
    EXPECT_EQ(f.log.back(), "idle.update");
}

TEST(AnimatedState, MissingAnimationEndsTheStateOnTheVeryNextFrame) {
    FakeFighter f;
    f.machine.changeState(&missingState);
    EXPECT_FALSE(f.animating);
    f.machine.update(0.016f);
    EXPECT_EQ(f.log, (std::vector<std::string>{"missing.start", "missing.end"}));
}

TEST(AnimatedState, StateChangedInOnStartKeepsTheNewStatesAnimation) {
    FakeFighter f;
    f.machine.changeState(&handOffState);
    EXPECT_EQ(f.machine.getCurrentState(), &attackState);
    EXPECT_EQ(f.playing, "attack") << "the handing-off state must not overwrite the entry animation";
    EXPECT_TRUE(f.animating);
    ASSERT_TRUE(f.pendingComplete) << "the one-shot keeps its completion";
    f.finishAnimation();
    f.machine.update(0.016f);
    EXPECT_EQ(f.log, (std::vector<std::string>{"handoff.start", "handoff.exit", "attack.start", "attack.end"}));
}

TEST(AnimatedState, ExitClearsTheAnimatingFlag) {
    FakeFighter f;
    f.machine.changeState(&attackState);
    f.machine.changeState(&idleState);
    f.machine.changeState(&idleState);
    ASSERT_TRUE(f.animating);
    attackState.exit(&f);
    EXPECT_FALSE(f.animating);
}

TEST(MessageDispatcher, DeliversSynchronouslyAndReturnsTheAnswer) {
    FakeFighter f;
    auto& d = MessageDispatcher::getInstance();
    EXPECT_FALSE(d.discharge(&f, MessageType::AttackPress)) << "no current state";
    f.machine.changeState(&idleState);
    EXPECT_TRUE(d.discharge(&f, MessageType::AttackPress));
    EXPECT_FALSE(d.discharge(&f, MessageType::Unused4));
    EXPECT_FALSE(d.discharge(nullptr, MessageType::AttackPress));
}

TEST(MessageDispatcher, MessageNumbersAreFixed) {
    EXPECT_EQ(static_cast<int>(MessageType::JumpPress) + 1, static_cast<int>(MessageType::Skill01));
    EXPECT_EQ(6 + 4, static_cast<int>(MessageType::Skill04));
    EXPECT_EQ(11, static_cast<int>(MessageType::TargetHit));
}
