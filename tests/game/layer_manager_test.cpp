#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "app/layer_manager.h"
#include "app/transition.h"
#include "engine/scene/input.h"
#include "engine/scene/scene.h"
#include "engine/scene_test_fixture.h"
#include "game/test_layer.h"

namespace {

using eng::RefPtr;

class LayerManagerTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        TestLayer::destroyed = 0;
        layers().setScene(scene);
    }
    void TearDown() override {
        layers().setScene(nullptr);
        SceneTest::TearDown();
    }
    static LayerManager& layers() { return LayerManager::getInstance(); }
    // Names of the stack, bottom first, e.g. "A,B".
    static std::string stackNames() {
        std::string s;
        for (BaseLayer* l : layers().getLayers()) s += (s.empty() ? "" : ",") + l->getSceneName();
        return s;
    }
    void pressBack() {
        backend.pushEvent(eng::InputEvent::key(true, eng::KeyCode::Back));
        backend.pushEvent(eng::InputEvent::key(false, eng::KeyCode::Back));
        frames(1);
    }
};

// Holds the completion until the test lets it run.
class HeldTransition : public Transition {
public:
    void play(BaseLayer* layer, std::function<void()> onDone) override {
        playedOn = layer;
        done = std::move(onDone);
    }
    void finish() {
        auto f = std::move(done);
        done = nullptr;
        if (f) f();
    }
    BaseLayer* playedOn = nullptr;
    std::function<void()> done;
};

} // namespace

TEST_F(LayerManagerTest, PushFreezesTheOldTopOnceAndIgnoresRepeats) {
    auto a = TestLayer::make("A");
    auto b = TestLayer::make("B");
    layers().pushLayer(a);
    layers().pushLayer(b);
    layers().pushLayer(b);
    layers().pushLayer(a);
    layers().pushLayer(nullptr);
    EXPECT_EQ(stackNames(), "A,B");
    EXPECT_EQ(a->exited, 1) << "the layer below is told once";
    EXPECT_FALSE(a->isRunning());
    EXPECT_TRUE(b->isRunning());
    EXPECT_EQ(layers().getTopLayer(), b.get());
    EXPECT_EQ(a->getParent(), scene.get()) << "a frozen layer stays in the scene, drawn";
}

