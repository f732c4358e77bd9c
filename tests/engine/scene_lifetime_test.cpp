// A node may remove itself and its parent from inside its own callbacks; the
// engine keeps it alive until the callback returns. Run under ASan.
#include <gtest/gtest.h>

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
