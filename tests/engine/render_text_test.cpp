// TrueType text: outline around fill, alignment in a box, wrapping, font fallback,
// the render cache; hex colours.
#include "render_fixture.h"

#include <filesystem>

#include "engine/render/color.h"
#include "engine/render/font.h"
#include "engine/render/texture.h"

using eng::Color4B;
using eng::HAlign;
using eng::TextRequest;
using eng::VAlign;

namespace {

// Fixture for text tests: a test builds a request, has the shared TextRenderer turn it into a
// texture, copies that texture onto the frame with drawText and then measures the bytes that come
// back. Checking the frame, not the texture, means the picture's orientation is tested too.
class TextTest : public rendertest::RenderTest {
protected:
    // Inclusive pixel bounds of what was drawn. They start inside out, so the first lit pixel sets
    // all four through min and max, and maxX stays -1 when nothing is lit.
    struct Ink {
        int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
        bool empty() const { return maxX < 0; }
    };
    // Draws the text texture 1:1 at the top-left of the black frame, reads it back.
    std::vector<std::uint8_t> drawText(const eng::RenderedText& t) {
        // The opaque black background matters: inkOf and the outline test tell glyphs from
        // background by brightness alone. Text without a texture leaves the frame black, which
        // inkOf reports as empty.
        renderer_->beginFrame({0, 0, 0, 255});
        if (t.texture) {
            // Drawing space has y running up, while readPixels returns the top row first. Hanging
            // the quad from kHeight therefore puts row y of the text at row y of the bytes.
            const float w = static_cast<float>(t.width), h = static_cast<float>(t.height), top = kHeight;
            eng::Quad q{{{0, top - h}, {w, top - h}, {w, top}, {0, top}}, {{0, 1}, {1, 1}, {1, 0}, {0, 0}}};
            renderer_->drawTexturedQuad(t.texture.get(), q, eng::Affine{}, {});
        }
        renderer_->endFrame();
        return renderer_->readPixels();
    }
    // Rows are kWidth pixels apart, not the text's width, and nothing is bounds-checked, so x and
    // y must lie inside the frame.
    Color4B px(const std::vector<std::uint8_t>& p, int x, int y) const {
        const std::uint8_t* c = p.data() + (y * kWidth + x) * 4;
        return {c[0], c[1], c[2], c[3]};
    }
    Ink inkOf(const std::vector<std::uint8_t>& p, int w, int h) const {
        Ink ink;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Color4B c = px(p, x, y);
                // Faint antialiased edges do not count as ink: a grey of 33 sums to 99 and is
                // skipped, 34 sums to 102 and counts.
                if (c.r + c.g + c.b > 100) {
                    ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
                    ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
                }
            }
        return ink;
    }
    TextRequest request(const std::string& text, float size = 20.f) {
        TextRequest r;
        r.text = text;
        r.fontName = "HoboStd.otf";  // not shipped: the default font stands in
        r.fontSize = size;
        return r;
    }
};

TEST_F(TextTest, OutlineSurroundsTheFill) {
    TextRequest r = request("I", 30);
    r.color = {255, 255, 255, 255};
    r.outlineColor = {255, 0, 0, 255};
    r.outlineWidth = 3;
    eng::RenderedText t = eng::TextRenderer::getInstance().renderText(r);
    ASSERT_NE(t.texture, nullptr);
    // A text larger than the frame would be cut off by drawText, and the scan below would run past
    // the row it is reading.
    ASSERT_LE(t.width, kWidth);
    ASSERT_LE(t.height, kHeight);
    auto p = drawText(t);
    // The middle row: from the left, red outline comes before the white stem and after it.
    const int y = t.height / 2;
    int firstRed = -1, firstWhite = -1, lastWhite = -1, lastRed = -1;
    for (int x = 0; x < t.width; ++x) {
        Color4B c = px(p, x, y);
        // Blended edge pixels belong to neither colour: halfway between red and white is about
        // 255,128,128, which fails both tests and so cannot shift the recorded positions.
        bool red = c.r > 200 && c.g < 60 && c.b < 60, white = c.r > 200 && c.g > 200 && c.b > 200;
        if (red && firstRed < 0) firstRed = x;
        if (red) lastRed = x;
        if (white && firstWhite < 0) firstWhite = x;
        if (white) lastWhite = x;
    }
    ASSERT_GE(firstWhite, 0) << "no fill";
    ASSERT_GE(firstRed, 0) << "no outline";
    EXPECT_LT(firstRed, firstWhite);
    EXPECT_GT(lastRed, lastWhite);
}

TEST_F(TextTest, AlignmentPutsTheInkWhereAsked) {
    struct Case {
        HAlign h;
        VAlign v;
        // Expected ink centre as a fraction of the 60x44 box, within 0.15.
        float cx, cy;
    };
    // The 0.15 tolerance is 9 pixels across and 6.6 down, so a left-aligned centre may lie up to x
    // = 15, well short of the middle at 30.
    const Case cases[] = {
        {HAlign::Left, VAlign::Top, 0.1f, 0.25f},      {HAlign::Center, VAlign::Center, 0.5f, 0.5f},
        {HAlign::Right, VAlign::Bottom, 0.9f, 0.75f},  {HAlign::Right, VAlign::Top, 0.9f, 0.25f},
        {HAlign::Left, VAlign::Bottom, 0.1f, 0.75f},
    };
    for (const Case& c : cases) {
        TextRequest r = request("x", 16);
        r.boxWidth = 60;
        r.boxHeight = 44;
        r.hAlign = c.h;
        r.vAlign = c.v;
        eng::RenderedText t = eng::TextRenderer::getInstance().renderText(r);
        ASSERT_NE(t.texture, nullptr);
        EXPECT_EQ(t.width, 60);
        EXPECT_EQ(t.height, 44);
        Ink ink = inkOf(drawText(t), 60, 44);
        ASSERT_FALSE(ink.empty());
        // Midpoint of the inclusive bounds over the box size: ink from x = 2 to 9 gives 5.5 / 60,
        // about 0.09.
        float cx = (ink.minX + ink.maxX) / 2.f / 60.f, cy = (ink.minY + ink.maxY) / 2.f / 44.f;
        EXPECT_NEAR(cx, c.cx, 0.15f) << int(c.h) << "," << int(c.v);
        EXPECT_NEAR(cy, c.cy, 0.15f) << int(c.h) << "," << int(c.v);
    }
}

