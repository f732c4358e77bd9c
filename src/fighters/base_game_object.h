// BaseGameObject: everything in the fight world that a skeleton draws (fighters and
// dropped items). Owns its skeletal-animation node and keeps the body box, drawn by the
// artists in the skeleton slot "body_box", up to date.
//
// Frame order: the object's skeletons do not advance by themselves on the scheduler;
// the object's own update advances them first (advanceSkeletons), so the boxes, hit
// tests and completion callbacks of a frame always see that frame's pose.
// Main thread only.
#pragma once

#include <vector>

#include "data/skeleton_type.h"
#include "engine/scene/geometry.h"
#include "engine/scene/node.h"

namespace eng {
class SkeletonNode;
struct Slot;
} // namespace eng

class BaseGameObject : public eng::Node {
public:
    static constexpr const char* kBodySlot = "body_box";

    // The catalog entry (SkeletonManager) the object's skeleton is made from.
    virtual SkeletonType getSkeletonType() const = 0;

    // The main skeleton; null only before set-up succeeded.
    eng::SkeletonNode* getSkeleton() const { return skeleton_; }
    // The body box in the object's own coordinates (empty: width 0).
    const eng::Rect& getBodyRect() const { return bodyRect_; }
    // The body box in the parent's coordinates (the fight world for fighters and items).
    eng::Rect getBodyBox() const;

    // Entering a running scene would put our skeletons on the scheduler; they are
    // taken off again so that only update() advances them.
    void onEnter() override;

protected:
    BaseGameObject();
    ~BaseGameObject() override;

    // First step of every object's set-up: makes the main skeleton from
    // getSkeletonType(), adds it as a child and finds "body_box". False when the
    // catalog cannot make the skeleton (SkeletonManager has already warned).
    bool setUpObject();
    // A further skeleton (an effect) owned as a child at z and advanced with the main
    // one; null when the catalog cannot make it.
    eng::SkeletonNode* addOwnedSkeleton(SkeletonType type, int z = 0);
    // Advances every owned skeleton by dt seconds, the main one first.
    void advanceSkeletons(float dt);
    // Body rectangle from the body slot.
    void updateBodyBox();
    // The slot's bounding box in the object's own coordinates. An absent slot leaves
    // rect as it was; a slot that shows no box this frame makes it empty.
    void getBoxForSlot(const eng::Slot* slot, eng::Rect& rect) const;
    const eng::Slot* findSkeletonSlot(const char* name) const;

private:
    eng::SkeletonNode* skeleton_ = nullptr; // first of skeletons_
    // Children; held here too so that removing children elsewhere never leaves us
    // advancing a destroyed node.
    std::vector<eng::RefPtr<eng::SkeletonNode>> skeletons_;
    const eng::Slot* bodySlot_ = nullptr;
    eng::Rect bodyRect_;
};
