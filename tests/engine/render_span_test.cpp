// The headless frame's own rasteriser: polygons sharing an edge blend each pixel once,
// the bytes do not depend on the thread count, every texel of a turned picture lands in
// its place, and draws that cannot show are dropped before any fill.
#include "render_fixture.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/render/texture.h"

using eng::Affine;
using eng::Color4B;
using eng::Quad;
using eng::Rect;
using eng::Vertex;
using rendertest::near;

namespace {

constexpr Color4B kClear{0, 0, 0, 255};
constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kHalfRed{255, 0, 0, 128};

// An 8 x 8 picture: a different colour in every texel, fully opaque.
std::shared_ptr<eng::Texture> patternTexture(eng::Renderer& r, std::uint8_t alpha = 255) {
    std::vector<std::uint8_t> px(8 * 8 * 4);
    for (int i = 0; i < 64; ++i) {
        px[i * 4 + 0] = static_cast<std::uint8_t>(i * 4);
        px[i * 4 + 1] = static_cast<std::uint8_t>(255 - i * 4);
        px[i * 4 + 2] = static_cast<std::uint8_t>((i % 8) * 32);
        px[i * 4 + 3] = alpha;
    }
    return eng::Texture::createFromRGBA(r, 8, 8, px.data(), "pattern");
}

Quad unitQuad(float w, float h) {
    return Quad{{{0, 0}, {w, 0}, {w, h}, {0, h}}, {{0, 1}, {1, 1}, {1, 0}, {0, 0}}};
}

Affine turned(float degrees, float x, float y) {
    const float r = degrees * std::numbers::pi_v<float> / 180.f;
    return Affine{std::cos(r), std::sin(r), -std::sin(r), std::cos(r), x, y};
}

// A 3 x 3 grid of vertices (2 x 2 quads, 8 triangles) spanning w x h, all one colour.
void gridMesh(float w, float h, Color4B colour, std::vector<Vertex>& vertices, std::vector<int>& indices) {
    for (int j = 0; j <= 2; ++j)
        for (int i = 0; i <= 2; ++i)
            vertices.push_back({{w * i / 2.f, h * j / 2.f}, {i / 2.f, 1.f - j / 2.f}, colour});
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            const int a = j * 3 + i;
            // Diagonals both ways, so that no two triangles pair up as a parallelogram.
            if ((i + j) % 2 == 0) indices.insert(indices.end(), {a, a + 1, a + 4, a, a + 4, a + 3});
            else indices.insert(indices.end(), {a, a + 1, a + 3, a + 1, a + 4, a + 3});
        }
}

class SpanRasterTest : public rendertest::RenderTest {};

} // namespace

TEST_F(SpanRasterTest, TrianglesSharingEdgesBlendEveryPixelOnce) {
    // Turned by 30 degrees so that the shared edges cross pixel rows at odd places.
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    gridMesh(30.f, 24.f, kHalfRed, vertices, indices);
    renderer_->beginFrame(kClear);
    renderer_->drawTriangles(nullptr, vertices, indices, turned(30.f, 30.f, 6.f), kWhite);
    renderer_->endFrame();
    const std::vector<std::uint8_t> px = renderer_->readPixels();
    int blended = 0;
    for (int i = 0; i < kWidth * kHeight; ++i) {
        const int r = px[i * 4];
        // Either untouched or the half-red blended over black exactly once.
        if (r == 0) continue;
        ++blended;
        EXPECT_EQ(r, 128) << "pixel " << i % kWidth << "," << i / kWidth << " blended " << (r > 128 ? "twice" : "oddly");
        if (r != 128) break;
    }
    EXPECT_NEAR(blended, 30 * 24, 30) << "the area of the mesh";
}

