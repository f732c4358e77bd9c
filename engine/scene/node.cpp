#include "engine/scene/node.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <deque>
#include <numbers>
#include <vector>

#include "engine/scene/action.h"
#include "engine/scene/director.h"
#include "engine/scene/input.h"

namespace eng {

namespace {

std::uint64_t nextArrival() {
    static std::uint64_t counter = 0;
    return ++counter;
}

Scheduler& scheduler() { return Director::getInstance().getScheduler(); }
ActionManager& actionManager() { return scheduler().getActionManager(); }

constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.f;

// The children a visit holds, one list per depth of the walk. The lists are emptied
// when their visit ends but keep their room, so a frame like the last one draws without
// allocating; a deque, because a deeper visit may add a depth while shallower ones
// still walk theirs. (Copying each node's children into a fresh vector cost one
// allocation per parent per frame.)
struct HeldChildren {
    std::deque<std::vector<RefPtr<Node>>> byDepth;
    std::size_t depth = 0;
};

HeldChildren& heldChildren() {
    thread_local HeldChildren held;
    return held;
}

} // namespace

RefPtr<Node> Node::create() { return eng::create<Node>(); }

Node::~Node() {
    // Only non-virtual bookkeeping here: derived parts are already gone.
    for (auto& child : children_) child->parent_ = nullptr;
    for (auto& listener : listeners_) listener->owner_ = nullptr;
    scheduler().unscheduleAll(this);
    actionManager().forgetTarget(this);
}

// --- transform ---

Affine Node::getNodeToParentTransform() const {
    Affine t;
    if (skewX_ == 0.f && skewY_ == 0.f) {
        t.a = scaleX_;
        t.d = scaleY_;
    } else {
        // Clockwise-positive degrees with Y up: negate to get the maths angle.
        const double rx = -static_cast<double>(skewX_) * kDegreesToRadians;
        const double ry = -static_cast<double>(skewY_) * kDegreesToRadians;
        t.a = static_cast<float>(std::cos(ry)) * scaleX_;
        t.b = static_cast<float>(std::sin(ry)) * scaleX_;
        t.c = static_cast<float>(-std::sin(rx)) * scaleY_;
        t.d = static_cast<float>(std::cos(rx)) * scaleY_;
    }
    const Size size = getContentSize();
    const float ax = anchor_.x * size.width;
    const float ay = anchor_.y * size.height;
    t.tx = position_.x - (t.a * ax + t.c * ay);
    t.ty = position_.y - (t.b * ax + t.d * ay);
    return t;
}

Affine Node::getNodeToWorldTransform() const {
    Affine t = getNodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return getWorldToNodeTransform().applyToPoint(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return getNodeToWorldTransform().applyToPoint(nodePoint);
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect({0.f, 0.f}, getContentSize()));
}

bool Node::containsWorldPoint(Vec2 worldPoint) const {
    const Affine toWorld = getNodeToWorldTransform();
    if (!toWorld.isInvertible()) return false;
    return Rect({0.f, 0.f}, getContentSize()).containsPoint(toWorld.invert().applyToPoint(worldPoint));
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->visible_) return false;
    }
    return true;
}

// --- children ---

void Node::addChild(const RefPtr<Node>& child) { addChild(child, child ? child->localZ_ : 0); }

void Node::addChild(const RefPtr<Node>& child, int z) {
    if (!child) return;
    assert(!child->parent_ && child.get() != this && "node already has a parent");
    if (child->parent_ || child.get() == this) return;
    insertChild(child, z);
}

void Node::addChild(const RefPtr<Node>& child, int z, std::string name) {
    if (!child) return;
    child->setName(std::move(name));
    addChild(child, z);
}

void Node::insertChild(const RefPtr<Node>& child, int z) {
    children_.push_back(child);
    childrenDirty_ = true;
    child->parent_ = this;
    child->localZ_ = z;
    child->arrival_ = nextArrival();
    if (running_ && !child->frozen_) child->onEnter();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    const auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(static_cast<std::size_t>(it - children_.begin()), cleanup);
}

void Node::detachChild(std::size_t index, bool cleanup) {
    // The child may be the caller's own node; keep it alive until we are done.
    RefPtr<Node> child = children_[index];
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    // onExit/cleanup overrides may have rearranged the children; look again.
    const auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        (*it)->parent_ = nullptr;
        children_.erase(it);
    }
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    // Taken out first, so children added by exit handlers are kept.
    std::vector<RefPtr<Node>> old;
    old.swap(children_);
    for (auto& child : old) {
        if (child->running_) child->onExit();
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
    }
}

Node* Node::getChildByName(std::string_view name) const {
    for (const auto& child : children_) {
        if (child->name_ == name) return child.get();
    }
    return nullptr;
}

Node* Node::getChildByTag(int tag) const {
    for (const auto& child : children_) {
        if (child->tag_ == tag) return child.get();
    }
    return nullptr;
}

const std::vector<RefPtr<Node>>& Node::getChildren() const {
    sortChildren();
    return children_;
}

void Node::sortChildren() const {
    if (!childrenDirty_) return;
    std::sort(children_.begin(), children_.end(), [](const RefPtr<Node>& l, const RefPtr<Node>& r) {
        if (l->localZ_ != r->localZ_) return l->localZ_ < r->localZ_;
        return l->arrival_ < r->arrival_;
    });
    childrenDirty_ = false;
}