TEST_F(LayerManagerTest, PushPushReplacePopLeavesTheFirstEnteredAndDestroysTheRest) {
    layers().pushLayer(TestLayer::make("A"));
    RefPtr<TestLayer> a(static_cast<TestLayer*>(layers().getTopLayer()));
    layers().pushLayer(TestLayer::make("B"));
    layers().replaceLayer(TestLayer::make("C"));
    EXPECT_EQ(stackNames(), "A,C");
    EXPECT_EQ(TestLayer::destroyed, 1) << "B";
    EXPECT_FALSE(a->isRunning()) << "replace leaves the layer below frozen";
    const int enteredBefore = a->entered;
    layers().popLayer();
    EXPECT_EQ(stackNames(), "A");
    EXPECT_EQ(TestLayer::destroyed, 2) << "C";
    EXPECT_TRUE(a->isRunning());
    EXPECT_EQ(a->entered, enteredBefore + 1);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(LayerManagerTest, SetLayerAndPopToLayerRemoveFromTheTopDown) {
    auto a = TestLayer::make("A");
    layers().pushLayer(a);
    layers().pushLayer(TestLayer::make("B"));
    layers().pushLayer(TestLayer::make("C"));
    layers().popToLayer(TestLayer::make("X"));
    EXPECT_EQ(stackNames(), "A,B,C") << "a layer not in the stack";
    layers().popToLayer(a);
    EXPECT_EQ(stackNames(), "A");
    EXPECT_EQ(TestLayer::destroyed, 3) << "B, C and the stray X";
    EXPECT_TRUE(a->isRunning());

    layers().pushLayer(TestLayer::make("B"));
    layers().setLayer(TestLayer::make("D"));
    EXPECT_EQ(stackNames(), "D");
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_TRUE(layers().getTopLayer()->isRunning());
}

TEST_F(LayerManagerTest, SetLayerWithALayerAlreadyInTheStackKeepsItWhole) {
    auto a = TestLayer::make("A");
    layers().pushLayer(a);
    layers().pushLayer(TestLayer::make("B", true));
    layers().setLayer(a);
    EXPECT_EQ(stackNames(), "A");
    EXPECT_TRUE(a->isRunning());
    pressBack();
    EXPECT_EQ(a->backPressed, 1) << "its key listener survived";
}

TEST_F(LayerManagerTest, PopOnAnEmptyStackAndOperationsWithoutASceneDoNothing) {
    layers().popLayer();
    EXPECT_EQ(layers().getTopLayer(), nullptr);
    layers().pushLayer(TestLayer::make("A"));
    layers().popLayer();
    EXPECT_EQ(layers().getLayerCount(), 0u) << "pop empties a one-layer stack";

    layers().setScene(nullptr);
    layers().pushLayer(TestLayer::make("A"));
    layers().setLayer(TestLayer::make("B"));
    EXPECT_EQ(layers().getLayerCount(), 0u);
}

TEST_F(LayerManagerTest, SetSceneForgetsTheStackOnlyForAnotherScene) {
    auto a = TestLayer::make("A");
    layers().pushLayer(a);
    layers().setScene(scene);
    EXPECT_EQ(stackNames(), "A") << "the same scene again";
    auto other = eng::Scene::create();
    layers().setScene(other);
    EXPECT_EQ(layers().getLayerCount(), 0u);
    EXPECT_EQ(a->getParent(), scene.get()) << "forgotten, not removed";
}

TEST_F(LayerManagerTest, GetLayerByNameGivesTheBottomMost) {
    auto game = TestLayer::make("Game");
    layers().pushLayer(game);
    layers().pushLayer(TestLayer::make("Pause", true));
    layers().pushLayer(TestLayer::make("Game"));
    EXPECT_EQ(layers().getLayerByName("Game"), game.get());
    EXPECT_EQ(layers().getLayerByName("Pause")->getSceneName(), "Pause");
    EXPECT_EQ(layers().getLayerByName("game"), nullptr);
    EXPECT_TRUE(layers().isLayerInStack(game.get()));
}

TEST_F(LayerManagerTest, OnlyTheTopLayerHearsTapsKeysAndTimers) {
    auto below = TestLayer::make("Main");
    int belowTaps = 0, belowTicks = 0;
    auto listener = eng::TouchListener::create();
    listener->onTouchBegan = [&](const eng::Touch&) { return ++belowTaps, true; };
    below->addEventListener(listener);
    below->schedule("tick", [&](float) { ++belowTicks; });
    layers().pushLayer(below);
    frames(2);
    ASSERT_EQ(belowTicks, 2);

    auto popup = TestLayer::make("Pause", true);
    int topTaps = 0;
    auto passThrough = eng::TouchListener::create();
    passThrough->onTouchBegan = [&](const eng::Touch&) { return ++topTaps, false; }; // does not claim
    popup->addEventListener(passThrough);
    layers().pushLayer(popup);

    backend.pushEvent(eng::InputEvent::touch(eng::TouchPhase::Began, 1, {640, 360}));
    backend.pushEvent(eng::InputEvent::touch(eng::TouchPhase::Ended, 1, {640, 360}));
    pressBack();
    frames(3);
    EXPECT_EQ(topTaps, 1);
    EXPECT_EQ(belowTaps, 0) << "the frozen layer hears no tap even when the top lets it pass";
    EXPECT_EQ(belowTicks, 2) << "nor its timers";
    EXPECT_EQ(popup->backPressed, 1);
    EXPECT_EQ(below->backPressed, 0);
    EXPECT_EQ(stackNames(), "Main,Pause") << "a popup without 'back' ignores the back key";

    layers().popLayer();
    frames(1);
    EXPECT_EQ(belowTicks, 3) << "resumed";
    pressBack();
    EXPECT_EQ(below->backPressed, 1);
}

TEST_F(LayerManagerTest, TransitionsDelayTheChangeUntilTheyFinish) {
    auto a = TestLayer::make("A");
    layers().pushLayer(a);
    HeldTransition t;
    auto b = TestLayer::make("B");
    layers().replaceLayer(b, &t);
    EXPECT_EQ(t.playedOn, b.get()) << "replace plays on the incoming layer";
    EXPECT_EQ(stackNames(), "A");
    t.finish();
    EXPECT_EQ(stackNames(), "B");

    layers().pushLayer(a, &t);
    EXPECT_EQ(stackNames(), "B,A") << "push changes at once";
    EXPECT_EQ(t.playedOn, a.get());
    t.finish();

    layers().popLayer(&t);
    EXPECT_EQ(t.playedOn, a.get()) << "pop plays on the outgoing layer";
    EXPECT_EQ(stackNames(), "B,A");
    t.finish();
    EXPECT_EQ(stackNames(), "B");
    EXPECT_TRUE(b->isRunning());
}

// Whatever the stack went through, and whether the scene was running yet, only the
// top layer is entered: it alone ticks, and the layers under it stay frozen.
TEST_F(LayerManagerTest, OnlyTheTopRunsAfterAnyOrderOfStackOpsAndSceneStart) {
    struct Case {
        const char* ops; // "start" runs the scene; the other words are stack operations
        const char* stack;
    };
    const Case cases[] = {
        {"set A; push B; start", "A,B"},
        {"push A; push B; push C; start", "A,B,C"},
        {"push A; push B; start; pop", "A"},
        {"set A; push B; push C; start; popTo A", "A"},
        {"push A; push B; replace C; start", "A,C"},
        {"push A; push B; replace C; start; pop", "A"},
        {"push A; push B; pop; start", "A"},
        {"set A; push B; set A; start", "A"},
        {"set A; push B; popTo A; start", "A"},
        {"set A; push B; start; push C; pop", "A,B"},
        {"start; set A; push B", "A,B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ops);
        auto fresh = eng::Scene::create();
        layers().setScene(fresh);
        std::map<std::string, RefPtr<TestLayer>> made;
        std::map<std::string, int> ticks;
        auto layer = [&](const std::string& name) {
            auto& l = made[name];
            if (!l) {
                l = TestLayer::make(name);
                l->schedule("tick", [&ticks, name](float) { ++ticks[name]; });
            }
            return l;
        };
        std::istringstream words(c.ops);
        for (std::string op; std::getline(words, op, ';');) {
            std::istringstream parts(op);
            std::string verb, name;
            parts >> verb >> name;
            if (verb == "start") {
                director().replaceScene(fresh);
                frames(1);
            } else if (verb == "set") {
                layers().setLayer(layer(name));
            } else if (verb == "push") {
                layers().pushLayer(layer(name));
            } else if (verb == "replace") {
                layers().replaceLayer(layer(name));
            } else if (verb == "pop") {
                layers().popLayer();
            } else if (verb == "popTo") {
                layers().popToLayer(layer(name));
            }
        }
        ASSERT_EQ(stackNames(), c.stack);
        const BaseLayer* top = layers().getTopLayer();
        for (BaseLayer* l : layers().getLayers())
            EXPECT_EQ(l->isRunning(), l == top) << l->getSceneName();
        auto before = ticks; // a layer that never ran has no entry yet
        frames(2);
        for (BaseLayer* l : layers().getLayers()) {
            const std::string& name = l->getSceneName();
            EXPECT_EQ(ticks[name] - before[name], l == top ? 2 : 0) << name << " ticks";
        }
        layers().setScene(nullptr);
    }
}