TEST_F(SpanRasterTest, TheFrameIsTheSameForAnyThreadCount) {
    auto tex = patternTexture(*renderer_, 200);
    std::vector<std::uint8_t> first;
    for (int threads : {1, 2, 3, 8}) {
        renderer_->setFillThreads(threads);
        renderer_->beginFrame(kClear);
        for (int i = 0; i < 12; ++i)
            renderer_->drawTexturedQuad(tex.get(), unitQuad(20, 14), turned(i * 31.f, 8.f + i * 4.f, 4.f + i * 3.f),
                                        Color4B{255, static_cast<std::uint8_t>(100 + i * 10), 255, 220});
        renderer_->drawSolidRect(Rect(5, 5, 40, 3), Affine{}, kHalfRed);
        renderer_->endFrame();
        const std::vector<std::uint8_t> px = renderer_->readPixels();
        if (first.empty()) first = px;
        else EXPECT_TRUE(px == first) << threads << " threads";
    }
}

// Every texel of a picture shows at the place its centre maps to, whichever way the
// picture is scaled, mirrored or turned (each texel 4 or 3 pixels wide, so its centre
// pixel is the texel's own colour, not a neighbour's).
TEST_F(SpanRasterTest, TurnedScaledAndMirroredPicturesShowEachTexelInItsPlace) {
    auto tex = patternTexture(*renderer_);
    auto texel = [](int x, int y) {
        const int i = y * 8 + x;
        return Color4B{static_cast<std::uint8_t>(i * 4), static_cast<std::uint8_t>(255 - i * 4),
                       static_cast<std::uint8_t>((i % 8) * 32), 255};
    };
    struct Case {
        const char* name;
        Affine world;
    };
    const Case cases[] = {
        {"upright", Affine{4, 0, 0, 4, 8, 8}},
        {"mirrored", Affine{-4, 0, 0, 4, 56, 8}},
        {"upside down", Affine{4, 0, 0, -4, 8, 40}},
        {"quarter turn", Affine{0, 4, -4, 0, 48, 8}},
        {"quarter turn back", Affine{0, -3, 3, 0, 16, 40}},
        {"30 degrees", turned(30.f, 30.f, 4.f) * Affine{3.5f, 0, 0, 3.5f, 0, 0}},
    };
    for (const Case& c : cases) {
        renderer_->beginFrame(kClear);
        renderer_->drawTexturedQuad(tex.get(), unitQuad(8, 8), c.world, kWhite);
        renderer_->endFrame();
        int wrong = 0;
        for (int ty = 0; ty < 8; ++ty)
            for (int tx = 0; tx < 8; ++tx) {
                // Local y runs up, texture rows down.
                const eng::Vec2 p = c.world.applyToPoint({tx + 0.5f, 8 - (ty + 0.5f)});
                const int x = static_cast<int>(std::floor(p.x)), y = kHeight - 1 - static_cast<int>(std::floor(p.y));
                if (!near(renderer_->getPixel(x, y), texel(tx, ty), 0) && wrong++ < 3)
                    ADD_FAILURE() << c.name << ": texel " << tx << "," << ty << " at pixel " << x << "," << y << ": "
                                  << near(renderer_->getPixel(x, y), texel(tx, ty), 0).message();
            }
        EXPECT_EQ(wrong, 0) << c.name;
    }
}

