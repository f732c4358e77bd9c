// The player's touch layout: the rules its edits keep at every screen height the game
// fits (a fingertip at least, no overlap, nothing off the visible area), the
// left-handed mirror, reset, and its saved text read back, damaged or not.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/kv_store.h"
#include "fight/touch_layout.h"
#include "test_support/headless_harness.h"

namespace {

constexpr float kShort = TouchLayout::kMinVisibleHeight; // 1.8:1
constexpr float kTall = TouchLayout::kMaxVisibleHeight;  // 4:3
constexpr float kWide = 720.f;                           // 16:9 and every show-all screen up to 2.22:1 and past

bool overlaps(const eng::Rect& a, const eng::Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() && b.getMinY() < a.getMaxY();
}

// Every rule, checked from the outside at the heights a screen can have.
void expectSound(const TouchLayout& layout) {
    for (float h : {kShort, kWide, 800.f, kTall}) {
        for (int i = 0; i < kTouchControlCount; ++i) {
            const auto c = static_cast<TouchControl>(i);
            const eng::Rect box = layout.getBox(c, h);
            SCOPED_TRACE(std::string(getTouchControlName(c)) + " at height " + std::to_string(h));
            EXPECT_GE(std::min(box.size.width, box.size.height), TouchLayout::kMinSide);
            EXPECT_LE(std::max(box.size.width, box.size.height), TouchLayout::kMaxSide);
            EXPECT_GE(box.getMinX(), 0.f);
            EXPECT_LE(box.getMaxX(), TouchLayout::kCanvasWidth);
            EXPECT_GE(box.getMinY(), 0.f);
            EXPECT_LE(box.getMaxY(), h + 0.01f);
            for (int j = i + 1; j < kTouchControlCount; ++j)
                EXPECT_FALSE(overlaps(box, layout.getBox(static_cast<TouchControl>(j), h)))
                    << "covers " << getTouchControlName(static_cast<TouchControl>(j));
        }
    }
}

} // namespace

TEST(TouchLayout, TheShippedLayoutAndItsMirrorKeepEveryRule) {
    const TouchLayout layout = TouchLayout::getDefault();
    EXPECT_EQ(layout.check(), "");
    expectSound(layout);
    TouchLayout mirrored = layout;
    mirrored.mirror();
    EXPECT_EQ(mirrored.check(), "");
    expectSound(mirrored);
}

