// Shared set-up of the drawing-layer tests: a headless software renderer bound to the
// caches, a unique temp folder, and writers for small generated pictures and sheets.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/plist.h"
#include "engine/core/value.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/text_renderer.h"
#include "engine/render/texture_cache.h"

#include "test_support/temp_dir.h"

namespace rendertest {

// Writes a w x h PNG whose pixel (x, y from the top) is colorAt(x, y).
bool writePng(const std::string& path, int w, int h, const std::function<eng::Color4B(int, int)>& colorAt);

inline void writePlist(const std::string& path, const eng::Value& root) {
    std::string xml = eng::toXmlPlist(root);
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(xml.data(), 1, xml.size(), f);
    std::fclose(f);
}

// Channels within tolerance (software blending rounds).
inline ::testing::AssertionResult near(eng::Color4B got, eng::Color4B want, int tol = 3) {
    auto off = [tol](int a, int b) { return std::abs(a - b) > tol; };
    if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b) || off(got.a, want.a))
        return ::testing::AssertionFailure() << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ","
                                             << int(got.a) << ") want (" << int(want.r) << "," << int(want.g) << ","
                                             << int(want.b) << "," << int(want.a) << ")";
    return ::testing::AssertionSuccess();
}

class RenderTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;

    void SetUp() override {
        renderer_ = eng::Renderer::createHeadless(kWidth, kHeight);
        ASSERT_NE(renderer_, nullptr);
        eng::TextureCache::getInstance().setRenderer(renderer_.get());
        eng::TextRenderer::getInstance().setRenderer(renderer_.get());
        eng::SpriteFrameCache::getInstance().removeAllSpriteFrames();
    }
    void TearDown() override {
        eng::SpriteFrameCache::getInstance().removeAllSpriteFrames();
        renderer_.reset();  // unbinds the caches
    }
    std::string path(const std::string& name) const { return (std::filesystem::path(dir_) / name).string(); }

    test_support::TempDir temp_;
    const std::string dir_ = temp_.path();
    std::unique_ptr<eng::Renderer> renderer_;
};

} // namespace rendertest
