// State<T>: one behaviour of a fighter. States are shared singletons and keep no
// per-fighter data; everything that changes lives on the fighter (T).
#pragma once

#include "fighters/message.h"

template <class T>
class State {
public:
    virtual ~State() = default;
    virtual void enter(T* owner) = 0;
    virtual void execute(T* owner, float dt) = 0; // dt: seconds since the last frame
    virtual void exit(T* owner) = 0;
    // Returns true when handled.
    virtual bool onMessage(T* owner, const Message& msg) = 0;
};
