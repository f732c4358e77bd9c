// Buttons: pressed look and zoom, taps and cancels, disabled and hidden buttons,
// handlers that tear down the screen, overridden release, independent size.
#include "ui_fixture.h"

#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/color_layer.h"

using eng::Button;
using eng::TouchEventType;
using eng::Vec2;
using rendertest::near;
using namespace uitest;

namespace {

// A 20x10 button centred at (40, 30): white normal picture, red pressed picture.
class ButtonTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        screen = eng::ColorLayer::create();
        scene->addChild(screen);
        button = Button::create(solidPng("normal.png", 20, 10, kWhite), solidPng("pressed.png", 20, 10, kRed));
        ASSERT_NE(button, nullptr);
        button->setAnchorPoint({0.5f, 0.5f});
        button->setPosition(kCentre);
        button->addClickEventListener([this](eng::Widget*) { ++clicks; });
        button->addTouchEventListener([this](eng::Widget*, TouchEventType t) { events.push_back(t); });
        screen->addChild(button);
    }
    void TearDown() override {
        button = nullptr;
        screen = nullptr;
        UiTest::TearDown();
    }

    static constexpr Vec2 kCentre{40, 30};
    static constexpr Vec2 kOutside{100, 80};
    eng::RefPtr<eng::ColorLayer> screen;
    eng::RefPtr<Button> button;
    int clicks = 0;
    std::vector<TouchEventType> events;
};

TEST_F(ButtonTest, PressShowsThePressedPictureZoomedAndReleaseInsideClicks) {
    press(kCentre);
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_FLOAT_EQ(button->getCurrentZoom(), 1.f + Button::kDefaultZoomScale);
    drawScene();
    EXPECT_TRUE(near(at(40, 30), kRed));
    // 1.1 x 20 = 22 wide: one point past the unpressed right edge is still drawn.
    EXPECT_TRUE(near(at(50.5f, 30), kRed));
    EXPECT_EQ(clicks, 0);

    release(kCentre);
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(events, (std::vector{TouchEventType::Began, TouchEventType::Ended}));
    drawScene();
    EXPECT_TRUE(near(at(40, 30), kWhite));
    EXPECT_TRUE(near(at(50.5f, 30), kBlack));
}

TEST_F(ButtonTest, LeavingTheButtonUnpressesAndReleasingOutsideCancels) {
    press(kCentre);
    move(kOutside);
    EXPECT_FALSE(button->isHighlighted());
    move(kCentre + Vec2(5, 0));
    EXPECT_TRUE(button->isHighlighted());
    move(kOutside);
    release(kOutside);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(events.back(), TouchEventType::Canceled);
    EXPECT_FALSE(button->isHighlighted());
}

TEST_F(ButtonTest, PressedButtonLeavingTheTreeHearsCanceledAndNeverClicks) {
    struct Case {
        const char* name;
        void (*leave)(eng::Node& screen);
    };
    const Case cases[] = {
        {"screen frozen under a popup", [](eng::Node& s) { s.freeze(); }},
        {"screen removed", [](eng::Node& s) { s.removeFromParent(); }}, // last: strips the listeners
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        clicks = 0;
        press(kCentre);
        c.leave(*screen);
        EXPECT_EQ(events, (std::vector{TouchEventType::Began, TouchEventType::Canceled}));
        EXPECT_FALSE(button->isHighlighted());
        screen->thaw();
        release(kCentre);
        EXPECT_EQ(clicks, 0);
        EXPECT_EQ(events.size(), 2u) << "the rest of that touch is not heard";
    }
}

TEST_F(ButtonTest, DisabledHiddenOrUntouchableButtonsIgnoreTaps) {
    struct Case {
        const char* name;
        void (*setUp)(Button&, eng::Node& screen);
        bool releaseIgnored;  // releaseUpEvent() does nothing either
    };
    const Case cases[] = {
        {"disabled", [](Button& b, eng::Node&) { b.setEnabled(false); }, true},
        {"hidden", [](Button& b, eng::Node&) { b.setVisible(false); }, true},
        {"hidden parent", [](Button&, eng::Node& s) { s.setVisible(false); }, true},
        {"touch off", [](Button& b, eng::Node&) { b.setTouchEnabled(false); }, false},
    };
    for (const Case& c : cases) {
        button->setEnabled(true);
        button->setVisible(true);
        button->setTouchEnabled(true);
        screen->setVisible(true);
        clicks = 0;
        c.setUp(*button, *screen);
        tap(kCentre);
        EXPECT_EQ(clicks, 0) << c.name;
        button->releaseUpEvent();
        EXPECT_EQ(clicks, c.releaseIgnored ? 0 : 1) << c.name;
    }
}

