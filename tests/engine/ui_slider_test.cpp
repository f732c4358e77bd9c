// Slider: a finger sets the value under it and drags it, clamped at the ends; the
// change callback hears every change and the end once; the fill is cut at the value.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/slider.h"
#include "ui_fixture.h"

using namespace uitest;

namespace {

struct Heard {
    int percent;
    bool finished;
    bool operator==(const Heard&) const = default;
};

class SliderTest : public UiTest {
protected:
    // Track 100 x 10 (blue), fill 100 x 10 (green), knob 10 x 20 (red): the slider is
    // 110 x 20 with its track from x + 5 to x + 105.
    void SetUp() override {
        UiTest::SetUp();
        slider = eng::Slider::create(solidPng("track.png", 100, 10, kBlue), solidPng("fill.png", 100, 10, kGreen),
                                     solidPng("knob.png", 10, 20, kRed));
        ASSERT_NE(slider, nullptr);
        slider->setPosition(kX, kY);
        slider->addChangeListener([this](eng::Slider*, int p, bool f) { heard.push_back({p, f}); });
        scene->addChild(slider);
    }
    // The design point of value p on the track, at the slider's middle height.
    static eng::Vec2 pointOf(int p) { return {kX + 5.f + static_cast<float>(p), kY + 10.f}; }

    static constexpr float kX = 10.f, kY = 40.f;
    eng::RefPtr<eng::Slider> slider;
    std::vector<Heard> heard;
};

} // namespace

TEST_F(SliderTest, SizeCoversTheTrackAndHalfAKnobEachSide) {
    EXPECT_FLOAT_EQ(slider->getContentSize().width, 110.f);
    EXPECT_FLOAT_EQ(slider->getContentSize().height, 20.f);
    EXPECT_EQ(slider->getPercent(), eng::Slider::kMaxPercent) << "full by default";
    slider->setPercent(150);
    EXPECT_EQ(slider->getPercent(), 100);
    slider->setPercent(-3);
    EXPECT_EQ(slider->getPercent(), 0);
    EXPECT_TRUE(heard.empty()) << "setting it in code is no change by the player";
}

TEST_F(SliderTest, ATapSetsTheValueUnderTheFingerAndEndsOnce) {
    tap(pointOf(25));
    EXPECT_EQ(slider->getPercent(), 25);
    EXPECT_EQ(heard, (std::vector<Heard>{{25, false}, {25, true}}));
    EXPECT_FALSE(slider->isDragging());
}

TEST_F(SliderTest, ADragFollowsTheFingerBeyondBothEndsClamped) {
    press(pointOf(40));
    move(pointOf(60));
    move(pointOf(60)); // no change, nothing heard
    move({127.f, kY + 30.f}); // right of the slider and above it
    EXPECT_EQ(slider->getPercent(), 100);
    move({0.f, 0.f});
    EXPECT_EQ(slider->getPercent(), 0);
    release({0.f, 0.f});
    EXPECT_EQ(heard, (std::vector<Heard>{{40, false}, {60, false}, {100, false}, {0, false}, {0, true}}));
}

TEST_F(SliderTest, TheFillIsCutAtTheValueUnderTheKnob) {
    slider->setPercent(50);
    drawScene();
    EXPECT_EQ(at(kX + 25.f, kY + 10.f), kGreen) << "filled left of the value";
    EXPECT_EQ(at(kX + 85.f, kY + 10.f), kBlue) << "bare track right of it";
    EXPECT_EQ(at(kX + 55.f, kY + 17.f), kRed) << "the knob at the value, taller than the track";
    slider->setPercent(0);
    drawScene();
    EXPECT_EQ(at(kX + 25.f, kY + 10.f), kBlue) << "nothing filled at 0";
}

TEST_F(SliderTest, LeavingTheSceneMidDragEndsTheDrag) {
    press(pointOf(30));
    ASSERT_TRUE(slider->isDragging());
    slider->removeFromParent();
    EXPECT_FALSE(slider->isDragging());
    EXPECT_EQ(heard, (std::vector<Heard>{{30, false}, {30, true}}));
}
