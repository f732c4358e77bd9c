#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/affine.h"
#include "engine/scene/node.h"
#include "scene_test_fixture.h"

using eng::Affine;
using eng::Node;
using eng::Rect;
using eng::Size;
using eng::Vec2;

namespace {

constexpr float kTol = 1e-4f;

void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, kTol);
    EXPECT_NEAR(actual.y, expected.y, kTol);
}

} // namespace

TEST(SceneGeometry, RectOperations) {
    const Rect r(10, 20, 100, 50);
    EXPECT_TRUE(r.containsPoint({10, 20}));
    EXPECT_TRUE(r.containsPoint({110, 70}));
    EXPECT_FALSE(r.containsPoint({110.5f, 70}));
    EXPECT_TRUE(r.intersectsRect(Rect(110, 70, 5, 5))); // touching corners
    EXPECT_FALSE(r.intersectsRect(Rect(111, 20, 5, 5)));
    EXPECT_EQ(r.merge(Rect(-10, 0, 5, 5)), Rect(-10, 0, 120, 70));
}

TEST(SceneGeometry, AffineComposeAndInvert) {
    Affine rot{0.f, -1.f, 1.f, 0.f, 5.f, 7.f}; // a quarter turn clockwise, then a shift
    const Affine scale{2.f, 0.f, 0.f, 3.f, -1.f, 4.f};
    const Vec2 p{3.f, -2.f};
    expectNear((rot * scale).applyToPoint(p), rot.applyToPoint(scale.applyToPoint(p)));
    expectNear((rot * scale).invert().applyToPoint((rot * scale).applyToPoint(p)), p);
    // Axis-aligned bounds of a rotated rectangle.
    const Rect b = rot.applyToRect(Rect(0, 0, 10, 4));
    EXPECT_NEAR(b.origin.x, 5.f, kTol);
    EXPECT_NEAR(b.origin.y, -3.f, kTol);
    EXPECT_NEAR(b.size.width, 4.f, kTol);
    EXPECT_NEAR(b.size.height, 10.f, kTol);
    // A zero scale cannot be inverted and falls back to identity.
    EXPECT_EQ((Affine{0.f, 0.f, 0.f, 0.f, 1.f, 1.f}).invert(), Affine::identity());
}

