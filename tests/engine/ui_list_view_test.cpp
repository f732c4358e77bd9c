// List views: taps reach item buttons, drags scroll and click nothing, bounce back
// to the ends, clipping of drawing and touches.
#include "ui_fixture.h"

#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/row_layout.h"

using eng::Button;
using eng::ListView;
using eng::TouchEventType;
using eng::Vec2;
using rendertest::near;
using namespace uitest;

namespace {

// A 100x60 list at (10, 10) of five 100x30 rows, each with a 20x20 white button at
// its left: row i's button spans world y 50 - 30 i .. 70 - 30 i while unscrolled.
class ListViewTest : public UiTest {
protected:
    static constexpr int kRows = 5;
    void SetUp() override {
        UiTest::SetUp();
        list = ListView::create(eng::Size(100, 60));
        list->setPosition(10, 10);
        scene->addChild(list);
        const std::string picture = solidPng("item.png", 20, 20, kWhite);
        for (int i = 0; i < kRows; ++i) {
            auto row = eng::RowLayout::create(eng::Size(100, 30), 10);
            auto b = Button::create(picture);
            b->addClickEventListener([this, i](eng::Widget*) { clicks.push_back(i); });
            b->addTouchEventListener([this](eng::Widget*, TouchEventType t) {
                if (t == TouchEventType::Canceled) ++cancels;
            });
            row->addItem(b);
            list->pushBackItem(row);
        }
    }
    void TearDown() override {
        list = nullptr;
        UiTest::TearDown();
    }
    static Vec2 buttonCentre(int row, float scrolled = 0) { return {20, 60 - 30.f * row + scrolled}; }

    eng::RefPtr<ListView> list;
    std::vector<int> clicks;
    int cancels = 0;
};

TEST_F(ListViewTest, ItemsStackFromTheTop) {
    EXPECT_FLOAT_EQ(list->getMaxScroll(), 150 - 60);
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 0);
    const Vec2 topRowButton = list->getItem(0)->getChildren()[0]->convertToWorldSpace({0, 0});
    EXPECT_FLOAT_EQ(topRowButton.x, 10);
    EXPECT_FLOAT_EQ(topRowButton.y, 50);
}

TEST_F(ListViewTest, TapOnAnItemButtonClicksIt) {
    tap(buttonCentre(1));
    // A wobble below the scroll threshold is still a tap.
    press(buttonCentre(0));
    move(buttonCentre(0) + Vec2(0, ListView::kScrollThreshold - 2));
    release(buttonCentre(0) + Vec2(0, ListView::kScrollThreshold - 2));
    EXPECT_EQ(clicks, (std::vector{1, 0}));
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 0);
}

TEST_F(ListViewTest, DragScrollsAndClicksNothing) {
    struct Case { const char* name; Vec2 start; };
    for (const Case c : {Case{"on a button", buttonCentre(1)}, Case{"between buttons", Vec2(80, 30)}}) {
        list->jumpToTop();
        clicks.clear();
        press(c.start);
        move(c.start + Vec2(0, 15));
        move(c.start + Vec2(0, 30));
        EXPECT_TRUE(list->isScrolling()) << c.name;
        release(c.start + Vec2(0, 30));
        EXPECT_TRUE(clicks.empty()) << c.name;
        EXPECT_FLOAT_EQ(list->getScrollOffset(), 30) << c.name;  // the content followed the finger
    }
    EXPECT_EQ(cancels, 1);  // the button under the first drag was told
    // The next tap clicks the button that scrolled under the finger.
    tap(buttonCentre(2, 30));
    EXPECT_EQ(clicks, (std::vector{2}));
}

TEST_F(ListViewTest, OverscrollSpringsBackToTheEdge) {
    struct Case { const char* name; float startOffset; float dragY; float edge; };
    const Case cases[] = {{"top", 0, -40, 0}, {"bottom", 90, 40, 90}};
    for (const Case& c : cases) {
        if (c.startOffset > 0) list->jumpToBottom(); else list->jumpToTop();
        press({80, 40});
        move({80, 40 + c.dragY});
        const float pulled = list->getScrollOffset() - c.edge;
        EXPECT_NE(pulled, 0) << c.name;
        EXPECT_LT(std::abs(pulled), std::abs(c.dragY)) << c.name;  // damped past the end
        release({80, 40 + c.dragY});
        EXPECT_TRUE(list->isBouncing()) << c.name;
        frames(6);  // 0.1 s: on the way back
        EXPECT_LT(std::abs(list->getScrollOffset() - c.edge), std::abs(pulled)) << c.name;
        EXPECT_NE(list->getScrollOffset(), c.edge) << c.name;
        frames(20);  // past 0.3 s
        EXPECT_FLOAT_EQ(list->getScrollOffset(), c.edge) << c.name;
        EXPECT_FALSE(list->isBouncing()) << c.name;
    }
}

TEST_F(ListViewTest, WithoutBounceTheContentStopsAtTheEnds) {
    list->setBounceEnabled(false);
    press({80, 40});
    move({80, 0});
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 0);
    release({80, 0});
    EXPECT_FALSE(list->isBouncing());
}

TEST_F(ListViewTest, ItemsOutsideTheViewAreNeitherDrawnNorTouchable) {
    drawScene();
    EXPECT_TRUE(near(at(20, 60), kWhite));
    // Row 2's button lies at world y -10..10, below the list's bottom edge (y 10).
    EXPECT_TRUE(near(at(20, 5), kBlack));
    tap({20, 5});
    EXPECT_TRUE(clicks.empty());
    // Scrolled into view it works.
    list->jumpToItem(2);
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 60);
    tap(buttonCentre(2, 60));
    EXPECT_EQ(clicks, (std::vector{2}));
}

TEST_F(ListViewTest, RemovingItemsKeepsTheOffsetInRange) {
    list->jumpToBottom();
    list->removeItem(4);
    list->removeItem(3);
    EXPECT_FLOAT_EQ(list->getMaxScroll(), 30);
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 30);
    list->removeAllItems();
    EXPECT_TRUE(list->getItems().empty());
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 0);
    tap({80, 40});  // an empty list takes touches without trouble
}

} // namespace
