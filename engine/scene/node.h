// Node: the element of the scene graph. A node has a transform relative to its
// parent, an ordered set of children it owns, and may carry scheduled callbacks,
// running actions and input listeners, which only work while the node is
// running (entered into a running scene, not frozen by onExit, not paused).
//
// Lifetime: nodes are reference counted (eng::Ref). A parent holds its
// children. The scheduler, the action runner, the input dispatcher and the draw
// walk (visit) each hold the node for the length of any callback they make on
// it, so a callback may remove its own node (or the node's parent) safely.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/affine.h"
#include "engine/scene/geometry.h"
#include "engine/scene/ref.h"

namespace eng {

class Renderer; // supplied by the render module; never defined in engine/scene
class Action;
class EventListener;

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    static RefPtr<Node> create();
    // Set-up after construction; false makes create() return nullptr.
    virtual bool init() { return true; }

    // --- identity ---
    const std::string& getName() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // --- transform (design points, degrees) ---
    Vec2 getPosition() const { return position_; }
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { position_.x = x; }
    void setPositionY(float y) { position_.y = y; }
    // Normalised 0..1 of the content size; the point that sits at getPosition().
    Vec2 getAnchorPoint() const { return anchor_; }
    void setAnchorPoint(Vec2 a) { anchor_ = a; }
    // Virtual so that a node whose size follows its content (a label) can bring it up
    // to date when asked, rather than whenever the content changes.
    virtual Size getContentSize() const { return contentSize_; }
    virtual void setContentSize(Size s) { contentSize_ = s; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    float getScale() const { return scaleX_; } // meaningful when X and Y agree
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    // Clockwise-positive degrees. setRotation sets both skews; a Y skew of 180
    // with X skew 0 mirrors the node horizontally (how fighters face left).
    float getRotation() const { return skewX_; } // meaningful when both skews agree
    void setRotation(float degrees) { skewX_ = skewY_ = degrees; }
    float getRotationSkewX() const { return skewX_; }
    float getRotationSkewY() const { return skewY_; }
    void setRotationSkewX(float degrees) { skewX_ = degrees; }
    void setRotationSkewY(float degrees) { skewY_ = degrees; }

    Affine getNodeToParentTransform() const;
    Affine getParentToNodeTransform() const { return getNodeToParentTransform().invert(); }
    // Up to the root of this node's tree (the scene when it is in one).
    Affine getNodeToWorldTransform() const;
    Affine getWorldToNodeTransform() const { return getNodeToWorldTransform().invert(); }
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // The content rectangle (0,0,contentSize) in the parent's space (axis-aligned).
    Rect getBoundingBox() const;
    // True when the world point falls inside this node's content rectangle.
    bool containsWorldPoint(Vec2 worldPoint) const;

    // --- look ---
    bool isVisible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    // True when this node and all its ancestors are visible.
    bool isVisibleInTree() const;
    Color3B getColor() const { return color_; }
    virtual void setColor(Color3B c) { color_ = c; }
    // 0..255; cascades to children as a multiplier when drawn.
    std::uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(std::uint8_t o) { opacity_ = o; }

    // --- children ---
    // z: local z-order; ties are broken by order of arrival (later in front).
    // Adding a child that already has a parent is a programming error (ignored).
    void addChild(const RefPtr<Node>& child);
    void addChild(const RefPtr<Node>& child, int z);
    void addChild(const RefPtr<Node>& child, int z, std::string name);
    // cleanup: also cancel the subtree's timers, actions and input listeners.
    void removeChild(Node* child, bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    Node* getChildByName(std::string_view name) const; // first match among direct children
    Node* getChildByTag(int tag) const;
    // Children in draw order: by z, then arrival.
    const std::vector<RefPtr<Node>>& getChildren() const;
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    int getLocalZOrder() const { return localZ_; }
    // Changing z while parented also moves the node in front of its new z peers.
    void setLocalZOrder(int z);
    std::uint64_t getOrderOfArrival() const { return arrival_; }

    // --- life cycle ---
    // Entered into a running scene and not frozen by onExit.
    bool isRunning() const { return running_; }
    // Recursive. Called when the node joins / leaves a running scene; owners may
    // also call them on a node that stays in the tree to freeze it (onExit: still
    // drawn, but timers, actions and listeners of the subtree stop) and to thaw it
    // (onEnter). Overrides must call the base version.
    virtual void onEnter();
    virtual void onExit();
    // Freezing by an owner that keeps the node in the tree (a screen under a popup):
    // freeze() exits it if it runs, and a frozen node stays exited when its parent
    // enters (the scene starting, say) or when it is added to a running parent.
    // thaw() clears the mark and enters it if its parent runs. A node is thawed
    // when created.
    void freeze();
    void thaw();
    bool isFrozen() const { return frozen_; }
    // Stops this subtree's actions, timers and listeners (removal with cleanup).
    virtual void cleanup();
    // Pause just this node (not its children); timers and actions keep their state.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    // Running and not paused: callbacks, actions and listeners are live.
    bool isActive() const { return running_ && !paused_; }

    // --- scheduling (see scheduler.h for the rules) ---
    using Callback = std::function<void(float dt)>;
    // interval 0 = every frame; times = total fires (-1 = forever); delay before the first.
    void schedule(std::string key, Callback fn, float interval = 0.f, int times = -1, float delay = 0.f);
    void scheduleOnce(std::string key, float delay, Callback fn);
    void unschedule(std::string_view key);
    void unscheduleAll();
    bool isScheduled(std::string_view key) const;
    // Calls the virtual update(dt) every frame (key kUpdateKey).
    static constexpr const char* kUpdateKey = "eng.update";
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float /*dt*/) {}

    // --- actions (see action.h) ---
    // Returns the action (nullptr if it is null or already running somewhere).
    Action* runAction(const RefPtr<Action>& action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- input listeners (see input.h); the node owns them ---
    void addEventListener(const RefPtr<EventListener>& listener);
    void removeEventListener(EventListener* listener);
    void removeAllEventListeners();
    const std::vector<RefPtr<EventListener>>& getEventListeners() const { return listeners_; }

    // --- drawing ---
    // Draws this node only. worldOpacity is 0..1 with ancestors' opacity applied.
    virtual void draw(Renderer& renderer, const Affine& worldTransform, float worldOpacity);
    // Skips invisible nodes and nodes faded to opacity 0 (with their subtrees); runs
    // beforeVisitChildren, children with z < 0, draw, the other children,
    // afterVisitChildren. The children present when it starts are held until it ends,
    // so a draw may edit the tree; children removed meanwhile are not drawn, children
    // added wait for the next visit. The caller holds the node it visits.
    void visit(Renderer& renderer, const Affine& parentWorld, float parentOpacity);
    // Bracket everything this node draws (itself and its subtree), e.g. a clip rectangle.
    virtual void beforeVisitChildren(Renderer& renderer, const Affine& worldTransform);
    virtual void afterVisitChildren(Renderer& renderer, const Affine& worldTransform);

protected:
    Node() = default;
    ~Node() override;
    template <class T, class... Args>
    friend RefPtr<T> create(Args&&... args);

private:
    static bool isFadedOut(float worldOpacity);
    void sortChildren() const;
    void insertChild(const RefPtr<Node>& child, int z);
    void detachChild(std::size_t index, bool cleanup);

    std::string name_;
    int tag_ = kInvalidTag;
    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1.f, scaleY_ = 1.f;
    float skewX_ = 0.f, skewY_ = 0.f;
    bool visible_ = true;
    bool running_ = false;
    bool paused_ = false;
    bool frozen_ = false;
    std::uint8_t opacity_ = 255;
    Color3B color_;
    int localZ_ = 0;
    std::uint64_t arrival_ = 0;
    Node* parent_ = nullptr;
    mutable std::vector<RefPtr<Node>> children_;
    mutable bool childrenDirty_ = false;
    std::vector<RefPtr<EventListener>> listeners_;
};

} // namespace eng
