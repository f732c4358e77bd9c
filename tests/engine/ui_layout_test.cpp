// Containers and bars: parallax speeds, clipping, loading bars, colour layers.
#include "ui_fixture.h"

#include "engine/ui/clipping_node.h"
#include "engine/ui/color_layer.h"
#include "engine/ui/image_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/parallax_node.h"
#include "engine/ui/sprite.h"

using eng::Vec2;
using rendertest::near;
using namespace uitest;

namespace {

using UiLayoutTest = UiTest;

TEST_F(UiLayoutTest, ParallaxChildrenMoveAtTheirRatio) {
    auto world = eng::Node::create();
    auto parallax = eng::ParallaxNode::create();
    auto far = eng::Node::create();
    auto near_ = eng::Node::create();
    parallax->addChild(far, -1, Vec2(0.5f, 0.f), Vec2(10, 20));
    parallax->addChild(near_, 0, Vec2(1.f, 1.f), Vec2(5, 0));
    world->addChild(parallax);
    scene->addChild(world);
    // The camera moves the world (the parallax node's parent) left by 200.
    world->setPosition(-200, -40);
    parallax->updatePositions();
    // Seen on screen: ratio 0.5 moved by half, ratio 1 with the world, y ratio 0 stays.
    EXPECT_EQ(far->convertToWorldSpace({0, 0}), Vec2(10 - 100, 20));
    EXPECT_EQ(near_->convertToWorldSpace({0, 0}), Vec2(5 - 200, -40));
    EXPECT_EQ(far->getPosition(), Vec2(10 + 100, 20 + 40));
    // Drawing refreshes the positions too.
    world->setPosition(-400, 0);
    drawScene();
    EXPECT_EQ(far->convertToWorldSpace({0, 0}), Vec2(10 - 200, 20));
}

TEST_F(UiLayoutTest, ClippingNodeDrawsChildrenOnlyInsideItsBox) {
    auto clip = eng::ClippingNode::create(eng::Size(20, 20));
    clip->setPosition(30, 30);
    clip->setScale(2);  // 40 x 40 on screen: 30..70
    auto s = eng::Sprite::create(solidPng("big.png", 40, 40, kWhite));
    s->setPosition(-5, -5);
    clip->addChild(s);
    scene->addChild(clip);
    auto outside = eng::Sprite::create(solidPng("small.png", 4, 4, kRed));
    outside->setPosition(2, 2);
    scene->addChild(outside);  // not under the clip
    drawScene();
    EXPECT_TRUE(near(at(31, 31), kWhite));
    EXPECT_TRUE(near(at(69, 69), kWhite));
    EXPECT_TRUE(near(at(29, 40), kBlack));
    EXPECT_TRUE(near(at(71, 40), kBlack));
    EXPECT_TRUE(near(at(3, 3), kRed));
}

TEST_F(UiLayoutTest, LoadingBarShowsItsPercentFromEitherEnd) {
    using Dir = eng::LoadingBar::Direction;
    struct Case { float percent; Dir dir; float litFrom, litTo; };  // world x span drawn
    const Case cases[] = {
        {0, Dir::LeftToRight, 0, 0},       {50, Dir::LeftToRight, 10, 50}, {100, Dir::LeftToRight, 10, 90},
        {50, Dir::RightToLeft, 50, 90},    {150, Dir::LeftToRight, 10, 90}, {-5, Dir::RightToLeft, 0, 0},
    };
    auto bar = eng::LoadingBar::create(solidPng("bar.png", 80, 6, kGreen));
    bar->setPosition(10, 10);
    scene->addChild(bar);
    for (const Case& c : cases) {
        bar->setDirection(c.dir);
        bar->setPercent(c.percent);
        EXPECT_EQ(bar->getContentSize(), eng::Size(80, 6));
        drawScene();
        for (float x = 10.5f; x < 90; x += 4) {
            const bool lit = x > c.litFrom && x < c.litTo;
            EXPECT_TRUE(near(at(x, 13), lit ? kGreen : kBlack)) << c.percent << "% x=" << x;
        }
    }
}

TEST_F(UiLayoutTest, PopupLayerDimsWithoutFadingItsWidgets) {
    auto layer = eng::ColorLayer::create(eng::Color4B{0, 0, 0, 255});
    layer->setOpacity(200);
    EXPECT_EQ(layer->getContentSize(), director().getVisibleSize());
    auto image = eng::ImageView::create(solidPng("w.png", 10, 10, kWhite));
    image->setPosition(40, 40);
    layer->addChild(image);
    auto under = eng::Sprite::create(solidPng("under.png", 128, 96, kWhite));
    scene->addChild(under);
    scene->addChild(layer);
    drawScene();
    EXPECT_TRUE(near(at(5, 5), eng::Color4B{55, 55, 55, 255}, 4));  // white dimmed by 200/255 black
    EXPECT_TRUE(near(at(45, 45), kWhite));                          // the widget stays opaque
}

} // namespace
