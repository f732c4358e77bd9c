// Headless drawing: pixel mapping, textured frames (rotated and trimmed), mirroring,
// tint and opacity, clipping.
#include "render_fixture.h"

#include "engine/render/sprite_frame.h"
#include "engine/render/texture.h"

using eng::Affine;
using eng::Color4B;
using eng::Rect;
using rendertest::near;

namespace {

constexpr Color4B kClear{0, 0, 0, 255};
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kYellow{255, 255, 0, 255};
constexpr Color4B kCyan{0, 255, 255, 255};
constexpr Color4B kWhite{255, 255, 255, 255};

// The picture: 8 wide, 6 high, quadrants red (top-left), green (top-right),
// blue (bottom-left), yellow (bottom-right); x right, y down.
constexpr int kPicW = 8, kPicH = 6;
Color4B picturePixel(int u, int v) {
    bool right = u >= kPicW / 2, bottom = v >= kPicH / 2;
    return bottom ? (right ? kYellow : kBlue) : (right ? kGreen : kRed);
}

// Packed turned 90° clockwise at (3,2) of a 16x16 cyan texture; in its 14x10 source it
// sat at (1,1): offset {-2, 1}.
constexpr int kPackX = 3, kPackY = 2;
Color4B packedTexel(int x, int y) {
    int sx = x - kPackX, sy = y - kPackY;  // stored picture is kPicH wide, kPicW high
    if (sx < 0 || sy < 0 || sx >= kPicH || sy >= kPicW) return kCyan;
    // Stored (sx, sy) holds picture pixel (u, v) with sx = kPicH-1-v, sy = u.
    return picturePixel(sy, kPicH - 1 - sx);
}

class RendererTest : public rendertest::RenderTest {
protected:
    std::shared_ptr<eng::SpriteFrame> loadRotatedFrame() {
        EXPECT_TRUE(rendertest::writePng(path("packed.png"), 16, 16, packedTexel));
        eng::ValueMap frame{{"frame", "{{3, 2}, {8, 6}}"},
                            {"offset", "{-2,1}"},
                            {"rotated", true},
                            {"sourceColorRect", "{{1,1},{8,6}}"},
                            {"sourceSize", "{14,10}"}};
        eng::ValueMap root{{"frames", eng::ValueMap{{"pic", frame}}},
                           {"metadata", eng::ValueMap{{"format", 2}, {"textureFileName", "packed.png"}}}};
        rendertest::writePlist(path("packed.plist"), root);
        auto& cache = eng::SpriteFrameCache::getInstance();
        EXPECT_TRUE(cache.addSpriteFramesWithFile(path("packed.plist")));
        return cache.getSpriteFrameByName("pic");
    }
    // Pixel at a design point (viewport scale 1, no offset).
    Color4B at(float x, float y) { return renderer_->getPixel(static_cast<int>(x), kHeight - 1 - static_cast<int>(y)); }
};

TEST_F(RendererTest, SolidRectsLandOnTheMappedPixels) {
    struct Case {
        float scale, offX, offY;
        Rect rect;
        int inX, inY, outX, outY;  // pixels (y down) inside and just outside
    };
    const Case cases[] = {
        {1.f, 0.f, 0.f, Rect(10, 5, 20, 10), 15, 38, 15, 31},  // rows 33..42
        {1.f, 0.f, 0.f, Rect(10, 5, 20, 10), 29, 33, 30, 33},
        {2.f, 4.f, 2.f, Rect(0, 0, 10, 5), 5, 45, 3, 45},     // x 4..23, rows 36..45
        {2.f, 4.f, 2.f, Rect(0, 0, 10, 5), 23, 36, 23, 35},
    };
    for (const Case& c : cases) {
        renderer_->setViewport(c.scale, c.offX, c.offY, kWidth, kHeight);
        renderer_->beginFrame(kClear);
        renderer_->drawSolidRect(c.rect, Affine{}, kRed);
        renderer_->endFrame();
        EXPECT_TRUE(near(renderer_->getPixel(c.inX, c.inY), kRed)) << c.inX << "," << c.inY;
        EXPECT_TRUE(near(renderer_->getPixel(c.outX, c.outY), kClear)) << c.outX << "," << c.outY;
    }
}

TEST_F(RendererTest, RotatedTrimmedFrameShowsItsQuadrantsUpright) {
    auto frame = loadRotatedFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isRotated());
    eng::Quad q = eng::getFrameQuad(*frame);
    // Trimmed 8x6 in a 14x10 source, offset {-2,1}: bottom-left at (1,3).
    EXPECT_FLOAT_EQ(q.pos[0].x, 1.f);
    EXPECT_FLOAT_EQ(q.pos[0].y, 3.f);

