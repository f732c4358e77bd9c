// Background and foreground: the application's handlers hear each change once, and
// without handlers the director stops and restarts the loop by itself.
#include <gtest/gtest.h>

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
