// The controls screen, played as a player does: reached from settings by a tap or the
// menu keys, an action chosen and its new key or pad button pressed, clashes swapping,
// refusals said on screen, pause always reachable, reset, and the choice kept by a
// relaunch and played in a fight.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/kv_store.h"
#include "engine/scene/input.h"
#include "fight/control_bindings.h"
#include "fight/fight_hand_over.h"
#include "game/screen_test_util.h"
#include "screens/controls_layer.h"
#include "screens/settings_layer.h"
#include "test_support/fight_screen_harness.h"
#include "test_support/temp_dir.h"

using namespace screen_test;
namespace Key = eng::KeyCode;

namespace {

// Each action holds a key and a pad button side by side, and getCode needs the device to say which
// one is meant. The tests use these two to show that changing one side leaves the other alone.
constexpr BindingDevice kKeys = BindingDevice::Keyboard;
constexpr BindingDevice kPad = BindingDevice::Pad;

// Asked afresh at each check, so it shows what the last press bound.
const ControlBindings& active() { return ControlBindings::getActive(); }

// The fallback text tells a store nothing was written to from one that holds bindings; the refusal
// test relies on that difference.
std::string savedText() {
    return eng::KeyValueStore::getInstance().getString(ControlBindings::kKeyBindings, "<none saved>");
}

// Null when another screen is on top. The tests use the result unchecked, so the controls screen
// must be open first, as openByKeys confirms by name.
ControlsLayer* controls() { return dynamic_cast<ControlsLayer*>(top()); }

// Settings over the main menu, then the controls screen by the menu keys.
::testing::AssertionResult openByKeys(test_support::HeadlessHarness& h) {
    // A new settings screen goes on at each call, so a test that calls this in a loop has to pop
    // it again at the end of each round.
    LayerManager::getInstance().pushLayer(SettingsLayer::create());
    h.stepFrames(1);
    // Handing back the failed result itself carries its message to the ASSERT_TRUE in the test.
    if (auto r = focusOn(h, SettingsLayer::kControlsButton); !r) return r;
    pressAndRelease(h, Key::Enter);
    h.stepFrames(1);
    if (topName() != "Controls") return ::testing::AssertionFailure() << "Enter on controls led to " << topName();
    return ::testing::AssertionSuccess();
}

// The action chosen with the arrows and Enter, then code pressed and released.
void rebind(test_support::HeadlessHarness& h, BoundAction action, int code) {
    // An ASSERT that fails here ends only this helper, and the calling test runs on to its own
    // checks.
    ASSERT_TRUE(focusOn(h, ControlsLayer::getButtonName(action)));
    pressAndRelease(h, Key::Enter);
    h.stepFrames(1);
    // Checked before the code is pressed, because without a wait the same press is a menu key:
    // Escape would leave the screen instead of being answered.
    ASSERT_EQ(controls()->getAwaited(), action) << "Enter on the action waits for its key";
    pressAndRelease(h, code);
    h.stepFrames(1);
}

} // namespace

TEST(ControlsScreen, ReachedFromSettingsByTapOrKeysAndEveryBackKeyReturnsThere) {
    LaunchedGame game;
    auto& h = game.h;
    ASSERT_TRUE(h.isReady()) << h.getError();
    LayerManager::getInstance().pushLayer(SettingsLayer::create());
    ASSERT_TRUE(tapWidget(h, SettingsLayer::kControlsButton));
    ASSERT_EQ(topName(), "Controls");
    ASSERT_TRUE(tapWidget(h, "back"));
    ASSERT_EQ(topName(), "Settings");
    LayerManager::getInstance().popLayer();
    for (const int back : {Key::Escape, Key::PadEast, Key::PadBack}) {
        SCOPED_TRACE(back);
        ASSERT_TRUE(openByKeys(h));
        pressAndRelease(h, back);
        EXPECT_EQ(topName(), "Settings");
        // Takes off the settings screen openByKeys pushed, so every back key starts from the same
        // stack.
        LayerManager::getInstance().popLayer();
    }
}