TEST_F(ButtonTest, NotBrightGreysTheNormalPictureOrShowsTheDisabledOne) {
    button->setBright(false);
    drawScene();
    EXPECT_TRUE(near(at(40, 30), eng::Color4B{128, 128, 128, 255}, 4));
    button->loadTextureDisabled(solidPng("disabled.png", 20, 10, kBlue));
    drawScene();
    EXPECT_TRUE(near(at(40, 30), kBlue));
    // Still enabled: a tap clicks although it looks disabled.
    tap(kCentre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ClickHandlerMayDestroyItsScreen) {
    // The handler drops every reference to the button and its screen.
    button->addClickEventListener([this](eng::Widget*) {
        ++clicks;
        scene->removeAllChildren();
        screen = nullptr;
        button = nullptr;
    });
    tap(kCentre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ButtonTest, SimulatedReleaseMayDestroyItsScreen) {
    // The touch-ended handler runs first and tears down; the click handler still runs.
    Button* raw = button.get();
    button->addTouchEventListener([this](eng::Widget*, TouchEventType t) {
        if (t != TouchEventType::Ended) return;
        scene->removeAllChildren();
        screen = nullptr;
        button = nullptr;
    });
    raw->releaseUpEvent();
    EXPECT_EQ(clicks, 1);
}

// A subclass that does its own work in the release step, like a button with a sound.
class CountingButton : public Button {
public:
    static eng::RefPtr<CountingButton> create(const std::string& normal) {
        return eng::create<CountingButton>(normal, std::string(), std::string(), eng::TextureResType::Local);
    }
    void releaseUpEvent() override {
        if (!isEnabled() || !isVisibleInTree()) return;
        ++overrideCalls;
        Button::releaseUpEvent();
    }
    int overrideCalls = 0;

protected:
    CountingButton() = default;
    template <class T, class... Args>
    friend eng::RefPtr<T> eng::create(Args&&... args);
};

TEST_F(ButtonTest, RealTapsGoThroughTheOverriddenRelease) {
    auto b = CountingButton::create(solidPng("sub.png", 10, 10, kWhite));
    b->setPosition(100, 10);
    int subClicks = 0;
    b->addClickEventListener([&subClicks](eng::Widget*) { ++subClicks; });
    screen->addChild(b);
    tap({105, 15});
    EXPECT_EQ(b->overrideCalls, 1);
    EXPECT_EQ(subClicks, 1);
}

TEST_F(ButtonTest, SizeCanBeSetApartFromThePicture) {
    button->setContentSize(eng::Size(60, 40));  // remembered while the size adapts
    EXPECT_EQ(button->getContentSize(), eng::Size(20, 10));
    button->ignoreContentAdaptWithSize(false);
    EXPECT_EQ(button->getContentSize(), eng::Size(60, 40));
    // Outside the picture's old box, inside the new one.
    tap(kCentre + Vec2(25, 15));
    EXPECT_EQ(clicks, 1);
    drawScene();  // the picture is stretched over the box
    EXPECT_TRUE(near(at(kCentre.x + 28, kCentre.y + 18), kWhite));
}

TEST_F(ButtonTest, TitleIsCentredOnTheButton) {
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(eng::Size(80, 40));
    button->loadTextureNormal("");
    button->setTitleText("O");
    button->setTitleFontSize(24);
    button->setTitleColor(eng::Color3B{0, 255, 0});
    drawScene();
    // Ink appears around the centre and nowhere near the edges of the box.
    int nearCentre = 0, farOut = 0;
    for (int dy = -20; dy < 20; ++dy)
        for (int dx = -40; dx < 40; ++dx) {
            const bool ink = at(kCentre.x + dx + 0.5f, kCentre.y + dy + 0.5f).g > 100;
            (std::abs(dx) < 12 && std::abs(dy) < 14 ? nearCentre : farOut) += ink;
        }
    EXPECT_GT(nearCentre, 10);
    EXPECT_EQ(farOut, 0);
}

} // namespace

// The main menu's start area and the fight's touch areas: a clear picture stretched over
// a large box, or a faded button, draws nothing at all yet still takes its taps.
TEST_F(ButtonTest, ClearAndFadedButtonsCostNoDrawingButStillTakeTaps) {
    screen->setVisible(false);
    auto area = Button::create(solidPng("clear.png", 8, 8, eng::Color4B{0, 0, 0, 0}));
    ASSERT_NE(area, nullptr);
    area->ignoreContentAdaptWithSize(false);
    area->setContentSize(eng::Size(kWidth, kHeight / 2.f));
    area->setAnchorPoint({0.f, 0.f});
    area->setTitleText("");  // an empty caption draws nothing either
    int areaClicks = 0;
    area->addClickEventListener([&](eng::Widget*) { ++areaClicks; });
    scene->addChild(area);

    auto faded = Button::create(solidPng("white.png", 20, 10, kWhite));
    ASSERT_NE(faded, nullptr);
    faded->setAnchorPoint({0.5f, 0.5f});
    faded->setPosition({40.f, 70.f});
    faded->setOpacity(0);
    int fadedClicks = 0;
    faded->addClickEventListener([&](eng::Widget*) { ++fadedClicks; });
    // A child of a faded node fades with it.
    auto child = eng::Sprite::create(solidPng("child.png", 6, 6, kRed));
    faded->addChild(child);
    scene->addChild(faded);

    drawScene();
    EXPECT_EQ(renderer_->getDrawCallCount(), 0);
    EXPECT_TRUE(near(at(40, 70), kBlack));
    tap({100.f, 20.f});
    tap({40.f, 70.f});
    EXPECT_EQ(areaClicks, 1);
    EXPECT_EQ(fadedClicks, 1);

    // Brought back, the faded button draws again: its picture and its child.
    faded->setOpacity(255);
    drawScene();
    EXPECT_EQ(renderer_->getDrawCallCount(), 2);
    EXPECT_TRUE(near(at(45, 72), kWhite));
}
