// Sprites: trimmed and rotated sheet frames, mirroring, texture rectangles, tint and
// opacity, the missing-picture checker.
#include "ui_fixture.h"

#include "engine/core/value.h"
#include "engine/render/sprite_frame.h"
#include "engine/ui/sprite.h"

using eng::Color4B;
using eng::Rect;
using eng::Sprite;
using rendertest::near;
using namespace uitest;

namespace {

// The picture: 8 x 6, quadrants red (top-left), green (top-right), blue (bottom-left),
// yellow (bottom-right), x right, y down.
constexpr int kPicW = 8, kPicH = 6;
constexpr Color4B kCyan{0, 255, 255, 255};
Color4B picturePixel(int u, int v) {
    const bool right = u >= kPicW / 2, bottom = v >= kPicH / 2;
    return bottom ? (right ? kYellow : kBlue) : (right ? kGreen : kRed);
}
// Stored turned 90° clockwise at (3,2) of a cyan 16x16 sheet; trimmed out of a 14x10
// source where it sat at (1,1).
Color4B packedTexel(int x, int y) {
    const int sx = x - 3, sy = y - 2;
    if (sx < 0 || sy < 0 || sx >= kPicH || sy >= kPicW) return kCyan;
    return picturePixel(sy, kPicH - 1 - sx);
}

class SpriteTest : public UiTest {
protected:
    void loadSheet() {
        ASSERT_TRUE(rendertest::writePng(path("packed.png"), 16, 16, packedTexel));
        eng::ValueMap frame{{"frame", "{{3, 2}, {8, 6}}"},  {"offset", "{-2,1}"},    {"rotated", true},
                            {"sourceColorRect", "{{1,1},{8,6}}"}, {"sourceSize", "{14,10}"}};
        eng::ValueMap root{{"frames", eng::ValueMap{{"pic", frame}}},
                           {"metadata", eng::ValueMap{{"format", 2}, {"textureFileName", "packed.png"}}}};
        rendertest::writePlist(path("packed.plist"), root);
        ASSERT_TRUE(eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(path("packed.plist")));
    }
    // A sprite of the packed frame with its bottom-left corner at (10, 10).
    eng::RefPtr<Sprite> addPacked() {
        auto s = Sprite::createWithSpriteFrameName("pic");
        s->setPosition(10, 10);
        scene->addChild(s);
        return s;
    }
};

TEST_F(SpriteTest, RotatedTrimmedFrameDrawsWhereThePackerCutIt) {
    loadSheet();
    auto s = addPacked();
    EXPECT_EQ(s->getContentSize(), eng::Size(14, 10));
    drawScene();
    // The trimmed picture covers local x 1..9, y 3..9 (y up).
    EXPECT_TRUE(near(at(10 + 3, 10 + 7.5f), kRed));
    EXPECT_TRUE(near(at(10 + 7, 10 + 7.5f), kGreen));
    EXPECT_TRUE(near(at(10 + 3, 10 + 4.5f), kBlue));
    EXPECT_TRUE(near(at(10 + 7, 10 + 4.5f), kYellow));
    EXPECT_TRUE(near(at(10 + 0.5f, 10 + 0.5f), kBlack));  // trimmed away: nothing drawn
    EXPECT_TRUE(near(at(10 + 12, 10 + 5), kBlack));
}

// A polygon-packed frame: its rectangle reaches into the green neighbour of a 16 x 8
// sheet (red left half, green right half), but only its triangle, the top-left half of
// its 8 x 8 red square, is drawn.
TEST_F(SpriteTest, PolygonFrameDrawsOnlyItsTriangles) {
    ASSERT_TRUE(rendertest::writePng(path("poly.png"), 16, 8, [](int x, int) { return x < 8 ? kRed : kGreen; }));
    eng::ValueMap frame{{"textureRect", "{{0,0},{12,8}}"}, {"spriteOffset", "{0,0}"}, {"spriteSize", "{12,8}"},
                        {"spriteSourceSize", "{12,8}"},     {"textureRotated", false},  {"triangles", "0 1 2"},
                        {"vertices", "0 0 8 0 0 8"},        {"verticesUV", "0 0 8 0 0 8"}};
    rendertest::writePlist(path("poly.plist"),
                           eng::ValueMap{{"frames", eng::ValueMap{{"tri", frame}}},
                                         {"metadata", eng::ValueMap{{"format", 3}, {"textureFileName", "poly.png"}}}});
    ASSERT_TRUE(eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(path("poly.plist")));
    for (const bool flipped : {false, true}) {
        SCOPED_TRACE(flipped ? "flipped" : "plain");
        scene->removeAllChildren();
        auto s = Sprite::createWithSpriteFrameName("tri");
        s->setPosition(10, 10);
        s->setFlippedX(flipped);
        scene->addChild(s);
        EXPECT_EQ(s->getContentSize(), eng::Size(12, 8));
        drawScene();
        auto local = [&](float x, float y) { return at(10 + (flipped ? 12 - x : x), 10 + y); };
        EXPECT_TRUE(near(local(1.5f, 6.5f), kRed)) << "inside the triangle";
        EXPECT_TRUE(near(local(6.5f, 1.5f), kBlack)) << "inside the rectangle, outside the triangle";
        EXPECT_TRUE(near(local(10.5f, 4.5f), kBlack)) << "the neighbour's picture is not drawn";
    }
}

TEST_F(SpriteTest, MirroredSpriteSwapsLeftAndRight) {
    loadSheet();
    struct Case { const char* name; bool skew; bool flip; };
    for (const Case c : {Case{"skew-Y 180", true, false}, Case{"flippedX", false, true}}) {
        scene->removeAllChildren();
        auto s = Sprite::createWithSpriteFrameName("pic");
        s->setAnchorPoint({0.5f, 0.5f});
        s->setPosition(30, 24);
        if (c.skew) s->setRotationSkewY(180);
        s->setFlippedX(c.flip);
        scene->addChild(s);
        drawScene();
        // Red sits at local (3, 7.5): left of the centre (7, 5) unmirrored, right of it here.
        EXPECT_TRUE(near(at(30 + 4, 24 + 2.5f), kRed)) << c.name;
        EXPECT_TRUE(near(at(30 - 1, 24 + 2.5f), kGreen)) << c.name;
        EXPECT_TRUE(near(at(30 + 4, 24 - 0.5f), kBlue)) << c.name;
    }
}

// An upright, unpacked picture takes the renderer's copy path; its mirroring must survive it.
TEST_F(SpriteTest, FlippedUprightPictureIsMirrored) {
    ASSERT_TRUE(rendertest::writePng(path("plain.png"), kPicW, kPicH, picturePixel));
    struct Case { const char* name; bool flipX; bool flipY; Color4B topLeft, topRight, bottomLeft; };
    const Case cases[] = {
        {"none", false, false, kRed, kGreen, kBlue},
        {"flippedX", true, false, kGreen, kRed, kYellow},
        {"flippedY", false, true, kBlue, kYellow, kRed},
        {"both", true, true, kYellow, kBlue, kGreen},
    };
    for (const Case& c : cases) {
        scene->removeAllChildren();
        auto s = Sprite::create(path("plain.png"));
        ASSERT_TRUE(s);
        s->setPosition(10, 10);
        s->setFlippedX(c.flipX);
        s->setFlippedY(c.flipY);
        scene->addChild(s);
        drawScene();
        // Local (1, 4.5) is the top-left quadrant, (6, 4.5) top-right, (1, 1.5) bottom-left.
        EXPECT_TRUE(near(at(10 + 1, 10 + 4.5f), c.topLeft)) << c.name;
        EXPECT_TRUE(near(at(10 + 6, 10 + 4.5f), c.topRight)) << c.name;
        EXPECT_TRUE(near(at(10 + 1, 10 + 1.5f), c.bottomLeft)) << c.name;
    }
}

TEST_F(SpriteTest, TextureRectShowsOnlyThatPart) {
    loadSheet();
    auto s = addPacked();
    // Top five rows of the 14x10 untrimmed picture: the trimmed rows 1..4 (y down).
    s->setTextureRect(Rect(0, 0, 14, 5));
    EXPECT_EQ(s->getContentSize(), eng::Size(14, 5));
    drawScene();
    EXPECT_TRUE(near(at(10 + 3, 10 + 3.5f), kRed));    // picture row 0
    EXPECT_TRUE(near(at(10 + 7, 10 + 0.5f), kYellow)); // picture row 3
    EXPECT_TRUE(near(at(10 + 3, 10 + 5.5f), kBlack));  // above the kept part: gone
    EXPECT_TRUE(near(at(10 + 3, 10 + 8.5f), kBlack));

    // The cooldown overlay's last step: an empty rectangle draws nothing at all.
    s->setTextureRect(Rect(0, 0, 0, 0));
    EXPECT_EQ(s->getContentSize(), eng::Size(0, 0));
    drawScene();
    EXPECT_TRUE(near(at(10 + 3, 10 + 3.5f), kBlack));

    // Back to the whole picture; an oversized rectangle is clamped to it.
    s->setTextureRect(Rect(0, 0, 100, 100));
    EXPECT_EQ(s->getContentSize(), eng::Size(14, 10));
}

TEST_F(SpriteTest, ColourTintsAndOpacityFadesThroughAncestors) {
    auto parent = eng::Node::create();
    parent->setOpacity(128);
    auto s = Sprite::create(solidPng("white.png", 6, 6, kWhite));
    s->setPosition(20, 20);
    s->setColor(eng::Color3B{0, 255, 0});
    parent->addChild(s);
    scene->addChild(parent);
    drawScene();
    EXPECT_TRUE(near(at(23, 23), Color4B{0, 128, 0, 255}, 4));
}

TEST_F(SpriteTest, MissingPictureShowsTheCheckerInsteadOfFailing) {
    auto fromFile = Sprite::create(path("no-such.png"));
    auto fromFrame = Sprite::createWithSpriteFrameName("no-such-frame");
    for (Sprite* s : {fromFile.get(), fromFrame.get()}) {
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->hasPicture());
        EXPECT_EQ(s->getContentSize(), eng::Size(16, 16));
    }
    fromFile->setPosition(0, 0);
    scene->addChild(fromFile);
    drawScene();
    // Something visible (not the clear colour) covers the box.
    int inked = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) inked += !near(at(x + 0.5f, y + 0.5f), kBlack, 10);
    EXPECT_GT(inked, 64);
}

} // namespace