TEST(TouchLayout, EditsThatBreakARuleAreRefusedWithWhyAndChangeNothing) {
    using C = TouchControl;
    struct Case {
        const char* what;
        std::function<std::string(TouchLayout&)> edit;
        const char* why; // a part of the refusal
    };
    const Case cases[] = {
        {"attack dropped onto jump", [](TouchLayout& l) { return l.move(C::Attack, {975, 95}, kWide); }, "cover"},
        {"attack half off the right edge", [](TouchLayout& l) { return l.move(C::Attack, {1250, 90}, kWide); }, "off"},
        {"left half off the left edge on a 4:3 screen", [](TouchLayout& l) { return l.move(C::Left, {40, 300}, kTall); },
         "off"},
        {"special dropped at the top of a 4:3 screen, above the canvas's top",
         [](TouchLayout& l) { return l.move(C::Special, {640, 930}, kTall); }, "off"},
        {"kept to the bottom, fits 16:9 but not the shortest screen",
         [](TouchLayout& l) { return l.setPlace(C::Attack, {{640, 625}, 1.f, TouchEdge::Bottom}); }, "shortest"},
        {"kept to the top, fits 16:9 but sinks under the shortest screen's bottom",
         [](TouchLayout& l) { return l.setPlace(C::Special, {{640, 70}, 1.f, TouchEdge::Top}); }, "shortest"},
        {"pause kept to the top just above skill 4: they meet on the shortest screen",
         [](TouchLayout& l) { return l.setPlace(C::Pause, {{1204, 355}, 1.f, TouchEdge::Top}); }, "cover"},
        {"special kept to the top under jump: it rises into jump on a 4:3 screen",
         [](TouchLayout& l) {
             EXPECT_EQ(l.setPlace(C::Jump, {{640, 500}, 1.f, TouchEdge::Bottom}), "");
             return l.setPlace(C::Special, {{640, 300}, 1.f, TouchEdge::Top});
         },
         "cover"},
        {"a skill shrunk below a fingertip", [](TouchLayout& l) { return l.resize(C::Skill1, 0.7f); }, "fingertip"},
        {"pause shrunk below a fingertip", [](TouchLayout& l) { return l.resize(C::Pause, 0.9f); }, "fingertip"},
        {"left grown past the largest", [](TouchLayout& l) { return l.resize(C::Left, 1.5f); }, "larger"},
        {"a grown attack reaching past the corner", [](TouchLayout& l) { return l.resize(C::Attack, 1.3f); }, "off"},
        {"a grown skill reaching over its neighbour", [](TouchLayout& l) { return l.resize(C::Skill2, 1.2f); }, "cover"},
        {"a scale that is not a number", [](TouchLayout& l) { return l.resize(C::Jump, std::nanf("")); }, "number"},
        {"the controls faded out", [](TouchLayout& l) { return l.setOpacity(0.1f); }, "opacity"},
        {"more than opaque", [](TouchLayout& l) { return l.setOpacity(1.5f); }, "opacity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TouchLayout layout = TouchLayout::getDefault();
        const TouchLayout before = layout;
        const std::string why = c.edit(layout);
        EXPECT_NE(why.find(c.why), std::string::npos) << "refused with: \"" << why << "\"";
        // The last case's first step was allowed; compare with that.
        if (std::string(c.what).rfind("special kept", 0) == 0) continue;
        EXPECT_TRUE(layout == before) << "the refused edit changed the layout";
    }
}

TEST(TouchLayout, AllowedEditsHoldAtEveryScreenHeight) {
    TouchLayout layout = TouchLayout::getDefault();
    // The attack button to the middle of a 16:9 screen's bottom: it keeps to the bottom.
    ASSERT_EQ(layout.move(TouchControl::Attack, {640.4f, 100.6f}, kWide), "");
    EXPECT_EQ(layout.getPlace(TouchControl::Attack).edge, TouchEdge::Bottom);
    EXPECT_EQ(layout.getBox(TouchControl::Attack, kTall).getMidY(), 101.f) << "whole points, bottom kept";
    // Dropped high on a 4:3 screen, pause keeps its distance to the top.
    ASSERT_EQ(layout.move(TouchControl::Pause, {640, 900}, kTall), "");
    EXPECT_EQ(layout.getPlace(TouchControl::Pause).edge, TouchEdge::Top);
    EXPECT_FLOAT_EQ(layout.getBox(TouchControl::Pause, kWide).getMidY(), 660.f);
    EXPECT_FLOAT_EQ(layout.getBox(TouchControl::Pause, kShort).getMidY(), 660.f - (kWide - kShort));
    // A skill down to exactly a fingertip, walking grown to the largest.
    ASSERT_EQ(layout.resize(TouchControl::Skill1, TouchLayout::kMinSide / 120.f), "");
    EXPECT_FLOAT_EQ(layout.getBox(TouchControl::Skill1, kWide).size.width, 96.f);
    ASSERT_EQ(layout.move(TouchControl::Right, {400, 160}, kWide), "");
    ASSERT_EQ(layout.resize(TouchControl::Right, 1.37f), "");
    ASSERT_EQ(layout.setOpacity(0.5f), "");
    EXPECT_FLOAT_EQ(layout.getOpacity(), 0.5f);
    expectSound(layout);
}

TEST(TouchLayout, LeftHandedMirrorsEveryControlAndResetRestoresTheShippedOne) {
    TouchLayout layout = TouchLayout::getDefault();
    ASSERT_EQ(layout.resize(TouchControl::Skill3, 0.9f), "");
    ASSERT_EQ(layout.setOpacity(0.6f), "");
    const TouchLayout before = layout;
    layout.mirror();
    EXPECT_TRUE(layout.isLeftHanded());
    for (int i = 0; i < kTouchControlCount; ++i) {
        const auto c = static_cast<TouchControl>(i);
        SCOPED_TRACE(getTouchControlName(c));
        for (float h : {kShort, kTall}) {
            const eng::Rect was = before.getBox(getMirrorPartner(c), h), now = layout.getBox(c, h);
            EXPECT_FLOAT_EQ(now.getMinX(), TouchLayout::kCanvasWidth - was.getMaxX());
            EXPECT_FLOAT_EQ(now.getMinY(), was.getMinY());
            EXPECT_FLOAT_EQ(now.size.width, was.size.width);
        }
    }
    EXPECT_LT(layout.getBox(TouchControl::Left, kWide).getMidX(), layout.getBox(TouchControl::Right, kWide).getMidX())
        << "walking left stays the left one of the two";
    EXPECT_GT(layout.getBox(TouchControl::Left, kWide).getMidX(), 640.f) << "on the right-hand side now";
    EXPECT_EQ(layout.check(), "");
    EXPECT_FLOAT_EQ(layout.getOpacity(), 0.6f);
    layout.mirror();
    EXPECT_TRUE(layout == before) << "twice is as it was";

    layout.reset();
    EXPECT_TRUE(layout == TouchLayout::getDefault());
    EXPECT_FALSE(layout.isLeftHanded());
}

TEST(TouchLayout, ItsTextReadsBackAndADamagedOneIsRefusedWithWhy) {
    TouchLayout layout = TouchLayout::getDefault();
    layout.mirror();
    ASSERT_EQ(layout.move(TouchControl::Jump, {700, 130}, kWide), "");
    ASSERT_EQ(layout.resize(TouchControl::Jump, 1.1f), "");
    ASSERT_EQ(layout.setOpacity(0.75f), "");
    std::string why;
    const auto read = TouchLayout::fromText(layout.toText(), &why);
    ASSERT_TRUE(read) << why;
    EXPECT_TRUE(*read == layout) << layout.toText();

    const std::string good = TouchLayout::getDefault().toText();
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    struct Damaged {
        const char* what;
        std::string text;
        const char* why;
    };
    const Damaged cases[] = {
        {"empty", "", "not name=value"},
        {"cut short", good.substr(0, good.size() / 2), ""},
        {"a control missing", replaced(";pause=1216,658,100,top", ""), "pause"},
        {"a control twice", good + ";jump=975,95,100,bottom", "twice"},
        {"an unknown control", good + ";kick=1,1,100,bottom", "kick"},
        {"letters for a number", replaced("attack=1180", "attack=1x80"), "attack"},
        {"an edge that is neither", replaced("90,100,bottom", "90,100,middle"), "attack"},
        {"a huge number", replaced("attack=1180", "attack=99999999999999"), "attack"},
        {"off the screen", replaced("attack=1180,90", "attack=1180,-400"), "off"},
        {"two on one place", replaced("attack=1180,90", "attack=975,95"), "cover"},
        {"smaller than a fingertip", replaced("skill1=832,240,100", "skill1=832,240,10"), "fingertip"},
        {"opacity out of range", replaced("opacity=100", "opacity=0"), "opacity"},
        {"a bad hand", replaced("left-handed=0", "left-handed=yes"), "left-handed"},
    };
    for (const Damaged& d : cases) {
        SCOPED_TRACE(d.what);
        why.clear();
        EXPECT_FALSE(TouchLayout::fromText(d.text, &why));
        EXPECT_FALSE(why.empty());
        EXPECT_NE(why.find(d.why), std::string::npos) << why;
    }
}

TEST(TouchLayout, TheSavedLayoutIsReadAtLaunchAndADamagedOneGivesTheDefaultWithAWarning) {
    test_support::TempDir dir;
    TouchLayout moved = TouchLayout::getDefault();
    ASSERT_EQ(moved.move(TouchControl::Attack, {640, 100}, kWide), "");
    {
        test_support::HarnessOptions o;
        o.launch = true;
        o.saveDir = dir.path();
        test_support::HeadlessHarness h(o);
        ASSERT_TRUE(h.isReady()) << h.getError();
        EXPECT_TRUE(TouchLayout::getActive() == TouchLayout::getDefault()) << "nothing saved yet";
        ASSERT_TRUE(moved.save());
    }
    {
        test_support::HarnessOptions o;
        o.launch = true;
        o.saveDir = dir.path();
        test_support::HeadlessHarness h(o);
        ASSERT_TRUE(h.isReady()) << h.getError();
        EXPECT_TRUE(TouchLayout::getActive() == moved) << "read back at launch";
        ASSERT_TRUE(eng::KeyValueStore::getInstance().setString(TouchLayout::kKeyTouchLayout, "opacity=100;left=garbage"));
    }
    {
        test_support::HarnessOptions o;
        o.launch = true;
        o.saveDir = dir.path();
        testing::internal::CaptureStderr();
        test_support::HeadlessHarness h(o);
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(h.isReady()) << h.getError();
        EXPECT_TRUE(TouchLayout::getActive() == TouchLayout::getDefault());
        EXPECT_NE(err.find("KEY_TOUCH_LAYOUT"), std::string::npos) << err;
        EXPECT_EQ(eng::KeyValueStore::getInstance().getString(TouchLayout::kKeyTouchLayout), "opacity=100;left=garbage")
            << "what the player saved is left for them to replace";
    }
}
