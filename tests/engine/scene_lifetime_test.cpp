// A node may remove itself and its parent from inside its own callbacks; the
// engine keeps it alive until the callback returns. Run under ASan.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "engine/scene/actions.h"
#include "engine/scene/input.h"
#include "scene_test_fixture.h"

using eng::Node;
using eng::RefPtr;

namespace {

// Counts live instances so the test can see destruction happen.
class CountedNode : public Node {
public:
    static inline int alive = 0;
    CountedNode() { ++alive; }
    ~CountedNode() override { --alive; }
};

} // namespace

class SceneLifetimeTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        CountedNode::alive = 0;
        auto p = eng::create<CountedNode>();
        auto c = eng::create<CountedNode>();
        scene->addChild(p);
        p->addChild(c);
        p->addChild(eng::create<CountedNode>()); // a sibling that dies with the parent
        parent = p.get();
        child = c.get();
    }

    // What every callback below does: touch its own node after removing it and
    // its parent, which would be a use-after-free without the engine's hold.
    void removeSelfAndParent() {
        Node* self = child;
        self->removeFromParent();
        parent->removeFromParent();
        self->setPosition(1, 2);
        self->unscheduleAll();
        self->stopAllActions();
        ++calls;
    }

    Node* parent = nullptr;
    Node* child = nullptr;
    int calls = 0;
};

TEST_F(SceneLifetimeTest, FromOwnScheduledCallback) {
    child->scheduleOnce("die", 0.f, [this](float) { removeSelfAndParent(); });
    child->schedule("again", [this](float) { ++calls; }); // cancelled by the removal
    frames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(CountedNode::alive, 0);
}

TEST_F(SceneLifetimeTest, FromOwnTouchHandler) {
    auto listener = eng::TouchListener::create();
    listener->onTouchBegan = [this](const eng::Touch&) {
        removeSelfAndParent();
        return true;
    };
    listener->onTouchEnded = [this](const eng::Touch&) { ++calls; };
    child->addEventListener(listener);
    backend.pushEvent(eng::InputEvent::touch(eng::TouchPhase::Began, 1, {5, 5}));
    backend.pushEvent(eng::InputEvent::touch(eng::TouchPhase::Ended, 1, {5, 5}));
    frames(1);
    EXPECT_EQ(calls, 1); // the removed claimer does not hear the end
    listener = nullptr;
    EXPECT_EQ(CountedNode::alive, 0);
}

TEST_F(SceneLifetimeTest, FromOwnCallFuncInsideSequence) {
    auto seq = eng::Sequence::create({eng::DelayTime::create(0.05f),
                                      eng::CallFunc::create([this] { removeSelfAndParent(); }),
                                      eng::MoveBy::create(1.f, {100, 0})});
    child->runAction(seq);
    seq = nullptr;
    frames(10);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(CountedNode::alive, 0);
}

TEST_F(SceneLifetimeTest, FromKeyHandlerReplacingTheScene) {
    auto listener = eng::KeyboardListener::create();
    listener->onKeyReleased = [this](int, eng::KeyEvent& e) {
        removeSelfAndParent();
        director().replaceScene(eng::Scene::create());
        e.stopPropagation();
    };
    child->addEventListener(listener);
    listener = nullptr;
    backend.pushEvent(eng::InputEvent::key(false, eng::KeyCode::Back));
    frames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(CountedNode::alive, 0);
    EXPECT_NE(director().getRunningScene(), scene.get());
}

namespace {
// Logs its name when drawn and runs a one-time hook from inside its own draw.
class DrawingNode : public Node {
public:
    static inline int alive = 0;
    DrawingNode() { ++alive; }
    ~DrawingNode() override { --alive; }
    void draw(eng::Renderer&, const eng::Affine&, float) override {
        *log += getName();
        // Moved out first: the hook may free this node, and itself with it.
        if (auto hook = std::move(onDraw)) hook();
    }
    std::string* log = nullptr;
    std::function<void()> onDraw;
};
} // namespace

TEST_F(SceneTest, TreeEditedFromADrawKeepsNodesAliveAndSkipsNoSibling) {
    enum Edit { Self, SelfAndParent, EarlierSibling, LaterSibling };
    struct Case {
        const char* name;
        char drawer;
        Edit edit;
        const char* drawn;
    };
    const Case cases[] = {
        {"removes itself", 'b', Self, "Pabcd"},
        {"removes itself and its parent", 'b', SelfAndParent, "Pabcd"},
        {"removes an earlier sibling", 'c', EarlierSibling, "Pabcd"},
        {"removes a later sibling", 'b', LaterSibling, "Pabc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string log;
        std::map<char, DrawingNode*> nodes;
        auto make = [&](char name) {
            auto n = eng::create<DrawingNode>();
            n->setName(std::string(1, name));
            n->log = &log;
            nodes[name] = n.get();
            return n;
        };
        auto parent = make('P');
        scene->addChild(parent);
        for (char name : std::string("abcd")) parent->addChild(make(name));
        parent = nullptr; // the scene alone holds the tree, as in the game

        Node* self = nodes[c.drawer];
        nodes[c.drawer]->onDraw = [&, self, edit = c.edit] {
            switch (edit) {
            case Self: self->removeFromParent(); break;
            case SelfAndParent:
                self->removeFromParent();
                nodes['P']->removeFromParent();
                break;
            case EarlierSibling: nodes['a']->removeFromParent(); break;
            case LaterSibling: nodes['d']->removeFromParent(); break;
            }
            self->setPosition(1, 2); // still alive for the rest of its draw
        };
        // Renderer is never defined here; the draw hooks only receive the reference.
        scene->visit(*reinterpret_cast<eng::Renderer*>(&log), eng::Affine::identity(), 1.f);
        EXPECT_EQ(log, c.drawn);
        scene->removeAllChildren();
        EXPECT_EQ(DrawingNode::alive, 0) << "removed nodes are freed once the visit is over";
    }
}

TEST_F(SceneTest, ADrawThatVisitsADeeperTreeLeavesTheOuterWalkWhole) {
    // The walk holds each depth's children in lists it keeps from frame to frame; a
    // draw that walks another, deeper tree adds depths while the outer lists are held.
    std::string log;
    auto make = [&log](char name) {
        auto n = eng::create<DrawingNode>();
        n->setName(std::string(1, name));
        n->log = &log;
        return n;
    };
    auto parent = make('P');
    scene->addChild(parent);
    std::map<char, DrawingNode*> siblings;
    for (char name : std::string("abcd")) {
        auto n = make(name);
        siblings[name] = n.get();
        parent->addChild(n);
    }
    parent = nullptr;
    RefPtr<Node> other = make('x');
    Node* deepest = other.get();
    for (char name : std::string("yzuvw")) {
        auto n = make(name);
        deepest->addChild(n);
        deepest = n.get();
    }
    static_cast<DrawingNode*>(deepest)->onDraw = [&] { siblings['c']->removeFromParent(); };
    eng::Renderer& renderer = *reinterpret_cast<eng::Renderer*>(&log); // never used by these draws
    siblings['b']->onDraw = [&] { other->visit(renderer, eng::Affine::identity(), 1.f); };
    for (int frame = 0; frame < 2; ++frame) scene->visit(renderer, eng::Affine::identity(), 1.f);
    EXPECT_EQ(log, "Pabxyzuvwd" "Pabd") << "the sibling removed from the deeper walk is skipped, the rest drawn";
    other = nullptr;
    scene->removeAllChildren();
    EXPECT_EQ(DrawingNode::alive, 0);
}
