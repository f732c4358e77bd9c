// The touch layout editor driven as a player does, by real touches and the mouse (the
// mouse is touch 0 on the desktop): opened from settings, a control dragged (through
// places it may not take) and sized, the set faded, left-handed, reset, saved and taken
// into the next launch's fight, or left without saving.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/kv_store.h"
#include "engine/scene/director.h"
#include "engine/scene/input.h"
#include "engine/ui/slider.h"
#include "fight/touch_layout.h"
#include "fighters/player.h"
#include "game/screen_test_util.h"
#include "screens/settings_layer.h"
#include "screens/touch_layout_layer.h"
#include "test_support/fight_screen_harness.h"
#include "test_support/temp_dir.h"

using namespace screen_test;

namespace {

constexpr int kMouse = 0; // the desktop's mouse is touch 0
constexpr int kFinger = 3;

eng::Vec2 middle(const eng::Rect& r) { return {r.getMidX(), r.getMidY()}; }

TouchLayoutLayer* editor() { return dynamic_cast<TouchLayoutLayer*>(top()); }

// The editor opened from settings by a tap on its button.
::testing::AssertionResult openEditor(test_support::HeadlessHarness& h) {
    LayerManager::getInstance().pushLayer(SettingsLayer::create());
    if (auto r = tapWidget(h, SettingsLayer::kTouchLayoutButton); !r) return r;
    if (!editor()) return ::testing::AssertionFailure() << "the top screen is " << topName();
    if (!editor()->isHudShown()) return ::testing::AssertionFailure() << "no HUD in the editor";
    return ::testing::AssertionSuccess();
}

eng::Rect boxOf(TouchControl c) { return editor()->getTouchHud().getBox(c); }

// The editor's HUD is its own layer; boxes are in its points, which are the screen's.
struct Editor {
    Editor() {
        TouchLayout::setActive(TouchLayout::getDefault());
        opened = openEditor(game.h);
    }
    ~Editor() { TouchLayout::setActive(TouchLayout::getDefault()); }
    LaunchedGame game;
    ::testing::AssertionResult opened = ::testing::AssertionFailure();
};

} // namespace

TEST(TouchLayoutScreen, ADraggedAttackButtonTakesTheTapsAtItsNewPlaceInTheNextFight) {
    test_support::TempDir saves;
    const eng::Vec2 old = middle(TouchLayout::getDefault().getBox(TouchControl::Attack, 720.f));
    const eng::Vec2 target{640, 110};
    {
        LaunchedGame game(LaunchedGame::launchOptions(saves.path()));
        TouchLayout::setActive(TouchLayout::getDefault());
        ASSERT_TRUE(openEditor(game.h));
        // Dragged by the mouse across the jump button, which it may not cover on the way.
        game.h.drag(old, target, 12, kMouse);
        EXPECT_NEAR(boxOf(TouchControl::Attack).getMidX(), target.x, 1.f);
        EXPECT_NEAR(boxOf(TouchControl::Attack).getMidY(), target.y, 1.f);
        EXPECT_TRUE(editor()->getSelected() == TouchControl::Attack);
        ASSERT_TRUE(tapWidget(game.h, "save"));
        EXPECT_EQ(topName(), "Settings");
        EXPECT_TRUE(eng::KeyValueStore::getInstance().has(TouchLayout::kKeyTouchLayout));
    }
    // The next launch reads it, and its fight takes taps there.
    test_support::FightScreenHarness h(7, {}, test_support::FightScreenHarness::kDefaultFrame, saves.path());
    ASSERT_TRUE(h.isReady());
    h.setFirstGame(false);
    ASSERT_TRUE(h.start(0, 0));
    auto attacking = [&] { return h.fight()->getPlayer()->getCurrentAttack() != PlayerAttackType::NoAttack; };
    auto& harness = h.getHarness();
    harness.tap(old, kFinger);
    harness.stepFrames(2);
    EXPECT_FALSE(attacking()) << "no attack button is left at the old place";
    harness.tap(target, kFinger);
    harness.stepFrames(2);
    EXPECT_TRUE(attacking()) << "the moved button strikes";
    TouchLayout::setActive(TouchLayout::getDefault());
}

