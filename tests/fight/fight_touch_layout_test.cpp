// The fight's touch controls where the player's touch layout puts them: the shipped
// layout is the "Game" layout's own at every screen height, a moved attack button takes
// taps at its new place and none at the old one, and sizes and opacity reach the HUD.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/scene/director.h"
#include "fight/touch_hud.h"
#include "fight/touch_layout.h"
#include "fighters/player.h"
#include "test_support/fight_screen_harness.h"

using test_support::FightScreenHarness;

namespace {

// The fight with a layout active; the shipped one is put back afterwards.
struct Fight {
    explicit Fight(const TouchLayout& layout, eng::Size frame = FightScreenHarness::kDefaultFrame) : h(7, {}, frame) {
        if (!h.isReady()) return;
        TouchLayout::setActive(layout);
        h.setFirstGame(false);
        ok = h.start(0, 0);
    }
    ~Fight() { TouchLayout::setActive(TouchLayout::getDefault()); }
    GameLayer* f() const { return h.fight(); }
    eng::Node* hud(const char* name) const { return h.fight()->getHudLayer()->getChildByName(name); }
    bool attacking() const { return h.fight()->getPlayer()->getCurrentAttack() != PlayerAttackType::NoAttack; }
    FightScreenHarness h;
    bool ok = false;
};

eng::Vec2 middle(const eng::Rect& r) { return {r.getMidX(), r.getMidY()}; }

} // namespace

