// Labels: outlined text inside a box at the aligned place, sizes, and no re-render
// while nothing changes.
#include "ui_fixture.h"

#include "engine/ui/label.h"

using eng::HAlign;
using eng::Label;
using eng::VAlign;
using namespace uitest;

namespace {

struct Ink {
    int count = 0;
    int minX = 1 << 20, minY = 1 << 20, maxX = -1, maxY = -1;  // design points, y up
    int outline = 0;  // pixels of the outline colour
};

class LabelTest : public UiTest {
protected:
    Ink findInk() {
        Ink ink;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const eng::Color4B c = at(x + 0.5f, y + 0.5f);
                if (c.r < 40 && c.g < 40 && c.b < 40) continue;
                ++ink.count;
                ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
                ink.outline += c.b > 200 && c.r < 60 && c.g < 60;
            }
        return ink;
    }
};

TEST_F(LabelTest, OutlinedTextInABoxSitsAtTheAlignedCorner) {
    struct Case { HAlign h; VAlign v; bool right; bool bottom; };
    const Case cases[] = {{HAlign::Left, VAlign::Top, false, false}, {HAlign::Right, VAlign::Bottom, true, true}};
    for (const Case& c : cases) {
        scene->removeAllChildren();
        auto label = Label::create("Hi", "", 20);
        label->setTextColor(eng::Color4B{255, 255, 255, 255});
        label->enableOutline(eng::Color4B{0, 0, 255, 255}, 2);
        label->setDimensions(100, 60);
        label->setHorizontalAlignment(c.h);
        label->setVerticalAlignment(c.v);
        label->setPosition(10, 20);
        scene->addChild(label);
        EXPECT_EQ(label->getContentSize(), eng::Size(100, 60));
        drawScene();
        const Ink ink = findInk();
        ASSERT_GT(ink.count, 20);
        EXPECT_GT(ink.outline, 5);
        // Inside the box (10..110, 20..80) ...
        EXPECT_GE(ink.minX, 10);
        EXPECT_LT(ink.maxX, 110);
        EXPECT_GE(ink.minY, 20);
        EXPECT_LT(ink.maxY, 80);
        // ... and in the aligned half of it.
        const float midX = (ink.minX + ink.maxX) / 2.f, midY = (ink.minY + ink.maxY) / 2.f;
        EXPECT_EQ(midX > 60, c.right);
        EXPECT_EQ(midY < 50, c.bottom);
    }
}

TEST_F(LabelTest, SizeFollowsTheTextWithoutABox) {
    auto label = Label::create("Hello", "", 20);
    const eng::Size small = label->getContentSize();
    EXPECT_GT(small.width, 0);
    EXPECT_GT(small.height, 0);
    label->setString("Hello, world");
    EXPECT_GT(label->getContentSize().width, small.width);
    label->setString("");
    EXPECT_EQ(label->getContentSize(), eng::Size(0, 0));
}

TEST_F(LabelTest, UnchangedTextIsNotRenderedAgain) {
    auto label = Label::create("Gold 120", "", 24);
    scene->addChild(label);
    auto& text = eng::TextRenderer::getInstance();
    drawScene();
    const auto before = text.getRenderCount();
    for (int i = 0; i < 5; ++i) drawScene();
    label->setString("Gold 120");
    label->setTextColor(label->getTextColor());
    drawScene();
    EXPECT_EQ(text.getRenderCount(), before);
    label->setString("Gold 121");
    drawScene();
    EXPECT_EQ(text.getRenderCount(), before + 1);
}

// A HUD sets text, colour and outline every frame; the text is rasterised once, when
// drawn, and a label that is only measured or never drawn is not rasterised at all.
TEST_F(LabelTest, TextIsRasterisedOnceWhenDrawnNotInItsSetters) {
    auto& text = eng::TextRenderer::getInstance();
    auto label = Label::create("Gold 1", "", 24);
    const auto start = text.getRenderCount();
    label->setString("Gold 2");
    label->enableOutline({0, 0, 0, 255}, 2);
    label->setTextColor({255, 220, 0, 255});
    EXPECT_EQ(text.getRenderCount(), start) << "setters only note the change";

    const eng::Size measured = label->getContentSize();
    EXPECT_GT(measured.width, 0.f);
    EXPECT_EQ(text.getRenderCount(), start) << "measuring lays out, it does not rasterise";

    scene->addChild(label);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(kWidth / 2.f, kHeight / 2.f);
    for (int frame = 3; frame < 6; ++frame) {
        label->setString("Gold " + std::to_string(frame));
        label->enableOutline({0, 0, 0, 255}, 2);
        label->setTextColor({255, 220, 0, 255});
        const auto renders = text.getRenderCount();
        const auto layouts = text.getLayoutCount();
        drawScene();
        EXPECT_EQ(text.getRenderCount(), renders + 1) << "frame " << frame;
        EXPECT_EQ(text.getLayoutCount(), layouts + 1) << "frame " << frame << ": laid out once, for size and drawing";
    }
    // The drawn size is the one measured for the same text: the anchor placed it right.
    EXPECT_EQ(label->getContentSize(), label->getTextSize());
    const Ink ink = findInk();
    EXPECT_GT(ink.count, 0);
    EXPECT_NEAR((ink.minX + ink.maxX) / 2.f, kWidth / 2.f, 3.f);

    auto hidden = Label::create("Never drawn", "", 24);
    scene->addChild(hidden);
    hidden->setVisible(false);
    const auto renders = text.getRenderCount();
    drawScene();
    EXPECT_EQ(text.getRenderCount(), renders);
}

} // namespace
