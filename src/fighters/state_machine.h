// StateMachine<T>: embedded by value in each fighter; runs its current state.
#pragma once

#include <cstdint>

#include "fighters/state.h"

template <class T>
class StateMachine {
public:
    explicit StateMachine(T* owner) : owner_(owner) {}

    // Null is ignored. Otherwise the current state (if any) becomes the previous one
    // and is exited, then next is entered. Re-entering the current state is allowed.
    void changeState(State<T>* next) {
        if (!next) return;
        if (current_) {
            previous_ = current_;
            current_->exit(owner_);
        }
        current_ = next;
        ++changes_;
        current_->enter(owner_);
    }

    void update(float dt) {
        if (current_) current_->execute(owner_, dt);
    }

    // False when there is no current state or it did not handle the message.
    bool handleMessage(const Message& msg) {
        return current_ ? current_->onMessage(owner_, msg) : false;
    }

    State<T>* getCurrentState() const { return current_; }
    State<T>* getPreviousState() const { return previous_; } // null until the second change
    bool isInState(const State<T>* s) const { return current_ == s; }
    T* getOwner() const { return owner_; }
    // Counts changeState calls that took effect; a state's entry compares it to see
    // whether its own set-up already moved the fighter on.
    std::uint64_t getChangeCount() const { return changes_; }

private:
    T* owner_;
    State<T>* current_ = nullptr;
    State<T>* previous_ = nullptr;
    std::uint64_t changes_ = 0;
};
