#include <gtest/gtest.h>

#include <string>

#include "engine/scene/input.h"
#include "scene_test_fixture.h"

using namespace eng;

class SceneInputTest : public SceneTest {
protected:
    // A listener that logs its name and claims touches when `claims` is set.
    RefPtr<TouchListener> listen(Node* node, const std::string& name, bool claims, bool swallow = false) {
        auto l = TouchListener::create();
        l->swallowTouches = swallow;
        l->onTouchBegan = [this, name, claims](const Touch&) { log += name + "b "; return claims; };
        l->onTouchMoved = [this, name](const Touch& t) { log += name + "m" + std::to_string(int(t.location.x)) + " "; };
        l->onTouchEnded = [this, name](const Touch&) { log += name + "e "; };
        l->onTouchCancelled = [this, name](const Touch&) { log += name + "c "; };
        node->addEventListener(l);
        return l;
    }
    void touch(TouchPhase phase, int id, float x = 0.f) { backend.pushEvent(InputEvent::touch(phase, id, {x, 0.f})); }
    std::string run() {
        frames(1);
        std::string out;
        out.swap(log);
        return out;
    }
    std::string log;
};

TEST_F(SceneInputTest, FrontMostFirstAndClaimedTouchGoesOnlyToClaimers) {
    auto back = addNode(nullptr, 0);
    auto front = addNode(nullptr, 0);       // same z, later: in front
    auto top = addNode(nullptr, 5);
    auto deep = addNode(back.get(), 0);     // child draws over its parent
    auto under = addNode(front.get(), -1);  // negative z: behind its parent
    listen(back.get(), "back", false);
    listen(front.get(), "front", true);
    listen(top.get(), "top", false);
    listen(deep.get(), "deep", false);
    listen(under.get(), "under", true);

    touch(TouchPhase::Began, 1);
    EXPECT_EQ(run(), "topb frontb underb deepb backb ");
    touch(TouchPhase::Moved, 1, 30.f);
    touch(TouchPhase::Ended, 1);
    EXPECT_EQ(run(), "frontm30 underm30 fronte undere ");
    touch(TouchPhase::Moved, 1, 40.f); // already ended: dropped
    EXPECT_EQ(run(), "");
}

TEST_F(SceneInputTest, SwallowingStopsLowerListenersAndTouchesAreIndependent) {
    auto back = addNode();
    auto front = addNode();
    listen(back.get(), "back", true);
    auto frontListener = listen(front.get(), "front", true, /*swallow*/ true);
    touch(TouchPhase::Began, 1);
    EXPECT_EQ(run(), "frontb ");
    frontListener->setEnabled(false);
    touch(TouchPhase::Began, 2);
    touch(TouchPhase::Ended, 2);
    EXPECT_EQ(run(), "backb backe ");
    frontListener->setEnabled(true);
    touch(TouchPhase::Cancelled, 1);
    EXPECT_EQ(run(), "frontc ");
}

TEST_F(SceneInputTest, ExitedInvisibleAndRemovedNodesHearNothing) {
    auto frozen = addNode();
    auto frozenChild = addNode(frozen.get());
    auto hiddenParent = addNode();
    auto hiddenChild = addNode(hiddenParent.get());
    auto removed = addNode();
    auto live = addNode(nullptr, -1);
    listen(frozenChild.get(), "frozen", true);
    listen(hiddenChild.get(), "hidden", true);
    listen(removed.get(), "removed", true);
    listen(live.get(), "live", true);
    frozen->onExit();
    hiddenParent->setVisible(false);
    removed->removeFromParent(false);
    touch(TouchPhase::Began, 1);
    EXPECT_EQ(run(), "liveb ");
}

TEST_F(SceneInputTest, ListenerRemovedByAnEarlierOneInTheSameDispatchIsSkipped) {
    auto back = addNode();
    auto front = addNode();
    listen(back.get(), "back", true);
    auto l = TouchListener::create();
    l->onTouchBegan = [&](const Touch&) {
        log += "frontb ";
        back->removeFromParent(); // destroys back and its listener's node
        back = nullptr;
        return false;
    };
    front->addEventListener(l);
    touch(TouchPhase::Began, 1);
    EXPECT_EQ(run(), "frontb ");
}

TEST_F(SceneInputTest, ClaimerFrozenMidTouchGetsNoEnd) {
    auto layer = addNode();
    listen(layer.get(), "layer", true);
    touch(TouchPhase::Began, 1);
    run();
    layer->onExit();
    touch(TouchPhase::Ended, 1);
    EXPECT_EQ(run(), "");
    EXPECT_EQ(director().getEventDispatcher().getClaimedTouchCount(), 0u);
}

TEST_F(SceneInputTest, KeysGoFrontFirstUntilPropagationStops) {
    auto back = addNode();
    auto front = addNode();
    auto addKeys = [&](Node* n, const std::string& name, bool stop) {
        auto k = KeyboardListener::create();
        k->onKeyPressed = [&, name](int code, KeyEvent&) { log += name + "p" + std::to_string(code) + " "; };
        k->onKeyReleased = [&, name, stop](int code, KeyEvent& e) {
            log += name + "r" + std::to_string(code) + " ";
            if (stop && code == KeyCode::Back) e.stopPropagation();
        };
        n->addEventListener(k);
    };
    addKeys(back.get(), "back", false);
    addKeys(front.get(), "front", true);
    backend.pushEvent(InputEvent::key(true, KeyCode::Space));
    backend.pushEvent(InputEvent::key(false, KeyCode::Space));
    backend.pushEvent(InputEvent::key(false, KeyCode::Escape));
    EXPECT_EQ(run(), "frontp59 backp59 frontr59 backr59 frontr6 ");
}
