// Background and foreground: the application's handlers hear each change once,
// without handlers the director stops and restarts the loop by itself, and held
// input is given up when focus goes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/scene/input.h"
#include "scene_test_fixture.h"

using eng::InputEvent;

TEST_F(SceneTest, BackgroundHandlersHearEachChangeOnce) {
    int background = 0, foreground = 0;
    director().setOnEnterBackground([&] { ++background; director().stopAnimation(); });
    director().setOnEnterForeground([&] { ++foreground; director().startAnimation(); });

    backend.pushEvent(InputEvent::focusGained()); // already in front: nothing to do
    frames(1);
    EXPECT_EQ(foreground, 0);
    backend.pushEvent(InputEvent::focusLost());
    backend.pushEvent(InputEvent::focusLost());
    frames(1);
    EXPECT_EQ(background, 1);
    EXPECT_TRUE(director().isInBackground());
    EXPECT_FALSE(director().isAnimating());
    backend.pushEvent(InputEvent::focusGained());
    backend.pushEvent(InputEvent::focusGained());
    frames(1);
    EXPECT_EQ(foreground, 1);
    EXPECT_TRUE(director().isAnimating());

    // A handler may choose to keep the loop running; the director does not overrule it.
    director().setOnEnterBackground([&] { ++background; });
    backend.pushEvent(InputEvent::focusLost());
    frames(1);
    EXPECT_EQ(background, 2);
    EXPECT_TRUE(director().isAnimating());
}

TEST_F(SceneTest, WithoutHandlersTheLoopStopsAndRestartsItselfAndResetForgetsHandlers) {
    int calls = 0;
    director().setOnEnterBackground([&] { ++calls; });
    director().reset();
    director().setBackend(&backend);
    director().runWithScene(scene);
    backend.pushEvent(InputEvent::focusLost());
    frames(1);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(director().isAnimating());
    backend.pushEvent(InputEvent::focusGained());
    frames(1);
    EXPECT_TRUE(director().isAnimating());
}

// Losing focus gives up every held key and touch: each listener that heard the press
// or claimed the touch hears a cancel, and no release acts afterwards, whichever
// order the platform reports the release and the loss in.
TEST_F(SceneTest, FocusLossCancelsHeldKeysAndTouchesAndNoReleaseActsLater) {
    enum When { ReleaseJustBeforeLoss, ReleaseWhileAway, ReleaseAfterReturn };
    struct Case {
        const char* name;
        When when;
        bool keepsRunning; // a background handler that leaves the loop running
    };
    const Case cases[] = {
        {"release just before the loss", ReleaseJustBeforeLoss, false},
        {"release while away", ReleaseWhileAway, false},
        {"release after return", ReleaseAfterReturn, false},
        {"release while away, loop kept running", ReleaseWhileAway, true},
        {"release after return, loop kept running", ReleaseAfterReturn, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        director().setOnEnterBackground(c.keepsRunning ? std::function<void()>([] {}) : nullptr);
        director().setOnEnterForeground(c.keepsRunning ? std::function<void()>([] {}) : nullptr);
        auto node = eng::Node::create();
        scene->addChild(node);
        std::string keys, touches;
        auto keyboard = eng::KeyboardListener::create();
        keyboard->onKeyPressed = [&](int, eng::KeyEvent&) { keys += "p"; };
        keyboard->onKeyReleased = [&](int, eng::KeyEvent&) { keys += "r"; };
        keyboard->onKeyCancelled = [&](int, eng::KeyEvent&) { keys += "c"; };
        node->addEventListener(keyboard);
        auto touch = eng::TouchListener::create();
        touch->onTouchBegan = [&](const eng::Touch&) { return touches += "b", true; };
        touch->onTouchEnded = [&](const eng::Touch&) { touches += "e"; };
        touch->onTouchCancelled = [&](const eng::Touch&) { touches += "x"; };
        node->addEventListener(touch);

        backend.pushEvent(InputEvent::key(true, eng::KeyCode::Left));
        backend.pushEvent(InputEvent::touch(eng::TouchPhase::Began, 1, {5, 5}));
        frames(1);
        auto release = [&] {
            backend.pushEvent(InputEvent::key(false, eng::KeyCode::Left));
            backend.pushEvent(InputEvent::touch(eng::TouchPhase::Ended, 1, {5, 5}));
        };
        if (c.when == ReleaseJustBeforeLoss) release(); // in the same poll, as the platform sends it
        backend.pushEvent(InputEvent::focusLost());
        frames(1);
        EXPECT_EQ(keys, "pc") << "cancelled at the loss";
        EXPECT_EQ(touches, "bx");
        if (c.when == ReleaseWhileAway) {
            release();
            frames(1);
        }
        backend.pushEvent(InputEvent::focusGained());
        frames(1);
        if (c.when == ReleaseAfterReturn) {
            release();
            frames(1);
        }
        EXPECT_EQ(keys, "pc") << "the late release does not act";
        EXPECT_EQ(touches, "bx");

        // The next press of the same key is an ordinary one.
        backend.pushEvent(InputEvent::key(true, eng::KeyCode::Left));
        backend.pushEvent(InputEvent::key(false, eng::KeyCode::Left));
        frames(1);
        EXPECT_EQ(keys, "pcpr");
        node->removeFromParent();
    }
}