    renderer_->beginFrame(kClear);
    renderer_->drawTexturedQuad(frame->getTexture().get(), q, Affine::translation(20, 10), kWhite);
    renderer_->endFrame();
    // World x 21..29, y 13..19: left half x<25, upper half y>=16.
    EXPECT_TRUE(near(at(22, 18), kRed));
    EXPECT_TRUE(near(at(27, 18), kGreen));
    EXPECT_TRUE(near(at(22, 14), kBlue));
    EXPECT_TRUE(near(at(27, 14), kYellow));
    // Nothing of the cyan around the packed picture, nothing outside the trimmed rect.
    for (auto [x, y] : {std::pair{20.f, 15.f}, {29.5f, 15.f}, {25.f, 12.f}, {25.f, 19.5f}})
        EXPECT_TRUE(near(at(x, y), kClear)) << x << "," << y;
}

TEST_F(RendererTest, MirroredAndTurnedTransformsKeepEachQuadrantInPlace) {
    auto rotated = loadRotatedFrame();
    ASSERT_NE(rotated, nullptr);
    ASSERT_TRUE(rendertest::writePng(path("plain.png"), kPicW, kPicH, picturePixel));
    auto plain = eng::SpriteFrame::createWithTexture(eng::TextureCache::getInstance().addImage(path("plain.png")));
    struct Case {
        const char* name;
        Affine world;
    };
    const Case cases[] = {
        {"identity", Affine{1, 0, 0, 1, 20, 10}},
        {"mirror x", Affine{-1, 0, 0, 1, 40, 10}},
        {"mirror y", Affine{1, 0, 0, -1, 20, 30}},
        {"half turn", Affine{-1, 0, 0, -1, 40, 30}},
        {"quarter turn", Affine{0, 1, -1, 0, 30, 10}},
        {"mirror x, scale 2", Affine{-2, 0, 0, 2, 50, 0}},
    };
    for (const auto& frame : {rotated, plain}) {
        const eng::Quad quad = eng::getFrameQuad(*frame);
        // Centres of the quadrants in the sprite's local space.
        auto lerp = [&](float s, float t) {
            return eng::Vec2{quad.pos[0].x + s * (quad.pos[2].x - quad.pos[0].x),
                             quad.pos[0].y + t * (quad.pos[2].y - quad.pos[0].y)};
        };
        const std::pair<eng::Vec2, Color4B> probes[] = {
            {lerp(.25f, .75f), kRed}, {lerp(.75f, .75f), kGreen}, {lerp(.25f, .25f), kBlue}, {lerp(.75f, .25f), kYellow}};
        eng::Vertex mesh[4];
        for (int i = 0; i < 4; ++i) mesh[i] = {quad.pos[i], quad.uv[i], kWhite};
        const int meshIndices[6] = {0, 1, 2, 0, 2, 3};
        for (bool asMesh : {false, true}) {
            for (const Case& c : cases) {
                renderer_->beginFrame(kClear);
                if (asMesh) renderer_->drawTriangles(frame->getTexture().get(), mesh, meshIndices, c.world, kWhite);
                else renderer_->drawTexturedQuad(frame->getTexture().get(), quad, c.world, kWhite);
                renderer_->endFrame();
                for (const auto& [local, colour] : probes) {
                    eng::Vec2 p = c.world.applyToPoint(local);
                    EXPECT_TRUE(near(at(p.x, p.y), colour))
                        << c.name << (frame->isRotated() ? " rotated" : " plain") << (asMesh ? " mesh" : " quad")
                        << " at local " << local.x << "," << local.y;
                }
            }
        }
    }
}