TEST_F(SpanRasterTest, DrawsThatCannotShowAreDroppedBeforeAnyFill) {
    auto opaque = patternTexture(*renderer_);
    auto clear = patternTexture(*renderer_, 0);
    ASSERT_TRUE(clear->isFullyTransparent());
    ASSERT_FALSE(opaque->isFullyTransparent());
    struct Case {
        const char* name;
        const eng::Texture* tex;
        Affine world;
        Color4B modulate;
        bool clipped;  // drawn inside an empty-overlap clip
        int drawCalls;
    };
    const Case cases[] = {
        {"visible", opaque.get(), Affine::translation(10, 10), kWhite, false, 1},
        {"fully transparent picture", clear.get(), Affine::translation(10, 10), kWhite, false, 0},
        {"faded to nothing", opaque.get(), Affine::translation(10, 10), Color4B{255, 255, 255, 0}, false, 0},
        {"left of the frame", opaque.get(), Affine::translation(-20, 10), kWhite, false, 0},
        {"above the frame", opaque.get(), Affine::translation(10, kHeight + 1.f), kWhite, false, 0},
        {"turned, wholly outside", opaque.get(), turned(45, kWidth + 8.f, 10), kWhite, false, 0},
        {"outside the clip", opaque.get(), Affine::translation(40, 30), kWhite, true, 0},
    };
    for (bool mesh : {false, true}) {
        for (const Case& c : cases) {
            renderer_->beginFrame(kClear);
            if (c.clipped) renderer_->pushClip(Rect(0, 0, 20, 20));
            if (mesh) {
                const Quad q = unitQuad(8, 8);
                Vertex v[4];
                for (int i = 0; i < 4; ++i) v[i] = {q.pos[i], q.uv[i], kWhite};
                const int idx[6] = {0, 1, 2, 0, 2, 3};
                renderer_->drawTriangles(c.tex, v, idx, c.world, c.modulate);
            } else {
                renderer_->drawTexturedQuad(c.tex, unitQuad(8, 8), c.world, c.modulate);
            }
            if (c.clipped) renderer_->popClip();
            EXPECT_EQ(renderer_->getDrawCallCount(), c.drawCalls) << c.name << (mesh ? " (mesh)" : " (quad)");
            renderer_->endFrame();
        }
    }
}

// A backdrop that hides whole bands of the frame lets the earlier draws there go unfilled;
// where it leaves rows bare, those draws still show, and later draws land on top.
TEST_F(SpanRasterTest, AnOpaqueBackdropHidesOnlyWhatItCovers) {
    constexpr Color4B kGreen{0, 255, 0, 255};
    constexpr Color4B kBlue{0, 0, 255, 255};
    auto backdrop = patternTexture(*renderer_);
    renderer_->setCountCoverage(true);
    renderer_->beginFrame(kClear);
    renderer_->drawSolidRect(Rect(0, 0, kWidth, kHeight), Affine{}, kGreen);  // under everything
    // Rows 0..39 from the top are covered (design y 8..47); the bottom 8 rows are not.
    renderer_->drawTexturedQuad(backdrop.get(), unitQuad(kWidth, 40), Affine::translation(0, 8), kWhite);
    renderer_->drawSolidRect(Rect(10, 20, 4, 4), Affine{}, kBlue);  // over the backdrop
    renderer_->endFrame();
    EXPECT_TRUE(near(renderer_->getPixel(2, kHeight - 2), kGreen, 0)) << "bare rows keep the earlier draw";
    EXPECT_TRUE(near(renderer_->getPixel(11, kHeight - 22), kBlue, 0)) << "later draws land on top";
    // The backdrop's top-left texel (row 0 of the picture) at the top-left pixel.
    EXPECT_TRUE(near(renderer_->getPixel(0, 0), Color4B{0, 255, 0, 255}, 0));
    EXPECT_TRUE(near(renderer_->getPixel(kWidth - 1, 0), Color4B{28, 227, 224, 255}, 0));
    // What the draws cover (a GPU fills it all), and what was filled: no clear (the
    // green hides it everywhere), and in the 40 rows the backdrop hides, no green.
    const double screen = static_cast<double>(kWidth) * kHeight;
    EXPECT_DOUBLE_EQ(renderer_->getCoveredScreens(), (screen + kWidth * 40.0 + 16.0) / screen);
    EXPECT_DOUBLE_EQ(renderer_->getFilledScreens(), (kWidth * 40.0 + 16.0 + kWidth * (kHeight - 40.0)) / screen);
}

