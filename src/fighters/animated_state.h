// AnimatedState<T>: the frame every player and enemy state is built on. Entering a
// state plays its skeletal animation on track 0; a one-shot state ends (onEnd) on the
// first frame after that animation completed.
//
// A state whose onStart already changed the fighter's state (a plan that starts at
// once, a hit that knocks it down) stops its own entry there: the state it moved to
// keeps its animation and its animating flag.
//
// T must provide:
//   void setAnimating(bool);  bool isAnimating() const;
//   void setAnimation(const std::string& name, bool loop, std::function<void()> onComplete);
//   const StateMachine<T>& getStateMachine() const;
// where setAnimation calls onComplete at once when the skeleton lacks the animation.
#pragma once

#include <functional>
#include <string>

#include "fighters/state.h"
#include "fighters/state_machine.h"

template <class T>
class AnimatedState : public State<T> {
public:
    void enter(T* owner) override {
        const auto changes = owner->getStateMachine().getChangeCount();
        onStart(owner);
        if (owner->getStateMachine().getChangeCount() != changes) return;
        owner->setAnimating(true);
        if (isLoop()) {
            owner->setAnimation(getAnim(), true, {});
        } else {
            owner->setAnimation(getAnim(), false, [owner] { owner->setAnimating(false); });
        }
    }

    void execute(T* owner, float dt) override {
        if (owner->isAnimating()) onUpdate(owner, dt);
        else onEnd(owner);
    }

    void exit(T* owner) override { owner->setAnimating(false); }

    bool onMessage(T*, const Message&) override { return false; }

    virtual const char* getAnim() const = 0; // name of the state's skeletal animation
    virtual bool isLoop() const = 0;         // whether that animation loops
    virtual void onStart(T* owner) = 0;      // once on entering, before the animation starts
    virtual void onEnd(T* owner) = 0;        // first frame after a one-shot animation completed
    virtual void onUpdate(T* owner, float dt) = 0; // every frame while the animation plays
};
