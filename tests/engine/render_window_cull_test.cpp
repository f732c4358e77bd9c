// In a window the GPU fills every pixel of every draw. An upright copy followed by one
// that is opaque over its lower rows and spans the whole frame (the scenery layers) is
// drawn only above those rows: the frame looks the same, and the covered pixels count less. Runs on SDL's dummy video driver.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/texture.h"

using eng::Affine;
using eng::Color4B;
using eng::Quad;

namespace {

constexpr int kWidth = 64, kHeight = 48;   // pixels
constexpr int kLayerRows = 12;             // texels; each fills 4 frame rows
constexpr Color4B kWhite{255, 255, 255, 255};

// A layer of kWidth x kLayerRows texels, clear above row clearRows and opaque below,
// each texel its own colour.
std::shared_ptr<eng::Texture> layer(eng::Renderer& r, int clearRows, std::uint8_t blue) {
    std::vector<std::uint8_t> px(kWidth * kLayerRows * 4);
    for (int y = 0; y < kLayerRows; ++y)
        for (int x = 0; x < kWidth; ++x) {
            std::uint8_t* t = &px[(y * kWidth + x) * 4];
            t[0] = static_cast<std::uint8_t>(x * 4), t[1] = static_cast<std::uint8_t>(y * 20), t[2] = blue;
            t[3] = y < clearRows ? 0 : 255;
        }
    return eng::Texture::createFromRGBA(r, kWidth, kLayerRows, px.data(), "layer");
}

// The whole frame, the texture's full height stretched over it (or width wide).
Quad frameQuad(float width = kWidth) { return Quad{{{0, 0}, {width, 0}, {width, kHeight}, {0, kHeight}}, {{0, 1}, {1, 1}, {1, 0}, {0, 0}}}; }

class WindowCullTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("cull", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        renderer_ = eng::Renderer::createForWindow(window_);
        ASSERT_NE(renderer_, nullptr);
        renderer_->setCountCoverage(true);
    }
    void TearDown() override {
        renderer_.reset();
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SDL_Window* window_ = nullptr;
    std::unique_ptr<eng::Renderer> renderer_;
};

} // namespace

TEST_F(WindowCullTest, ALayerOpaqueBelowARowHidesTheOneBehindThereAndTheFrameIsTheSame) {
    auto sky = layer(*renderer_, 0, 200);
    struct Case {
        const char* name;
        int frontClearRows;  // of the layer in front
        float frontWidth;    // design points it spans
        double covered;      // screens the two draws cover
        int drawCalls;
    };
    const Case cases[] = {
        // Opaque from texel row 6 (frame row 24): the sky is cut to its rows above 24
        // and the filter's margin, whole texel rows: 7 of 12.
        {"opaque lower half", 6, kWidth, 1.0 + 7.0 / 12.0, 2},
        // The filter reads above the front's first row: the sky keeps one texel row.
        {"opaque throughout", 0, kWidth, 1.0 + 1.0 / 12.0, 2},
        {"not across the whole frame: nothing is cut", 6, kWidth - 8, 1.0 + (kWidth - 8.0) / kWidth, 2},
        {"opaque in its last row only: less than a texel row to cut", kLayerRows - 1, kWidth, 2.0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto front = layer(*renderer_, c.frontClearRows, 40);
        auto draw = [&](bool apart) {
            renderer_->beginFrame(Color4B{0, 0, 0, 255});
            renderer_->drawTexturedQuad(sky.get(), frameQuad(), Affine{}, kWhite);
            // A clear speck between the two keeps them apart: everything is drawn in full.
            if (apart) renderer_->drawSolidRect(eng::Rect(0, 0, 1, 1), Affine{}, Color4B{0, 0, 0, 0});
            renderer_->drawTexturedQuad(front.get(), frameQuad(c.frontWidth), Affine{}, kWhite);
            renderer_->endFrame();
            return renderer_->readPixels();
        };
        const std::vector<std::uint8_t> full = draw(true);
        const std::vector<std::uint8_t> culled = draw(false);
        EXPECT_NEAR(renderer_->getCoveredScreens(), c.covered, 1e-6);
        EXPECT_EQ(renderer_->getDrawCallCount(), c.drawCalls);
        int differing = 0;
        for (size_t i = 0; i < full.size(); ++i) differing += full[i] != culled[i];
        EXPECT_EQ(differing, 0);
    }
}