TEST(TouchLayoutScreen, PlacesAndSizesTheLayoutRefusesLeaveItAsItWasAndSayWhy) {
    Editor t;
    ASSERT_TRUE(t.opened);
    auto& h = t.game.h;
    struct Drag {
        const char* what;
        TouchControl control;
        eng::Vec2 to;
    };
    const Drag drags[] = {
        {"attack onto jump", TouchControl::Attack, middle(TouchLayout::getDefault().getBox(TouchControl::Jump, 720.f))},
        {"pause past the right edge", TouchControl::Pause, {1300, 658}},
        {"left below the bottom", TouchControl::Left, {90, -60}},
        {"special up over the top", TouchControl::Special, {80, 760}},
    };
    for (const Drag& d : drags) {
        SCOPED_TRACE(d.what);
        h.drag(middle(boxOf(d.control)), d.to, 10, kFinger);
        EXPECT_EQ(editor()->getEditedLayout().check(), "") << "the layout never breaks a rule";
        const eng::Rect box = boxOf(d.control);
        EXPECT_GT(std::abs(box.getMidX() - d.to.x) + std::abs(box.getMidY() - d.to.y), 10.f) << "it stopped short";
        EXPECT_NE(textOf("message").find(d.control == TouchControl::Attack ? "cover" : "off"), std::string::npos)
            << textOf("message");
    }

    // Skill 1 tapped, then sized by the slider: the largest would cover skill 2 and jump,
    // so the slider slides back; the smallest is a fingertip.
    h.tap(middle(boxOf(TouchControl::Skill1)), kMouse);
    ASSERT_TRUE(editor()->getSelected() == TouchControl::Skill1);
    auto* size = dynamic_cast<eng::Slider*>(widget(TouchLayoutLayer::kSizeSlider));
    ASSERT_TRUE(size);
    const eng::Rect track = size->getBoundingBox();
    h.tap({track.getMaxX() - 2.f, track.getMidY()}, kMouse);
    EXPECT_FLOAT_EQ(editor()->getEditedLayout().getPlace(TouchControl::Skill1).scale, 1.f);
    EXPECT_NE(textOf("message").find("cover"), std::string::npos) << textOf("message");
    EXPECT_EQ(size->getPercent(), TouchLayoutLayer::sizePercentOf(TouchControl::Skill1, 1.f));
    h.tap({track.getMinX() + 2.f, track.getMidY()}, kMouse);
    EXPECT_FLOAT_EQ(boxOf(TouchControl::Skill1).size.width, TouchLayout::kMinSide);
    EXPECT_EQ(textOf("size-text"), "Size 80%");

    // The opacity slider's left end: the faintest the controls go, seen on the HUD.
    auto* opacity = dynamic_cast<eng::Slider*>(widget(TouchLayoutLayer::kOpacitySlider));
    ASSERT_TRUE(opacity);
    const eng::Rect otrack = opacity->getBoundingBox();
    h.tap({otrack.getMinX() + 2.f, otrack.getMidY()}, kFinger);
    EXPECT_FLOAT_EQ(editor()->getEditedLayout().getOpacity(), TouchLayout::kMinOpacity);
    eng::Node* hud = editor()->getChildByName(TouchLayoutLayer::kHudName);
    ASSERT_TRUE(hud);
    EXPECT_NEAR(hud->getChildByName("atk-power")->getOpacity(), 64, 1);
    EXPECT_EQ(textOf("opacity-text"), "Opacity 25%");
}

TEST(TouchLayoutScreen, LeftHandedMirrorsEveryControlResetRestoresAndBackKeepsNothing) {
    Editor t;
    ASSERT_TRUE(t.opened);
    auto& h = t.game.h;
    const TouchLayout shipped = TouchLayout::getDefault();
    ASSERT_TRUE(tapWidget(h, "left-handed"));
    h.stepFrames(1);
    std::filesystem::create_directories(std::string(KUNOICHI_BINARY_DIR) + "/test-output");
    EXPECT_TRUE(h.saveFrame(std::string(KUNOICHI_BINARY_DIR) + "/test-output/touch-layout-left-handed.png")) << "for a look";
    for (int i = 0; i < kTouchControlCount; ++i) {
        const auto c = static_cast<TouchControl>(i);
        SCOPED_TRACE(getTouchControlName(c));
        const eng::Rect was = shipped.getBox(getMirrorPartner(c), 720.f), now = boxOf(c);
        EXPECT_NEAR(now.getMidX(), 1280.f - was.getMidX(), 0.01f);
        EXPECT_NEAR(now.getMidY(), was.getMidY(), 0.01f);
    }
    // Dragged on the mirrored side, then reset: all of it goes back.
    h.drag(middle(boxOf(TouchControl::Attack)), {640, 110}, 6, kMouse);
    ASSERT_NEAR(boxOf(TouchControl::Attack).getMidX(), 640.f, 1.f);
    ASSERT_TRUE(tapWidget(h, "reset"));
    EXPECT_TRUE(editor()->getEditedLayout() == shipped);
    for (int i = 0; i < kTouchControlCount; ++i) {
        const auto c = static_cast<TouchControl>(i);
        EXPECT_NEAR(boxOf(c).getMidX(), shipped.getBox(c, 720.f).getMidX(), 0.01f) << getTouchControlName(c);
    }

    // A change, then Escape: the editor closes and the layout is as it was.
    ASSERT_TRUE(tapWidget(h, "left-handed"));
    h.pressKey(eng::KeyCode::Escape);
    h.releaseKey(eng::KeyCode::Escape);
    EXPECT_EQ(topName(), "Settings");
    EXPECT_TRUE(TouchLayout::getActive() == shipped);
    EXPECT_FALSE(eng::KeyValueStore::getInstance().has(TouchLayout::kKeyTouchLayout));
}