TEST(ControlsScreen, ListsEveryActionWithItsKeyAndPadButton) {
    LaunchedGame game;
    ASSERT_TRUE(game.h.isReady()) << game.h.getError();
    LayerManager::getInstance().pushLayer(ControlsLayer::create());
    struct Row {
        BoundAction action;
        const char* key;
        const char* pad;
    };
    // These are the bindings of a launch where nothing was rebound. Other tests count on them too,
    // such as attack being left with A after jump gives it up.
    const Row rows[] = {
        {BoundAction::Left, "Left", "d-pad left"}, {BoundAction::Right, "Right", "d-pad right"},
        {BoundAction::Jump, "A", "A"},             {BoundAction::Attack, "S", "X"},
        {BoundAction::Special, "W", "Y"},          {BoundAction::Skill1, "Q", "B"},
        {BoundAction::Skill2, "E", "LB"},          {BoundAction::Skill3, "D", "RB"},
        {BoundAction::Skill4, "F", "RT"},          {BoundAction::Pause, "Escape", "Start"},
    };
    for (const Row& r : rows) {
        // The action's own name is also the stem of its two labels, so attack is looked up as
        // attack-key and attack-pad.
        const std::string name(getBoundActionName(r.action));
        SCOPED_TRACE(name);
        EXPECT_NE(widget(ControlsLayer::getButtonName(r.action)), nullptr);
        EXPECT_EQ(textOf(name + "-key"), r.key);
        EXPECT_EQ(textOf(name + "-pad"), r.pad);
    }
}

// One launch carries all the steps, and each expects what the one before left. Attack's key goes
// from S to K to A, and its pad button from X to B, so moving a rebind changes the expectations
// after it.
TEST(ControlsScreen, KeysAndButtonsPressedOnTheScreenBindSwapAndSaveAtOnce) {
    LaunchedGame game;
    auto& h = game.h;
    ASSERT_TRUE(h.isReady()) << h.getError();
    ASSERT_TRUE(openByKeys(h));

    rebind(h, BoundAction::Attack, Key::K);
    EXPECT_FALSE(controls()->getAwaited());
    EXPECT_EQ(active().getCode(BoundAction::Attack, kKeys), Key::K);
    EXPECT_EQ(textOf("attack-key"), "K");
    EXPECT_EQ(textOf(ControlsLayer::kStatusName), "Attack: K");
    // The saved form is key, slash, pad button. The pad half is still West, which the screen
    // labels X, since only the key was changed.
    EXPECT_NE(savedText().find("attack=K/Pad West"), std::string::npos) << savedText();

    // Jump takes K: attack is left with jump's A.
    rebind(h, BoundAction::Jump, Key::K);
    EXPECT_EQ(active().getCode(BoundAction::Jump, kKeys), Key::K);
    EXPECT_EQ(active().getCode(BoundAction::Attack, kKeys), Key::A);
    EXPECT_EQ(textOf("attack-key"), "A");
    EXPECT_EQ(textOf(ControlsLayer::kStatusName), "Jump: K; Attack took A");
    // The search stops at the slash, so only the key half of jump's entry is checked here.
    EXPECT_NE(savedText().find("jump=K/"), std::string::npos) << savedText();

    // A pad button binds the pad; the East button is skill 1's and the menus' back key
    // alike, and taken as a binding it does not also close the screen.
    rebind(h, BoundAction::Attack, Key::PadEast);
    EXPECT_EQ(topName(), "Controls");
    EXPECT_EQ(active().getCode(BoundAction::Attack, kPad), Key::PadEast);
    // The swap works on the pad as it does on the keys: attack takes East from skill 1 and hands
    // over its own West.
    EXPECT_EQ(active().getCode(BoundAction::Skill1, kPad), Key::PadWest);
    EXPECT_EQ(active().getCode(BoundAction::Attack, kKeys), Key::A) << "the keyboard is left alone";
    EXPECT_EQ(textOf("skill1-pad"), "X");

    // The menu's own keys are answers too while a key is awaited.
    rebind(h, BoundAction::Special, Key::Enter);
    // Enter is pressed twice in this rebind, first to choose the action and then as the answer to
    // the wait.
    EXPECT_EQ(active().getCode(BoundAction::Special, kKeys), Key::Enter);
    EXPECT_EQ(topName(), "Controls");
    EXPECT_FALSE(controls()->getAwaited()) << "the Enter taken did not start a new wait";
}