TEST_F(RendererTest, TintAndOpacityMultiplyTheTexels) {
    auto frame = loadRotatedFrame();
    ASSERT_NE(frame, nullptr);
    renderer_->beginFrame(kClear);
    renderer_->drawTexturedQuad(frame->getTexture().get(), eng::getFrameQuad(*frame), Affine::translation(20, 10),
                                Color4B{255, 0, 0, 128});
    renderer_->endFrame();
    EXPECT_TRUE(near(at(22, 18), Color4B{128, 0, 0, 255}));  // red at half opacity over black
    EXPECT_TRUE(near(at(27, 14), Color4B{128, 0, 0, 255}));  // yellow tinted red
    EXPECT_TRUE(near(at(27, 18), kClear));                   // green tinted red is black
}

TEST_F(RendererTest, SubRectShowsOnlyThatPartOfTheFrame) {
    auto frame = loadRotatedFrame();
    ASSERT_NE(frame, nullptr);
    eng::Quad q;
    // The lower 6 points of the 14x10 source: the picture's bottom half (y 3..6).
    ASSERT_TRUE(eng::getFrameSubQuad(*frame, Rect(0, 0, 14, 6), q));
    renderer_->beginFrame(kClear);
    renderer_->drawTexturedQuad(frame->getTexture().get(), q, Affine::translation(20, 10), kWhite);
    renderer_->endFrame();
    EXPECT_TRUE(near(at(22, 14), kBlue));
    EXPECT_TRUE(near(at(27, 14), kYellow));
    EXPECT_TRUE(near(at(22, 17), kClear));
    EXPECT_TRUE(near(at(27, 17), kClear));

    // Positions are relative to the sub-rect: a window on the top half starts at y 0.
    ASSERT_TRUE(eng::getFrameSubQuad(*frame, Rect(0, 6, 14, 4), q));
    EXPECT_FLOAT_EQ(q.pos[0].y, 0.f);
    EXPECT_FLOAT_EQ(q.pos[2].y, 3.f);
    EXPECT_FALSE(eng::getFrameSubQuad(*frame, Rect(10, 0, 4, 10), q));  // right of the trimmed picture
}

TEST_F(RendererTest, NestedClipsIntersectAndPopRestores) {
    const Rect full(0, 0, kWidth, kHeight);
    renderer_->beginFrame(kClear);
    renderer_->pushClip(Rect(0, 0, 32, 48));
    renderer_->pushClip(Rect(16, 0, 32, 48));
    renderer_->drawSolidRect(full, Affine{}, kWhite);  // only x 16..31
    renderer_->popClip();
    renderer_->drawSolidRect(Rect(0, 0, 64, 10), Affine{}, kGreen);  // x 0..31, bottom rows
    renderer_->pushClip(Rect(40, 0, 10, 10));                       // disjoint from 0..32: nothing
    renderer_->drawSolidRect(full, Affine{}, kRed);
    renderer_->popClip();
    renderer_->popClip();
    renderer_->endFrame();
    EXPECT_TRUE(near(at(10, 30), kClear));
    EXPECT_TRUE(near(at(20, 30), kWhite));
    EXPECT_TRUE(near(at(40, 30), kClear));
    EXPECT_TRUE(near(at(5, 5), kGreen));
    EXPECT_TRUE(near(at(45, 5), kClear));
}

TEST_F(RendererTest, TextureOfAnotherRendererDrawsNothing) {
    auto other = eng::Renderer::createHeadless(8, 8);
    ASSERT_NE(other, nullptr);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    auto foreign = eng::Texture::createFromRGBA(*other, 1, 1, white);
    ASSERT_NE(foreign, nullptr);
    other.reset();
    EXPECT_FALSE(foreign->isValid());
    eng::Quad q{{{0, 0}, {64, 0}, {64, 48}, {0, 48}}, {{0, 1}, {1, 1}, {1, 0}, {0, 0}}};
    renderer_->beginFrame(kClear);
    renderer_->drawTexturedQuad(foreign.get(), q, Affine{}, kWhite);
    renderer_->endFrame();
    EXPECT_TRUE(near(at(30, 20), kClear));
}

TEST_F(RendererTest, SavePngWritesTheFrame) {
    renderer_->beginFrame(kClear);
    renderer_->drawSolidRect(Rect(0, 0, 32, 48), Affine{}, kRed);
    renderer_->endFrame();
    ASSERT_TRUE(renderer_->savePNG(path("shot.png")));
    auto tex = eng::TextureCache::getInstance().addImage(path("shot.png"));
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->getPixelWidth(), kWidth);
    EXPECT_EQ(tex->getPixelHeight(), kHeight);
}

} // namespace
