// FrameAnimation: shows sprite frames one after another on a Sprite, each for the same
// time, as the loading screen's running ninja does. Run it inside eng::RepeatForever
// to loop. The frames are held by the action. A target that is not a Sprite is left
// alone.
#pragma once

#include <memory>
#include <vector>

#include "engine/scene/action.h"

namespace eng {
class SpriteFrame;
}

class FrameAnimation : public eng::ActionInterval {
public:
    using Frames = std::vector<std::shared_ptr<eng::SpriteFrame>>;

    // secondsPerFrame > 0; the whole run lasts frames.size() x secondsPerFrame.
    static eng::RefPtr<FrameAnimation> create(Frames frames, float secondsPerFrame);
    void startWithTarget(eng::Node* target) override;

protected:
    FrameAnimation() = default;
    void update(float t) override;

private:
    Frames frames_;
    int shown_ = -1; // index of the frame on the sprite; -1 before the first
};
