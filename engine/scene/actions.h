// The concrete actions. Each create() returns the owning handle; durations are
// seconds (negative ones are taken as 0), angles degrees clockwise, distances
// design points.
#pragma once

#include <functional>
#include <vector>

#include "engine/scene/action.h"
#include "engine/scene/geometry.h"
#include "engine/scene/node.h"

namespace eng {

// Moves by delta. Stacks with other changes of the position made meanwhile.
class MoveBy : public ActionInterval {
public:
    static RefPtr<MoveBy> create(float duration, Vec2 delta);
    void startWithTarget(Node* target) override;
protected:
    void update(float t) override;
    Vec2 delta_, start_, previous_;
};

// Moves to an absolute position; lands exactly on it.
class MoveTo : public ActionInterval {
public:
    static RefPtr<MoveTo> create(float duration, Vec2 position);
    void startWithTarget(Node* target) override;
protected:
    void update(float t) override;
    Vec2 end_, start_;
};

// Scales to absolute factors; lands exactly on them.
class ScaleTo : public ActionInterval {
public:
    static RefPtr<ScaleTo> create(float duration, float scale);
    static RefPtr<ScaleTo> create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
protected:
    void update(float t) override;
    float endX_ = 1.f, endY_ = 1.f, startX_ = 1.f, startY_ = 1.f;
};

// Multiplies the current scale by the factors.
class ScaleBy : public ScaleTo {
public:
    static RefPtr<ScaleBy> create(float duration, float factor);
    static RefPtr<ScaleBy> create(float duration, float factorX, float factorY);
    void startWithTarget(Node* target) override;
private:
    float factorX_ = 1.f, factorY_ = 1.f;
};

// Adds degrees to both rotation skews.
class RotateBy : public ActionInterval {
public:
    static RefPtr<RotateBy> create(float duration, float degrees);
    void startWithTarget(Node* target) override;
protected:
    void update(float t) override;
    float delta_ = 0.f, startX_ = 0.f, startY_ = 0.f;
};

// Toggles visibility `times` times over the duration; the visibility the node
// had at the start is restored when the action ends or is stopped.
class Blink : public ActionInterval {
public:
    static RefPtr<Blink> create(float duration, int times);
    void startWithTarget(Node* target) override;
    void stop() override;
protected:
    void update(float t) override;
    int times_ = 1;
    bool originalVisible_ = true;
};

// Waits.
class DelayTime : public ActionInterval {
public:
    static RefPtr<DelayTime> create(float duration);
protected:
    void update(float) override {}
};

// Calls fn once. The node is held alive during the call.
class CallFunc : public ActionInstant {
public:
    static RefPtr<CallFunc> create(std::function<void()> fn);
protected:
    void execute() override;
    std::function<void()> fn_;
};

// Runs actions one after another; zero-length steps run on the same frame as
// the step before them. Null entries are skipped.
class Sequence : public FiniteTimeAction {
public:
    static RefPtr<Sequence> create(std::vector<RefPtr<FiniteTimeAction>> actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    float step(float dt) override;
    bool isDone() const override;
private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::size_t current_ = 0;
};

// Restarts its inner action whenever it ends, carrying the surplus time over.
// Never done; stop it or its node. An inner action of zero length runs once a frame.
class RepeatForever : public Action {
public:
    static RefPtr<RepeatForever> create(RefPtr<FiniteTimeAction> inner);
    void startWithTarget(Node* target) override;
    void stop() override;
    float step(float dt) override;
    bool isDone() const override { return false; }
private:
    RefPtr<FiniteTimeAction> inner_;
};

// Camera action: keeps `followed` (a child of the action's target, in the
// target's coordinates) at the centre of the screen by moving the target, and
// clamps so that `world` (in the target's coordinates) always covers the screen
// when it is larger than the screen, or is centred on it when it is smaller. An
// empty world rect means no clamping. The screen is the director's visible
// size, read when the action starts. Never done; holds the followed node.
class Follow : public Action {
public:
    static RefPtr<Follow> create(Node* followed, Rect world = Rect());
    // As above with an explicit screen size (design points).
    static RefPtr<Follow> create(Node* followed, Rect world, Size screen);
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    bool isDone() const override { return false; }
private:
    RefPtr<Node> followed_;
    Rect world_;
    Size screen_;
    bool explicitScreen_ = false;
};

} // namespace eng