TEST(FightTouchLayout, TheShippedLayoutIsTheGameLayoutsOwnAtEveryScreenHeight) {
    struct Case {
        const char* what;
        eng::Size frame;
    };
    const Case cases[] = {{"16:9", {320, 180}}, {"4:3", {320, 240}}, {"1.8:1", {360, 200}}, {"2.22:1", {400, 180}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fight t(TouchLayout::getDefault(), c.frame);
        ASSERT_TRUE(t.ok);
        const float height = eng::Director::getInstance().getVisibleSize().height;
        const TouchLayout shipped = TouchLayout::getDefault();
        for (int i = 0; i < kTouchControlCount; ++i) {
            const auto control = static_cast<TouchControl>(i);
            SCOPED_TRACE(getTouchControlName(control));
            const eng::Rect layout = t.f()->getTouchHud().getLayoutBox(control);
            const eng::Rect model = shipped.getBox(control, height);
            ASSERT_GT(layout.size.width, 0.f) << "the HUD has the control";
            EXPECT_NEAR(layout.getMinX(), model.getMinX(), 0.01f);
            EXPECT_NEAR(layout.getMinY(), model.getMinY(), 0.01f);
            EXPECT_NEAR(layout.size.width, model.size.width, 0.01f);
            EXPECT_NEAR(layout.size.height, model.size.height, 0.01f);
        }
    }
}

TEST(FightTouchLayout, AMovedAttackButtonTakesTapsAtItsNewPlaceAndNoneAtTheOld) {
    const eng::Vec2 old = middle(TouchLayout::getDefault().getBox(TouchControl::Attack, 720.f));
    TouchLayout moved = TouchLayout::getDefault();
    ASSERT_EQ(moved.move(TouchControl::Attack, {640, 110}, 720.f), "");
    ASSERT_EQ(moved.resize(TouchControl::Attack, 1.2f), "");
    Fight t(moved);
    ASSERT_TRUE(t.ok);
    auto& harness = t.h.getHarness();
    eng::Node* look = t.hud("atk-power-active");
    ASSERT_TRUE(look);

    harness.touchBegin(old, 1);
    harness.stepFrames(2);
    EXPECT_FALSE(look->isVisible());
    EXPECT_FALSE(t.attacking()) << "nothing is left at the old place";
    harness.touchEnd(old, 1);
    harness.stepFrames(2);

    // The new place's edge, well inside the grown box but outside the shipped size.
    const eng::Rect box = moved.getBox(TouchControl::Attack, 720.f);
    const eng::Vec2 edge{box.getMaxX() - 8.f, box.getMidY()};
    harness.touchBegin(edge, 1);
    EXPECT_TRUE(look->isVisible());
    harness.stepFrames(2);
    EXPECT_TRUE(t.attacking()) << "she strikes from the moved button";
    harness.touchEnd(edge, 1);
    EXPECT_FALSE(look->isVisible());

    // The button's pictures came along, grown as it was.
    eng::Node* face = t.hud("atk-power");
    ASSERT_TRUE(face);
    const eng::Rect drawn = face->getBoundingBox();
    EXPECT_TRUE(box.containsPoint(middle(drawn)));
    EXPECT_NEAR(drawn.size.width, face->getContentSize().width * 1.2f, 0.01f);
}

TEST(FightTouchLayout, TheOpacityAndAMirroredLayoutReachTheHud) {
    TouchLayout layout = TouchLayout::getDefault();
    layout.mirror();
    ASSERT_EQ(layout.setOpacity(0.5f), "");
    Fight t(layout);
    ASSERT_TRUE(t.ok);
    for (int i = 0; i < kTouchControlCount; ++i) {
        const auto control = static_cast<TouchControl>(i);
        SCOPED_TRACE(getTouchControlName(control));
        const eng::Rect want = layout.getBox(control, 720.f), got = t.f()->getTouchHud().getBox(control);
        EXPECT_NEAR(got.getMidX(), want.getMidX(), 0.01f);
        EXPECT_NEAR(got.getMidY(), want.getMidY(), 0.01f);
        EXPECT_NEAR(got.size.width, want.size.width, 0.01f);
    }
    for (const char* name : {"atk-power", "move-left", "skill02", "skill02-bright", "pause", "avatar", "special-atk"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(t.hud(name));
        EXPECT_NEAR(t.hud(name)->getOpacity(), 128, 1);
    }
    EXPECT_EQ(t.hud("hp-bar")->getOpacity(), 255) << "the bars are not controls";
    // Walking is now on the right: a touch there walks her right.
    auto& harness = t.h.getHarness();
    const eng::Vec2 right = middle(layout.getBox(TouchControl::Right, 720.f));
    ASSERT_GT(right.x, 640.f);
    harness.touchBegin(right, 1);
    harness.stepFrames(2);
    EXPECT_TRUE(t.f()->isRightHeld());
    harness.touchEnd(right, 1);
}

// Mirrored, the avatar takes the boss's corner; the bars, the gold and the boss's bar
// and face go to the other side with it, each the mirror image of its shipped box, and
// the part of her bar a blow just took still sits past the fill's end.
TEST(FightTouchLayout, ALeftHandedLayoutMirrorsTheStatusSoTheAvatarKeepsClearOfTheBoss) {
    constexpr int kBossZone = 0, kBossLevel = 4;
    const char* status[] = {"hp-bar", "hp-status", "rage-bar", "ic-gold", "goldText", "boss-hp-bar", "boss-hp-status",
                            "boss-face"};
    struct Seen {
        std::map<std::string, eng::Rect> boxes;
        eng::Rect avatar, fill, lastHit;
    };
    auto look = [&](const TouchLayout& layout) {
        Seen seen;
        Fight t(layout);
        t.ok = t.ok && t.h.start(kBossZone, kBossLevel);
        EXPECT_TRUE(t.ok);
        if (!t.ok) return seen;
        t.h.step(2);
        for (const char* name : status) {
            eng::Node* node = t.hud(name);
            EXPECT_TRUE(node) << name;
            if (node) seen.boxes[name] = node->getBoundingBox();
        }
        seen.avatar = t.f()->getTouchHud().getBox(TouchControl::Special);
        // The bars as drawn in the frame of the blow (the lost part shows while it lands).
        t.f()->getPlayer()->attacked(1, t.f()->getPlayer()->getMaxHp() / 4);
        t.f()->updateHealthBar(0.f);
        if (eng::Node* fill = t.hud("hp-status")) seen.fill = fill->getBoundingBox();
        if (eng::Node* lost = t.hud("last-hit")) {
            EXPECT_TRUE(lost->isVisible());
            seen.lastHit = lost->getBoundingBox();
        }
        return seen;
    };
    TouchLayout left = TouchLayout::getDefault();
    left.mirror();
    const Seen shipped = look(TouchLayout::getDefault()), mirrored = look(left);
    ASSERT_EQ(mirrored.boxes.size(), std::size(status));
    for (const auto& [name, box] : mirrored.boxes) {
        SCOPED_TRACE(name);
        const eng::Rect& was = shipped.boxes.at(name);
        EXPECT_NEAR(box.getMinX(), TouchLayout::kCanvasWidth - was.getMaxX(), 0.01f);
        EXPECT_NEAR(box.getMinY(), was.getMinY(), 0.01f);
        EXPECT_NEAR(box.size.width, was.size.width, 0.01f);
        for (const Seen* s : {&shipped, &mirrored}) {
            EXPECT_FALSE(s->avatar.intersectsRect(s->boxes.at(name))) << (s == &shipped ? "shipped" : "mirrored");
        }
    }
    EXPECT_GT(mirrored.avatar.getMinX(), TouchLayout::kCanvasWidth / 2.f) << "the avatar went right";
    EXPECT_NEAR(shipped.lastHit.getMinX(), shipped.fill.getMaxX(), 0.5f) << "the lost part right of the fill";
    EXPECT_NEAR(mirrored.lastHit.getMaxX(), mirrored.fill.getMinX(), 0.5f) << "the lost part left of the fill";
    EXPECT_NEAR(mirrored.lastHit.size.width, shipped.lastHit.size.width, 0.5f);
}