TEST_F(TextTest, WrapsWordsInsideTheBoxWidth) {
    TextRequest one = request("ab cd ef", 12);
    eng::RenderedText line = eng::TextRenderer::getInstance().renderText(one);
    TextRequest boxed = one;
    // Halving as an integer keeps the box a whole number of pixels, so the exact width comparison
    // below holds: a 51 pixel line gives a box of 25.
    boxed.boxWidth = static_cast<float>(line.width / 2);
    eng::RenderedText wrapped = eng::TextRenderer::getInstance().renderText(boxed);
    ASSERT_NE(wrapped.texture, nullptr);
    EXPECT_EQ(wrapped.width, static_cast<int>(boxed.boxWidth));
    // The 4 pixels of slack allow for two lines not being exactly twice as tall as one. With a 15
    // pixel line the limit is 26, which a single line still fails.
    EXPECT_GE(wrapped.height, 2 * line.height - 4);  // at least two lines
    Ink ink = inkOf(drawText(wrapped), wrapped.width, wrapped.height);
    EXPECT_LT(ink.maxX, wrapped.width);
}

TEST_F(TextTest, UnshippedFontFallsBackToTheDefault) {
    // Read before any override is set, as the later checks compare against it.
    const std::string fallback = eng::getDefaultFontPath();
    ASSERT_FALSE(fallback.empty());
    EXPECT_TRUE(std::filesystem::exists(fallback));
    EXPECT_EQ(eng::resolveFontPath("HoboStd.otf"), fallback);
    EXPECT_NE(eng::TextRenderer::getInstance().renderText(request("Go")).texture, nullptr);

    // An override names another file; an override that does not exist is ignored.
    const std::string other = std::filesystem::path(fallback).parent_path() / "DejaVuSans.ttf";
    // This font may be absent on the machine, in which case only this step is skipped.
    if (std::filesystem::exists(other)) {
        eng::setDefaultFontPath(other);
        EXPECT_EQ(eng::resolveFontPath("HoboStd.otf"), other);
    }
    // The missing file must lead back to the original default, not to the override set just above.
    eng::setDefaultFontPath(path("no-such-font.ttf"));
    EXPECT_EQ(eng::resolveFontPath("HoboStd.otf"), fallback);
    eng::setDefaultFontPath("");
}

TEST_F(TextTest, CacheReturnsTheSameTextureAndDropsTheLeastRecent) {
    auto& text = eng::TextRenderer::getInstance();
    text.setCacheCapacity(2);
    // The renderer is shared between tests, so renders are counted relative to this value.
    const std::uint64_t before = text.getRenderCount();
    auto a1 = text.renderText(request("A"));
    auto a2 = text.renderText(request("A"));
    EXPECT_EQ(a1.texture, a2.texture);
    // Holds only if no earlier test has left this same "A" request in the cache.
    EXPECT_EQ(text.getRenderCount(), before + 1);

    TextRequest redA = request("A");
    redA.color = {255, 0, 0, 255};
    EXPECT_NE(text.renderText(redA).texture, a1.texture);  // colour is part of the key
    text.renderText(request("A"));                         // A is most recent again
    text.renderText(request("B"));                         // evicts red A
    EXPECT_EQ(text.getCacheSize(), 2u);
    // Asking for A first must be a hit. Red A then has to be rendered again, which shows that it
    // was the entry dropped when B came in.
    const std::uint64_t mid = text.getRenderCount();
    text.renderText(request("A"));
    EXPECT_EQ(text.getRenderCount(), mid);
    text.renderText(redA);
    EXPECT_EQ(text.getRenderCount(), mid + 1);
    // The instance outlives this test, so a capacity of 2 would carry over to the next ones.
    text.setCacheCapacity(eng::TextRenderer::kDefaultCacheCapacity);
}

TEST(HexColor, ParsesSixAndEightDigitsAndRejectsJunk) {
    const Color4B fallback{1, 2, 3, 4};
    struct Case {
        const char* text;
        Color4B want;
        // Kept apart from the wanted colour because the fallback alone does not reveal an error:
        // empty text yields it silently, junk yields it with a message.
        bool bad;
    };
    // Six digits imply alpha 255, eight carry their own (80 is 128), and a leading # and lower
    // case are accepted. Seven digits or a space inside are rejected outright, with no partial
    // result.
    const Case cases[] = {
        {"FF000080", {255, 0, 0, 128}, false}, {"00ff7f", {0, 255, 127, 255}, false},
        {"#102030", {16, 32, 48, 255}, false}, {"", fallback, false},
        {"FFF", fallback, true},               {"GG0000", fallback, true},
        {"FF00000", fallback, true},           {"FF 000", fallback, true},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message from one cannot be mistaken for the next one's.
        std::string error;
        EXPECT_EQ(eng::parseHexColor(c.text, fallback, &error), c.want) << c.text;
        EXPECT_EQ(!error.empty(), c.bad) << c.text;
        if (c.bad) {
            // The message has to quote the rejected text, so that a bad value can be found in its
            // source.
            EXPECT_NE(error.find(c.text), std::string::npos) << error;
        }
    }
}

} // namespace