TEST(SceneNode, NodeToParentTransform) {
    struct Case {
        const char* what;
        Vec2 position, anchor;
        Size content;
        float scaleX, scaleY, skewX, skewY;
        Vec2 local, expectedParent;
    };
    const Case cases[] = {
        {"translation", {100, 50}, {0, 0}, {10, 10}, 1, 1, 0, 0, {1, 2}, {101, 52}},
        {"anchor lands on position", {100, 50}, {0.5f, 0.5f}, {40, 20}, 1, 1, 0, 0, {20, 10}, {100, 50}},
        {"anchor corner", {100, 50}, {0.5f, 0.5f}, {40, 20}, 1, 1, 0, 0, {0, 0}, {80, 40}},
        {"scale about anchor", {100, 50}, {0.5f, 0.5f}, {40, 20}, 2, 3, 0, 0, {0, 0}, {60, 20}},
        {"rotation is clockwise", {0, 0}, {0, 0}, {0, 0}, 1, 1, 90, 90, {1, 0}, {0, -1}},
        {"rotation 90 of up", {0, 0}, {0, 0}, {0, 0}, 1, 1, 90, 90, {0, 1}, {1, 0}},
        {"skew Y 180 mirrors", {100, 0}, {0.5f, 0}, {40, 20}, 1, 1, 0, 180, {40, 5}, {80, 5}},
        {"mirror keeps up", {100, 0}, {0.5f, 0}, {40, 20}, 1, 1, 0, 180, {20, 10}, {100, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto n = Node::create();
        n->setPosition(c.position);
        n->setAnchorPoint(c.anchor);
        n->setContentSize(c.content);
        n->setScaleX(c.scaleX);
        n->setScaleY(c.scaleY);
        n->setRotationSkewX(c.skewX);
        n->setRotationSkewY(c.skewY);
        expectNear(n->getNodeToParentTransform().applyToPoint(c.local), c.expectedParent);
    }
}

TEST(SceneNode, SkewYMirrorNegatesA) {
    auto n = Node::create();
    n->setScale(1.5f);
    n->setRotationSkewY(180);
    const Affine t = n->getNodeToParentTransform();
    EXPECT_NEAR(t.a, -1.5f, kTol);
    EXPECT_NEAR(t.d, 1.5f, kTol);
    EXPECT_NEAR(t.b, 0.f, kTol);
    EXPECT_NEAR(t.c, 0.f, kTol);
}

TEST(SceneNode, WorldTransformThroughParents) {
    auto root = Node::create();
    auto parent = Node::create();
    auto child = Node::create();
    root->addChild(parent);
    parent->addChild(child);
    parent->setPosition(100, 100);
    parent->setScale(2.f);
    parent->setRotation(90); // clockwise: local +x becomes world -y
    child->setPosition(10, 0);
    child->setContentSize({4, 4});

    const Vec2 origin = child->convertToWorldSpace({0, 0});
    expectNear(origin, {100, 80});
    expectNear(child->convertToNodeSpace(origin), {0, 0});
    EXPECT_TRUE(child->containsWorldPoint(child->convertToWorldSpace({2, 2})));
    EXPECT_FALSE(child->containsWorldPoint(child->convertToWorldSpace({5, 2})));

    // Bounding box in the parent's space.
    child->setScale(3.f);
    const Rect box = child->getBoundingBox();
    EXPECT_NEAR(box.origin.x, 10.f, kTol);
    EXPECT_NEAR(box.size.width, 12.f, kTol);
}

TEST(SceneNode, ChildrenSortByZThenArrival) {
    auto parent = Node::create();
    auto a = Node::create(), b = Node::create(), c = Node::create(), d = Node::create();
    parent->addChild(a, 1, "a");
    parent->addChild(b, -1, "b");
    parent->addChild(c, 1, "c");
    parent->addChild(d, 0, "d");
    auto names = [&] {
        std::string s;
        for (const auto& ch : parent->getChildren()) s += ch->getName();
        return s;
    };
    EXPECT_EQ(names(), "bdac");
    // Re-setting z puts a in front of its z peers.
    a->setLocalZOrder(1);
    EXPECT_EQ(names(), "bdca");
    EXPECT_EQ(parent->getChildByName("c"), c.get());
    c->setTag(7);
    EXPECT_EQ(parent->getChildByTag(7), c.get());
    EXPECT_EQ(parent->getChildByName("zz"), nullptr);
}

TEST(SceneNode, ParentOwnsChildren) {
    auto parent = Node::create();
    Node* raw = nullptr;
    {
        auto child = Node::create();
        raw = child.get();
        parent->addChild(child);
    }
    EXPECT_EQ(raw->getReferenceCount(), 1);
    EXPECT_EQ(raw->getParent(), parent.get());
    // Keeping a handle survives removal.
    eng::RefPtr<Node> held(raw);
    parent->removeChild(raw);
    EXPECT_EQ(held->getParent(), nullptr);
    EXPECT_EQ(held->getReferenceCount(), 1);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

namespace {
// Records what visit() does, without a real renderer.
struct DrawLog {
    std::string order;
    std::vector<float> opacity;
};

class LoggingNode : public Node {
public:
    DrawLog* log = nullptr;
    void draw(eng::Renderer&, const Affine&, float worldOpacity) override {
        log->order += getName();
        log->opacity.push_back(worldOpacity);
    }
    void beforeVisitChildren(eng::Renderer&, const Affine&) override { log->order += "["; }
    void afterVisitChildren(eng::Renderer&, const Affine&) override { log->order += "]"; }
};

eng::RefPtr<LoggingNode> logging(DrawLog& log, const char* name) {
    auto n = eng::create<LoggingNode>();
    n->log = &log;
    n->setName(name);
    return n;
}
} // namespace

TEST(SceneNode, VisitOrderVisibilityAndOpacity) {
    DrawLog log;
    auto root = logging(log, "R");
    auto back = logging(log, "b");
    auto front = logging(log, "f");
    auto hidden = logging(log, "h");
    auto grandchild = logging(log, "g");
    root->addChild(front, 2);
    root->addChild(back, -1);
    root->addChild(hidden, 1);
    hidden->addChild(grandchild);
    hidden->setVisible(false);
    root->setOpacity(128);
    front->setOpacity(128);

    // Renderer is never defined here; the hooks only receive the reference.
    root->visit(*reinterpret_cast<eng::Renderer*>(&log), Affine::identity(), 1.f);
    EXPECT_EQ(log.order, "[[b]R[f]]");
    ASSERT_EQ(log.opacity.size(), 3u);
    EXPECT_NEAR(log.opacity[1], 128.f / 255.f, 1e-5f);
    EXPECT_NEAR(log.opacity[2], (128.f / 255.f) * (128.f / 255.f), 1e-5f);
}

TEST_F(SceneTest, EnterExitIsRecursiveAndFreezesWithoutRemoving) {
    auto layer = addNode();
    auto child = addNode(layer.get());
    EXPECT_TRUE(layer->isRunning());
    EXPECT_TRUE(child->isRunning());

    layer->onExit(); // a popup freezes the layer below
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(layer->getParent(), scene.get());
    auto late = addNode(layer.get()); // added while frozen: stays frozen
    EXPECT_FALSE(late->isRunning());

    layer->onEnter();
    EXPECT_TRUE(child->isRunning());
    EXPECT_TRUE(late->isRunning());

    layer->removeFromParent();
    EXPECT_FALSE(layer->isRunning());
    EXPECT_FALSE(child->isRunning());
}

TEST_F(SceneTest, FrozenNodeStaysExitedWhenItsParentEntersUntilThawed) {
    auto layer = addNode();
    auto below = addNode(layer.get());
    auto child = addNode(below.get());
    below->freeze();
    EXPECT_FALSE(child->isRunning());

    layer->onExit();
    layer->onEnter(); // the scene starting again, say
    EXPECT_TRUE(layer->isRunning());
    EXPECT_FALSE(below->isRunning()) << "the owner's freeze outlasts its parent's enter";

    auto fresh = eng::Node::create();
    fresh->freeze();
    layer->addChild(fresh);
    EXPECT_FALSE(fresh->isRunning()) << "frozen before it was added";

    below->thaw();
    EXPECT_TRUE(below->isRunning());
    EXPECT_TRUE(child->isRunning());
    layer->onExit();
    fresh->thaw();
    EXPECT_FALSE(fresh->isRunning()) << "thawed under a parent that does not run";
    layer->onEnter();
    EXPECT_TRUE(fresh->isRunning());
}
