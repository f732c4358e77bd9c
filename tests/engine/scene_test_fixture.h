// Shared fixture for the scene tests: a fresh director with a running scene,
// stepped in fixed 1/60 s frames.
#pragma once

#include <gtest/gtest.h>

#include "engine/scene/director.h"
#include "engine/scene/node.h"
#include "engine/scene/null_backend.h"
#include "engine/scene/scene.h"
#include "test_canvas.h"

class SceneTest : public ::testing::Test {
protected:
    static constexpr double kDt = 1.0 / 60.0;

    void SetUp() override {
        director().reset();
        director().setDesignResolutionSize(testcanvas::kDesign, testcanvas::kFit);
        director().setBackend(&backend);
        director().setFixedDeltaTime(kDt);
        scene = eng::Scene::create();
        director().runWithScene(scene);
    }
    void TearDown() override {
        scene = nullptr;
        director().reset();
    }

    static eng::Director& director() { return eng::Director::getInstance(); }
    // Adds a fresh node to the running scene (entered at once).
    eng::RefPtr<eng::Node> addNode(eng::Node* parent = nullptr, int z = 0) {
        auto n = eng::Node::create();
        (parent ? parent : scene.get())->addChild(n, z);
        return n;
    }
    void frames(int n) { director().runFrames(n); }

    eng::NullBackend backend;
    eng::RefPtr<eng::Scene> scene;
};