// A scenery layer is opaque in some rows and clear in places in others. A frame row it
// shows only opaque texels on hides what was drawn there before (that is not filled at
// all); any other row, and any fade, lets it show. Either way every pixel is what
// drawing everything in order gives.
TEST_F(SpanRasterTest, ALayerHidesWhatIsUnderItOnlyInTheRowsItCoversOpaquely) {
    constexpr int kLayerWidth = 128, kLayerRows = 12;  // texels; each texel row fills 4 frame rows
    constexpr Color4B kGreen{0, 255, 0, 255};
    // Rows 0..3: opaque left of texel 80, clear beyond; rows 4..7: opaque but texel 40;
    // rows 8..11: opaque.
    auto opaqueAt = [](int x, int y) { return y < 4 ? x < 80 : y < 8 ? x != 40 : true; };
    std::vector<std::uint8_t> px(kLayerWidth * kLayerRows * 4);
    for (int y = 0; y < kLayerRows; ++y)
        for (int x = 0; x < kLayerWidth; ++x) {
            std::uint8_t* t = &px[(y * kLayerWidth + x) * 4];
            t[0] = static_cast<std::uint8_t>(x * 2), t[1] = static_cast<std::uint8_t>(y * 20), t[2] = 100;
            t[3] = opaqueAt(x, y) ? 255 : 0;
        }
    auto layer = eng::Texture::createFromRGBA(*renderer_, kLayerWidth, kLayerRows, px.data(), "layer");
    ASSERT_NE(layer, nullptr);
    struct Case {
        const char* name;
        int u0, u1;  // the texels shown across the frame
        Color4B tint;
        int hiddenRows;  // frame rows where the green under the layer is not filled
    };
    const Case cases[] = {
        {"upright, texels 0..63", 0, 64, kWhite, 32},
        {"moved on to texels 32..95: the clear end shows in rows 0..3", 32, 96, kWhite, 16},
        {"scaled twice, texels 16..47: row 4..7's clear texel shows", 16, 48, kWhite, 32},
        {"scaled twice, texels 0..31: all opaque", 0, 32, kWhite, 48},
        {"tinted, still opaque", 0, 64, Color4B{200, 100, 50, 255}, 32},
        {"faded a step: hides nothing", 0, 64, Color4B{255, 255, 255, 254}, 0},
    };
    renderer_->setCountCoverage(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        renderer_->beginFrame(kClear);
        renderer_->drawSolidRect(Rect(0, 0, kWidth, kHeight), Affine{}, kGreen);
        const float u0 = c.u0 / float(kLayerWidth), u1 = c.u1 / float(kLayerWidth);
        const Quad quad{{{0, 0}, {kWidth, 0}, {kWidth, kHeight}, {0, kHeight}}, {{u0, 1}, {u1, 1}, {u1, 0}, {u0, 0}}};
        renderer_->drawTexturedQuad(layer.get(), quad, Affine{}, c.tint);
        renderer_->endFrame();
        const double screen = static_cast<double>(kWidth) * kHeight;
        EXPECT_DOUBLE_EQ(renderer_->getFilledScreens(), ((kHeight - c.hiddenRows) * kWidth + screen) / screen);
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const int tx = c.u0 + (2 * x + 1) * (c.u1 - c.u0) / (2 * kWidth), ty = y / 4;
                const std::uint8_t* t = &px[(ty * kLayerWidth + tx) * 4];
                auto mix = [&](int texel, int tint, int under) {
                    const int a = opaqueAt(tx, ty) ? c.tint.a : 0;
                    return static_cast<std::uint8_t>((texel * tint / 255 * a + under * (255 - a)) / 255);
                };
                const Color4B want{mix(t[0], c.tint.r, 0), mix(t[1], c.tint.g, 255), mix(t[2], c.tint.b, 0), 255};
                if (!near(renderer_->getPixel(x, y), want, 2)) ++wrong;
            }
        EXPECT_EQ(wrong, 0);
    }
}