void Node::setLocalZOrder(int z) {
    localZ_ = z;
    if (parent_) {
        arrival_ = nextArrival();
        parent_->childrenDirty_ = true;
    }
}

// --- life cycle ---

void Node::onEnter() {
    running_ = true;
    // Copy: enter handlers may add or remove siblings.
    const std::vector<RefPtr<Node>> kids = children_;
    for (const auto& child : kids) {
        if (child->parent_ == this && !child->running_ && !child->frozen_) child->onEnter();
    }
}

void Node::onExit() {
    running_ = false;
    const std::vector<RefPtr<Node>> kids = children_;
    for (const auto& child : kids) {
        // A child frozen earlier is not told twice.
        if (child->parent_ == this && child->running_) child->onExit();
    }
}

void Node::freeze() {
    frozen_ = true;
    if (running_) onExit();
}

void Node::thaw() {
    frozen_ = false;
    if (parent_ && parent_->running_ && !running_) onEnter();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAll();
    removeAllEventListeners();
    const std::vector<RefPtr<Node>> kids = children_;
    for (const auto& child : kids) child->cleanup();
}

// --- scheduling ---

void Node::schedule(std::string key, Callback fn, float interval, int times, float delay) {
    scheduler().schedule(this, std::move(key), std::move(fn), interval, times, delay);
}

void Node::scheduleOnce(std::string key, float delay, Callback fn) {
    scheduler().scheduleOnce(this, std::move(key), delay, std::move(fn));
}

void Node::unschedule(std::string_view key) { scheduler().unschedule(this, key); }
void Node::unscheduleAll() { scheduler().unscheduleAll(this); }
bool Node::isScheduled(std::string_view key) const { return scheduler().isScheduled(this, key); }

void Node::scheduleUpdate() {
    schedule(kUpdateKey, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() { unschedule(kUpdateKey); }

// --- actions ---

Action* Node::runAction(const RefPtr<Action>& action) { return actionManager().addAction(action, this); }
void Node::stopAllActions() { actionManager().removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) {
    if (action && action->getTarget() == this) actionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) { actionManager().removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return actionManager().getActionByTag(tag, this); }
std::size_t Node::getNumberOfRunningActions() const { return actionManager().getNumberOfRunningActions(this); }

// --- listeners ---

void Node::addEventListener(const RefPtr<EventListener>& listener) {
    if (!listener) return;
    assert(!listener->owner_ && "listener already belongs to a node");
    if (listener->owner_) return;
    listener->owner_ = this;
    listeners_.push_back(listener);
}

void Node::removeEventListener(EventListener* listener) {
    const auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it == listeners_.end()) return;
    RefPtr<EventListener> keep = *it;
    keep->owner_ = nullptr;
    listeners_.erase(it);
}

void Node::removeAllEventListeners() {
    std::vector<RefPtr<EventListener>> old;
    old.swap(listeners_);
    for (auto& listener : old) listener->owner_ = nullptr;
}

// --- drawing ---

// Opacity cascades as a multiplier, so a node faded to nothing shows no part of its
// subtree: none of it is drawn. Input does not depend on drawing, so a clear widget
// still takes its touches.
bool Node::isFadedOut(float worldOpacity) { return worldOpacity <= 0.f; }

void Node::draw(Renderer&, const Affine&, float) {}
void Node::beforeVisitChildren(Renderer&, const Affine&) {}
void Node::afterVisitChildren(Renderer&, const Affine&) {}

void Node::visit(Renderer& renderer, const Affine& parentWorld, float parentOpacity) {
    if (!visible_) return;
    const Affine world = parentWorld * getNodeToParentTransform();
    const float opacity = parentOpacity * (static_cast<float>(opacity_) / 255.f);
    if (isFadedOut(opacity)) return;
    sortChildren();
    if (children_.empty()) {
        beforeVisitChildren(renderer, world);
        draw(renderer, world, opacity);
        afterVisitChildren(renderer, world);
        return;
    }
    // The children are held for the visit, as the scheduler holds a node for its
    // callback: a draw that removes its own node, its parent or a sibling must
    // neither free what is being drawn nor shift the walk past a sibling. (This
    // node is held by its parent's visit, the root by the caller.) Children that
    // leave meanwhile are skipped; ones that arrive are drawn from the next frame.
    HeldChildren& held = heldChildren();
    if (held.depth == held.byDepth.size()) held.byDepth.emplace_back();
    std::vector<RefPtr<Node>>& kids = held.byDepth[held.depth];
    kids.assign(children_.begin(), children_.end());
    ++held.depth;
    beforeVisitChildren(renderer, world);
    std::size_t i = 0;
    for (; i < kids.size() && kids[i]->localZ_ < 0; ++i) {
        if (kids[i]->parent_ == this) kids[i]->visit(renderer, world, opacity);
    }
    draw(renderer, world, opacity);
    for (; i < kids.size(); ++i) {
        if (kids[i]->parent_ == this) kids[i]->visit(renderer, world, opacity);
    }
    afterVisitChildren(renderer, world);
    --held.depth;
    kids.clear(); // what left the tree during the draw is freed here, as before
}

} // namespace eng