TEST(ControlsScreen, RefusedKeysSayWhyAndEscapeOrStartEndTheWaitWithPauseOnThem) {
    struct Case {
        const char* what;
        BoundAction action;
        int code;
        // Whether the refusal leaves the screen listening. Escape and Start end the wait, while
        // the other refused codes keep it open for another try.
        bool stillWaiting;
        const char* status;
    };
    // The last case is refused for what the swap would hand over. Jump could take K because attack
    // got A in return, but pause taking Q would give Skill 1 the Escape key.
    const Case cases[] = {
        {"Escape for a skill", BoundAction::Skill1, Key::Escape, false, "Escape always pauses; Skill 1 keeps Q"},
        {"Start for jump", BoundAction::Jump, Key::PadStart, false, "Start always pauses; Jump keeps A"},
        {"the training view's key", BoundAction::Special, Key::F3, true, "F3 shows the training view; choose another key"},
        {"the stick's side", BoundAction::Attack, Key::PadStickLeft, true, "The stick always walks; choose another button"},
        {"pause's swap onto a skill", BoundAction::Pause, Key::Q, true,
         "Q is Skill 1's, which would get Escape, kept for pausing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own game, because the checks for default bindings and an empty store
        // must speak for this one refusal alone.
        LaunchedGame game;
        auto& h = game.h;
        ASSERT_TRUE(h.isReady()) << h.getError();
        ASSERT_TRUE(openByKeys(h));
        rebind(h, c.action, c.code);
        EXPECT_EQ(topName(), "Controls") << "Escape and Start taken here do not leave the screen";
        EXPECT_EQ(textOf(ControlsLayer::kStatusName), c.status);
        EXPECT_EQ(controls()->getAwaited().has_value(), c.stillWaiting);
        EXPECT_TRUE(active() == ControlBindings::getDefaults()) << active().toText();
        EXPECT_EQ(savedText(), "<none saved>");
        if (c.stillWaiting) {
            // Escape is always a way out.
            pressAndRelease(h, Key::Escape);
            // With a key awaited, Escape ends only the wait; it takes a further press, with
            // nothing awaited, to leave the screen.
            EXPECT_FALSE(controls()->getAwaited());
            EXPECT_EQ(topName(), "Controls");
        }
    }
}

TEST(ControlsScreen, ATapOnTheListeningActionStopsListeningAndResetBringsBackTheShippedOnes) {
    LaunchedGame game;
    auto& h = game.h;
    ASSERT_TRUE(h.isReady()) << h.getError();
    LayerManager::getInstance().pushLayer(SettingsLayer::create());
    ASSERT_TRUE(tapWidget(h, SettingsLayer::kControlsButton));
    ASSERT_TRUE(tapWidget(h, ControlsLayer::getButtonName(BoundAction::Skill4)));
    EXPECT_EQ(controls()->getAwaited(), BoundAction::Skill4);
    ASSERT_TRUE(tapWidget(h, ControlsLayer::getButtonName(BoundAction::Skill4)));
    EXPECT_FALSE(controls()->getAwaited());

    ASSERT_TRUE(tapWidget(h, ControlsLayer::getButtonName(BoundAction::Skill4)));
    // Digit codes are counted up from Digit0, so this is the 4 key.
    pressAndRelease(h, Key::Digit0 + 4);
    ASSERT_TRUE(tapWidget(h, ControlsLayer::getButtonName(BoundAction::Pause)));
    pressAndRelease(h, Key::PadBack);
    // One key and one pad button must really have changed before the reset, or the checks after it
    // would pass on bindings that were never touched.
    ASSERT_EQ(active().getCode(BoundAction::Skill4, kKeys), Key::Digit0 + 4);
    ASSERT_EQ(active().getCode(BoundAction::Pause, kPad), Key::PadBack);
    // PadBack leaves this screen when nothing is awaited; here it was taken as pause's button
    // instead.
    EXPECT_EQ(topName(), "Controls");

    ASSERT_TRUE(tapWidget(h, ControlsLayer::kResetName));
    EXPECT_TRUE(active() == ControlBindings::getDefaults()) << active().toText();
    // Reset writes the default bindings out as text, so the store holds an entry afterwards and
    // does not go back to having none.
    EXPECT_EQ(savedText(), ControlBindings::getDefaults().toText());
    EXPECT_EQ(textOf("skill4-key"), "F");
    EXPECT_EQ(textOf("pause-pad"), "Start");
}

TEST(ControlsScreen, AttackRebindToKOnTheScreenIsKeptByARelaunchAndPlaysInTheFight) {
    // Declared outside the blocks so that the folder outlives both launches and the fight, which
    // all read the same saved bindings.
    test_support::TempDir dir;
    {
        LaunchedGame game(LaunchedGame::launchOptions(dir.path()));
        auto& h = game.h;
        ASSERT_TRUE(h.isReady()) << h.getError();
        ASSERT_TRUE(openByKeys(h));
        rebind(h, BoundAction::Attack, Key::K);
        rebind(h, BoundAction::Pause, Key::P);
        ASSERT_EQ(active().getCode(BoundAction::Attack, kKeys), Key::K);
    }
    // The active bindings outlive the game object. Without this line the second launch would show
    // K even if it had read nothing from the folder.
    ControlBindings::setActive(ControlBindings::getDefaults()); // as a new process starts
    {
        LaunchedGame game(LaunchedGame::launchOptions(dir.path()));
        ASSERT_TRUE(game.h.isReady()) << game.h.getError();
        EXPECT_EQ(active().getCode(BoundAction::Attack, kKeys), Key::K) << "the relaunch read them";
        LayerManager::getInstance().pushLayer(ControlsLayer::create());
        EXPECT_EQ(textOf("attack-key"), "K");
        EXPECT_EQ(textOf("pause-key"), "P");
    }
    // Put back once more, so that K can reach the fight only through the saved folder.
    ControlBindings::setActive(ControlBindings::getDefaults());

    test_support::FightScreenHarness fight(2, {}, test_support::FightScreenHarness::kDefaultFrame, dir.path());
    ASSERT_TRUE(fight.isReady());
    fight.setFirstGame(false);
    int pauses = 0;
    // The hook only counts and opens nothing, so each pause key below can be tried in turn. It
    // holds the local counter by reference and must not be called after this test ends.
    FightHandOvers::get().showPause = [&pauses] { ++pauses; };
    ASSERT_TRUE(fight.start(0, 0));
    GameLayer* f = fight.fight();
    // The button's pressed look shows whether a key reached the attack, so both checks sit between
    // the press and the release.
    auto attackShown = [f] { return f->getHudLayer()->getChildByName("atk-power-active")->isVisible(); };
    fight.step(31);
    auto& keys = fight.getHarness();
    keys.pressKey(Key::S);
    EXPECT_FALSE(attackShown()) << "S does nothing now";
    keys.releaseKey(Key::S);
    keys.pressKey(Key::K);
    EXPECT_TRUE(attackShown()) << "K attacks";
    keys.releaseKey(Key::K);
    // P is the new binding, Escape was replaced by it on the keyboard and Start was never changed,
    // yet all three must pause.
    for (const int key : {Key::P, Key::Escape, Key::PadStart}) {
        SCOPED_TRACE(key);
        // Counted per key, so a press that pauses twice fails just as one that does nothing.
        const int before = pauses;
        keys.pressKey(key);
        keys.releaseKey(key);
        EXPECT_EQ(pauses, before + 1) << "pause stays reachable";
    }
}