// Wholly clear tiles and tile rows are passed over without reading them; every pixel
// must still show exactly the texel its centre falls on (or the frame where that texel
// is clear), at any scale, mirrored or turned.
TEST_F(SpanRasterTest, ClearStretchesArePassedOverWithoutChangingAPixel) {
    // 3 x 5 tiles of 32 texels, of which the bottom 96 rows are clear: only the tiles
    // down to one clear tile row below the last that shows anything are kept.
    constexpr int kW = 96, kH = 160;
    auto texelAt = [](int x, int y) -> Color4B {
        if (y >= 64) return {0, 0, 0, 0};                                 // the clear bottom
        if (x < 32 && y < 32) return {0, 0, 0, 0};                         // a clear tile
        if (y >= 40 && y < 44) return {0, 0, 0, 0};                        // clear rows across all tiles
        if (x >= 64 && y < 32 && !(x == 70 && y == 9)) return {0, 0, 0, 0}; // clear but for one texel
        return {static_cast<std::uint8_t>(x * 2), static_cast<std::uint8_t>(y * 3), static_cast<std::uint8_t>(x ^ y), 255};
    };
    std::vector<std::uint8_t> px(kW * kH * 4);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const Color4B c = texelAt(x, y);
            std::uint8_t* p = &px[(y * kW + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    auto tex = eng::Texture::createFromRGBA(*renderer_, kW, kH, px.data(), "clear-stretches");
    EXPECT_EQ(tex->getTexelRows(), 96);
    EXPECT_EQ(tex->getTexels().size(), 3u * 3u * 32u * 32u);
    const Affine cases[] = {
        Affine{0.61f, 0, 0, 0.61f, 2, 3},           // shrunk
        Affine{-0.55f, 0, 0, 0.7f, 60, 1},          // mirrored, uneven
        Affine{1.3f, 0, 0, 1.3f, -30, -20},         // enlarged, cut by the frame
        turned(30.f, 30.f, -6.f) * Affine{0.5f, 0, 0, 0.5f, 0, 0},
        turned(-100.f, 20.f, 45.f) * Affine{0.45f, 0, 0, 0.45f, 0, 0},
    };
    constexpr Color4B kBack{10, 20, 30, 255};
    for (const Affine& world : cases) {
        renderer_->beginFrame(kBack);
        renderer_->drawTexturedQuad(tex.get(), unitQuad(kW, kH), world, kWhite);
        renderer_->endFrame();
        const Affine toLocal = world.invert();
        int checked = 0, wrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const eng::Vec2 local = toLocal.applyToPoint({x + 0.5f, kHeight - (y + 0.5f)});
                const float tx = local.x, ty = kH - local.y;  // texel space, rows down
                const float fx = tx - std::floor(tx), fy = ty - std::floor(ty);
                constexpr float kMargin = 0.02f;  // too near a texel edge to say which one
                if (tx < kMargin || ty < kMargin || tx > kW - kMargin || ty > kH - kMargin) continue;
                if (fx < kMargin || fx > 1 - kMargin || fy < kMargin || fy > 1 - kMargin) continue;
                const Color4B t = texelAt(static_cast<int>(tx), static_cast<int>(ty));
                const Color4B want = t.a == 0 ? kBack : t;
                ++checked;
                if (!near(renderer_->getPixel(x, y), want, 0) && wrong++ < 3)
                    ADD_FAILURE() << "pixel " << x << "," << y << " (texel " << tx << "," << ty << ") world a=" << world.a
                                  << " b=" << world.b << ": " << near(renderer_->getPixel(x, y), want, 0).message();
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(checked, 200);
    }
}

// The fall-back (SDL's software renderer, kept for the content tools) shows upright
// opaque pictures with the same bytes, and drops what cannot show just the same.
TEST_F(SpanRasterTest, TheSdlFallBackAgreesOnUprightPicturesAndDropsTheSameDraws) {
    auto sdl = eng::Renderer::createHeadless(kWidth, kHeight, eng::HeadlessFill::SdlSoftware);
    ASSERT_NE(sdl, nullptr);
    EXPECT_FALSE(sdl->fillsPixelsItself());
    std::vector<std::uint8_t> frames[2];
    int calls[2] = {0, 0};
    eng::Renderer* renderers[2] = {renderer_.get(), sdl.get()};
    for (int k = 0; k < 2; ++k) {
        eng::Renderer& r = *renderers[k];
        auto tex = patternTexture(r);
        auto clear = patternTexture(r, 0);
        // Each picture is held once, in the form its renderer draws from.
        EXPECT_EQ(tex->getTexels().empty(), k == 1);
        EXPECT_EQ(tex->hasNativeCopy(), k == 1);
        r.beginFrame(kClear);
        r.drawTexturedQuad(tex.get(), unitQuad(8, 8), Affine::translation(5, 7), kWhite);
        r.drawTexturedQuad(tex.get(), unitQuad(8, 8), Affine{-1, 0, 0, 1, 40, 20}, kWhite);
        r.drawSolidRect(Rect(20, 30, 10, 6), Affine{}, Color4B{0, 0, 255, 255});
        r.drawTexturedQuad(clear.get(), unitQuad(8, 8), Affine::translation(30, 5), kWhite);
        r.drawTexturedQuad(tex.get(), unitQuad(8, 8), Affine::translation(-30, 5), kWhite);
        calls[k] = r.getDrawCallCount();
        r.endFrame();
        frames[k] = r.readPixels();
    }
    EXPECT_TRUE(frames[0] == frames[1]);
    EXPECT_EQ(calls[0], 3);
    EXPECT_EQ(calls[1], 3);

    // Without texels, a sheet still knows which of its parts are opaque (they are then
    // drawn without blending): here the left 70 columns of 100, across a word boundary.
    std::vector<std::uint8_t> px(100 * 3 * 4, 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 70; ++x) px[(y * 100 + x) * 4 + 3] = 255;
    auto sheet = eng::Texture::createFromRGBA(*sdl, 100, 3, px.data(), "sheet");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->getCoverage(0, 0, 69, 2), eng::Texture::Coverage::Opaque);
    EXPECT_EQ(sheet->getCoverage(60, 1, 69, 1), eng::Texture::Coverage::Opaque);
    EXPECT_EQ(sheet->getCoverage(0, 0, 70, 2), eng::Texture::Coverage::Mixed);
    EXPECT_EQ(sheet->getCoverage(0, 0, 99, 2), eng::Texture::Coverage::Mixed);
}

// A picture squeezed to a sliver far thinner than a pixel (a bone scaled through zero)
// steps thousands of texels per pixel: the one pixel whose centre it covers still shows
// a texel of it, and stepping past the end of the span must not overflow.
TEST_F(SpanRasterTest, APictureSqueezedToASliverFillsThePixelItCovers) {
    auto opaque = patternTexture(*renderer_);
    auto translucent = patternTexture(*renderer_, 200);
    const Quad upright = unitQuad(8, 8);
    // Texture coordinates running across the sliver in both u and v: the diagonal walk.
    Quad diagonal = upright;
    diagonal.uv[0] = {0, 1}, diagonal.uv[1] = {1, 0}, diagonal.uv[2] = {1, 0}, diagonal.uv[3] = {0, 1};
    // 8e-5 pixels wide, straddling the centre of column 20.
    const Affine squeezed{1e-5f, 0, 0, 1, 20.49998f, 10};
    struct Case {
        const char* name;
        const eng::Texture* tex;
        const Quad* quad;
    };
    const Case cases[] = {
        {"opaque, one texel row per span", opaque.get(), &upright},
        {"translucent, one texel row per span", translucent.get(), &upright},
        {"opaque, diagonal walk", opaque.get(), &diagonal},
        {"translucent, diagonal walk", translucent.get(), &diagonal},
    };
    for (const Case& c : cases) {
        renderer_->beginFrame(kClear);
        renderer_->drawTexturedQuad(c.tex, *c.quad, squeezed, kWhite);
        renderer_->endFrame();
        const int row = kHeight - 14;  // design y 14, inside the picture's 10..18
        EXPECT_FALSE(near(renderer_->getPixel(20, row), kClear, 0)) << c.name << ": the covered pixel";
        EXPECT_TRUE(near(renderer_->getPixel(19, row), kClear, 0)) << c.name;
        EXPECT_TRUE(near(renderer_->getPixel(21, row), kClear, 0)) << c.name;
    }
}
