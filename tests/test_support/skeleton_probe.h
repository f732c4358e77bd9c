// Small reads of a skeleton node's playback for the fighter tests.
#pragma once

#include <string>

#include "engine/skeleton/animation.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_node.h"

namespace test_support {

// Name of the animation on track 0, "" when none plays (or no node).
inline std::string currentAnimation(const eng::SkeletonNode* node) {
    if (!node) return "";
    const eng::Animation* a = node->getSkeleton().getAnimationState().getCurrentAnimation();
    return a ? a->name : "";
}

// Seconds since the current entry of track 0 started.
inline float trackTime(const eng::SkeletonNode* node) {
    return node ? node->getSkeleton().getAnimationState().getTrackTime() : 0.0f;
}

} // namespace test_support
