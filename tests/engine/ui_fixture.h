// Shared set-up of the widget tests: a headless renderer bound to the caches, a
// running scene on a fresh director (fixed 1/60 s steps), a unique temp folder for
// generated pictures, and helpers to draw the scene and script touches.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/renderer.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/text_renderer.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/director.h"
#include "engine/scene/null_backend.h"
#include "engine/scene/scene.h"
#include "render_fixture.h"

namespace uitest {

inline constexpr eng::Color4B kBlack{0, 0, 0, 255};
inline constexpr eng::Color4B kWhite{255, 255, 255, 255};
inline constexpr eng::Color4B kRed{255, 0, 0, 255};
inline constexpr eng::Color4B kGreen{0, 255, 0, 255};
inline constexpr eng::Color4B kBlue{0, 0, 255, 255};
inline constexpr eng::Color4B kYellow{255, 255, 0, 255};

class UiTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 128;   // pixels = design points (viewport scale 1)
    static constexpr int kHeight = 96;
    static constexpr double kDt = 1.0 / 60.0;

    void SetUp() override {
        renderer_ = eng::Renderer::createHeadless(kWidth, kHeight);
        ASSERT_NE(renderer_, nullptr);
        eng::TextureCache::getInstance().setRenderer(renderer_.get());
        eng::TextRenderer::getInstance().setRenderer(renderer_.get());
        eng::SpriteFrameCache::getInstance().removeAllSpriteFrames();
        director().reset();
        director().setBackend(&backend_);
        director().setFixedDeltaTime(kDt);
        scene = eng::Scene::create();
        director().runWithScene(scene);
    }
    void TearDown() override {
        scene = nullptr;
        director().reset();
        eng::SpriteFrameCache::getInstance().removeAllSpriteFrames();
        renderer_.reset();
    }

    static eng::Director& director() { return eng::Director::getInstance(); }
    std::string path(const std::string& name) const { return (std::filesystem::path(dir_) / name).string(); }
    // A w x h picture of one colour; returns its path.
    std::string solidPng(const std::string& name, int w, int h, eng::Color4B c) {
        const std::string p = path(name);
        EXPECT_TRUE(rendertest::writePng(p, w, h, [c](int, int) { return c; }));
        return p;
    }

    void drawScene() {
        renderer_->beginFrame(kBlack);
        scene->visit(*renderer_, eng::Affine{}, 1.f);
        renderer_->endFrame();
    }
    // The pixel under a design point (y up).
    eng::Color4B at(float x, float y) {
        return renderer_->getPixel(static_cast<int>(x), kHeight - 1 - static_cast<int>(y));
    }

    void touch(eng::TouchPhase phase, eng::Vec2 p, int id = 1) {
        director().queueEvent(eng::InputEvent::touch(phase, id, p));
        director().runFrames(1);
    }
    void press(eng::Vec2 p, int id = 1) { touch(eng::TouchPhase::Began, p, id); }
    void move(eng::Vec2 p, int id = 1) { touch(eng::TouchPhase::Moved, p, id); }
    void release(eng::Vec2 p, int id = 1) { touch(eng::TouchPhase::Ended, p, id); }
    void tap(eng::Vec2 p) { press(p); release(p); }
    void frames(int n) { director().runFrames(n); }

    test_support::TempDir temp_;
    const std::string dir_ = temp_.path();
    std::unique_ptr<eng::Renderer> renderer_;
    eng::NullBackend backend_;
    eng::RefPtr<eng::Scene> scene;
};

} // namespace uitest
