// Transition: an animation that a screen-stack operation may play before or after
// its change. The game itself passes none; every stack operation also works without.
#pragma once

#include <functional>

class BaseLayer;

class Transition {
public:
    virtual ~Transition() = default;
    // Animates layer, then calls onDone exactly once on the main thread (onDone may be
    // empty). The layer is kept alive until onDone has run.
    virtual void play(BaseLayer* layer, std::function<void()> onDone) = 0;
};
