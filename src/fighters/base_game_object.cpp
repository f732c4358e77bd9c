#include "fighters/base_game_object.h"

#include <optional>

#include "data/skeleton_manager.h"
#include "engine/scene/input.h" // Node's listener handles are destroyed here
#include "engine/skeleton/skeleton_node.h"

BaseGameObject::BaseGameObject() = default;
BaseGameObject::~BaseGameObject() = default;

bool BaseGameObject::setUpObject() {
    if (skeleton_) return true;
    eng::SkeletonNode* skeleton = addOwnedSkeleton(getSkeletonType());
    if (!skeleton) return false;
    skeleton_ = skeleton;
    bodySlot_ = skeleton_->findSlot(kBodySlot);
    return true;
}

eng::SkeletonNode* BaseGameObject::addOwnedSkeleton(SkeletonType type, int z) {
    eng::RefPtr<eng::SkeletonNode> node = SkeletonManager::getInstance().newSkeleton(type);
    if (!node) return nullptr;
    addChild(node, z);
    // Added to a running object: it has just put itself on the scheduler.
    node->unscheduleUpdate();
    skeletons_.push_back(node);
    return node.get();
}

void BaseGameObject::onEnter() {
    eng::Node::onEnter();
    for (const auto& skeleton : skeletons_) skeleton->unscheduleUpdate();
}

void BaseGameObject::advanceSkeletons(float dt) {
    for (const auto& skeleton : skeletons_) skeleton->update(dt);
}

void BaseGameObject::updateBodyBox() { getBoxForSlot(bodySlot_, bodyRect_); }

void BaseGameObject::getBoxForSlot(const eng::Slot* slot, eng::Rect& rect) const {
    if (!slot || !skeleton_) return;
    // A slot that shows nothing in this frame is an empty box, so nothing can hit or
    // be hit through it.
    const std::optional<eng::Rect> box = skeleton_->getBoundingBoxRect(slot, this);
    rect = box ? *box : eng::Rect();
}

const eng::Slot* BaseGameObject::findSkeletonSlot(const char* name) const {
    return skeleton_ ? static_cast<const eng::SkeletonNode*>(skeleton_)->findSlot(name) : nullptr;
}

eng::Rect BaseGameObject::getBodyBox() const { return getNodeToParentTransform().applyToRect(bodyRect_); }
