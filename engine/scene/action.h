// Action: a change applied to a node over time (concrete kinds in actions.h).
//
// Actions are single-use in the sense that one instance runs on one node at a
// time: running an action that is already running returns nullptr and changes
// nothing. A finished or stopped action may be run again; it restarts from its
// target's state at that moment. Sequence and RepeatForever own their inner
// actions, which must not be run elsewhere at the same time.
//
// Time: actions advance with the scheduler's scaled dt and only while their node
// isActive(). step() returns the part of dt left over after the action finished,
// so a Sequence hands that surplus to its next step and ends exactly at the sum
// of its durations however long the frames are.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/scene/ref.h"

namespace eng {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;
    // Time slack under which an action counts as having reached its end (float dt sums).
    static constexpr float kTimeEpsilon = 1e-5f;

    // Binds to target and resets progress. Overrides call the base version.
    virtual void startWithTarget(Node* target);
    // Ends the action early or after it is done; releases the target. Overrides
    // call the base version.
    virtual void stop();
    // Advances by dt seconds; returns the surplus (>= 0) when the action finished
    // during this step, else 0.
    virtual float step(float dt) = 0;
    virtual bool isDone() const = 0;

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;
    Node* target_ = nullptr;

private:
    friend class ActionManager; // drops the target of a dying node without stop()

    int tag_ = kInvalidTag;
};

// An action with a known duration in seconds (>= 0).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }

protected:
    float duration_ = 0.f;
};

// Interpolates over its duration: subclasses implement update(t), t in 0..1,
// which is called with exactly 1 on the last step.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    bool isDone() const override { return done_; }
    float getElapsed() const { return elapsed_; }

protected:
    virtual void update(float t) = 0;
    void initDuration(float seconds);

private:
    float elapsed_ = 0.f;
    bool done_ = false;
};

// Finishes on its first step (duration 0), whole dt left over.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    bool isDone() const override { return done_; }

protected:
    virtual void execute() = 0;

private:
    bool done_ = false;
};

// Runs the actions of all nodes, in the order they were started. Owned by the
// scheduler, which steps it after the timers; nodes reach it through runAction.
class ActionManager {
public:
    // Returns action, or nullptr when action is null, target is null or the
    // action is already running.
    Action* addAction(const RefPtr<Action>& action, Node* target);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(const Node* target);
    void removeActionByTag(int tag, const Node* target); // the first one started
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActions(const Node* target) const;
    // Forgets a dying node's actions without calling stop() on them.
    void forgetTarget(const Node* target);
    void removeAll();

    void update(float dt);

private:
    struct Entry {
        Node* target = nullptr;
        RefPtr<Action> action;
        bool dead = false;
    };
    void kill(Entry* e, bool notify);
    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<std::unique_ptr<Entry>> added_; // started during update()
    std::unordered_map<const Node*, std::vector<Entry*>> byNode_;
    bool updating_ = false;
};

} // namespace eng
