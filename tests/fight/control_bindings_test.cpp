// The player's keys and pad buttons for the fight: the table's rules, what it saves and
// reads back, and a fight played through it.
#include <gtest/gtest.h>

#include "engine/core/kv_store.h"
#include "engine/scene/input.h"
#include "engine/scene/key_names.h"
#include "fight/control_bindings.h"
#include "fight/fight_script.h"
#include "fighters/player.h"
#include "program/fight_launch.h"
#include "test_support/fight_screen_harness.h"
#include "test_support/headless_harness.h"
#include "test_support/temp_dir.h"

using test_support::FightScreenHarness;
using test_support::TempDir;
namespace Key = eng::KeyCode;

namespace {

// Each action holds one key and one pad button; these two pick which of the pair getCode reads.
constexpr BindingDevice kKeys = BindingDevice::Keyboard;
constexpr BindingDevice kPad = BindingDevice::Pad;

// Reads the attack through the HUD's lit button. The fight test below asks right after pressKey,
// with no step between, so the picture has to change within the key event itself.
bool isAttackShown(GameLayer* f) { return f->getHudLayer()->getChildByName("atk-power-active")->isVisible(); }

} // namespace

// Names are what the saved text holds, so each must lead back to one code. Two codes sharing a
// name would fail here, since findKeyCode can return just one of them. An unknown or empty name
// gives Key::None.
TEST(ControlBindings, EveryKeyNameReadsBackAsItsCode) {
    for (int code = 0; code < 1100; ++code) {
        const std::string_view name = eng::getKeyName(code);
        if (name.empty()) continue;
        EXPECT_EQ(eng::findKeyCode(name), code) << name;
    }
    EXPECT_EQ(eng::findKeyCode("Pad Turbo"), Key::None);
    EXPECT_EQ(eng::findKeyCode(""), Key::None);
}

// One table is carried through the whole test, so the order of the steps counts. After the first
// binds attack is on A, jump on S and Pad East, and skill 1 on Q and Pad South; the refusals below
// start from there.
TEST(ControlBindings, ABindingTakenElsewhereSwapsAndPauseKeepsEscapeAndStart) {
    ControlBindings b = ControlBindings::getDefaults();
    ASSERT_TRUE(b.bind(BoundAction::Attack, Key::A)); // A was jump's
    EXPECT_EQ(b.getCode(BoundAction::Attack, kKeys), Key::A);
    EXPECT_EQ(b.getCode(BoundAction::Jump, kKeys), Key::S) << "jump took attack's old key";
    ASSERT_TRUE(b.bind(BoundAction::Skill1, Key::PadSouth)); // jump's button
    EXPECT_EQ(b.getCode(BoundAction::Jump, kPad), Key::PadEast);
    EXPECT_EQ(b.getCode(BoundAction::Skill1, kKeys), Key::Q) << "the keyboard is left alone";

    struct Refused {
        const char* what;
        BoundAction action;
        int code;
        BindRefusal why;
    };
    // The last row is refused for what the swap would do, not for the key asked for: Q is skill
    // 1's, so skill 1 would get the Escape that pause still holds.
    const Refused refused[] = {
        {"Escape for attack", BoundAction::Attack, Key::Escape, BindRefusal::ReservedForPause},
        {"Start for jump", BoundAction::Jump, Key::PadStart, BindRefusal::ReservedForPause},
        {"the training view's F3", BoundAction::Special, Key::F3, BindRefusal::Fixed},
        {"the stick's side", BoundAction::Skill2, Key::PadStickLeft, BindRefusal::Fixed},
        {"no key", BoundAction::Left, Key::None, BindRefusal::UnknownCode},
        {"an unknown code", BoundAction::Left, 777, BindRefusal::UnknownCode},
        {"pause onto skill 1's Q", BoundAction::Pause, Key::Q, BindRefusal::SwapTakesPause},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.what);
        // The copy shows that a refusal leaves the whole table as it was, with no half-made swap
        // on the other action.
        ControlBindings before = b;
        EXPECT_EQ(b.checkBind(r.action, r.code), r.why);
        EXPECT_FALSE(b.bind(r.action, r.code));
        EXPECT_TRUE(b == before);
    }
    // Escape is reserved against the other actions, not against pause itself, which may be bound
    // to the key it already has.
    EXPECT_EQ(b.checkBind(BoundAction::Pause, Key::Escape), BindRefusal::None) << "pause keeps Escape";
    EXPECT_EQ(b.checkBind(BoundAction::Attack, Key::K), BindRefusal::None);

    // Pause moved to P: Escape and Start still pause, and the swap that would hand
    // Escape to skill 1 is refused.
    ASSERT_TRUE(b.bind(BoundAction::Pause, Key::P));
    EXPECT_EQ(b.findAction(Key::P), BoundAction::Pause);
    EXPECT_EQ(b.findAction(Key::Escape), BoundAction::Pause);
    EXPECT_EQ(b.findAction(Key::PadStart), BoundAction::Pause);
    // Pause has to hold Escape again before Q is tried, because the swap hands over whatever key
    // pause holds at that moment.
    ASSERT_TRUE(b.bind(BoundAction::Pause, Key::Escape));
    EXPECT_FALSE(b.bind(BoundAction::Pause, Key::Q)) << "skill 1 would be left with Escape";

    // Attack, jump and skill 1 still differ from the defaults here, so the reset has something to
    // undo.
    b.resetToDefaults();
    EXPECT_TRUE(b == ControlBindings::getDefaults());
}

TEST(ControlBindings, SavedTextReadsBackAndFaultsFallBackPerAction) {
    ControlBindings b = ControlBindings::getDefaults();
    ASSERT_TRUE(b.bind(BoundAction::Attack, Key::K));
    ASSERT_TRUE(b.bind(BoundAction::Special, Key::PadLeftTrigger));
    ControlBindings back = ControlBindings::getDefaults();
    std::string problems;
    // The reading table starts from the defaults, so K and the left trigger can only have come out
    // of the text.
    back.readText(b.toText(), &problems);
    EXPECT_TRUE(back == b) << b.toText();
    EXPECT_EQ(problems, "");

    // Both halves are checked in each case, because a bad name on one device must not cost the
    // action its binding on the other.
    struct Case {
        const char* text;
        BoundAction action;
        int key, pad;         // what the action reads as
        const char* problem;  // a piece of the line told
    };
    // A name counts only in its own half: "Pad East" is a real button but no key. In the second
    // row jump keeps K and only its button falls back to Pad South. In the last row jump has no
    // entry and stays on its default A, so attack's A would clash and attack returns to S.
    const Case cases[] = {
        {"attack=Hyper/Pad West", BoundAction::Attack, Key::S, Key::PadWest, "no key named 'Hyper'; using S"},
        {"jump=K/Pad Paddle 1", BoundAction::Jump, Key::K, Key::PadSouth, "no pad button named 'Pad Paddle 1'"},
        {"jump=Pad East/Pad South", BoundAction::Jump, Key::A, Key::PadSouth, "no key named 'Pad East'"},
        {"attack=Escape/Pad West", BoundAction::Attack, Key::S, Key::PadWest, "no key named 'Escape'"},
        {"dance=K/Pad West", BoundAction::Attack, Key::S, Key::PadWest, "'dance=K/Pad West' is not"},
        {"attack=A/Pad West", BoundAction::Attack, Key::S, Key::PadWest, "two actions share a key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ControlBindings read = ControlBindings::getDefaults();
        std::string told;
        read.readText(c.text, &told);
        EXPECT_EQ(read.getCode(c.action, kKeys), c.key);
        EXPECT_EQ(read.getCode(c.action, kPad), c.pad);
        EXPECT_NE(told.find(c.problem), std::string::npos) << told;
    }
}

// Three launches share one save folder. The inner braces end each harness before the next one
// starts, so what the next launch knows has to come through the store.
TEST(ControlBindings, ARelaunchKeepsTheSavedBindingsAndAnUnknownNameIsToldOnStderr) {
    TempDir dir;
    test_support::HarnessOptions options;
    options.launch = true;
    options.saveDir = dir.path();
    {
        test_support::HeadlessHarness h(options);
        ASSERT_TRUE(h.isReady()) << h.getError();
        EXPECT_TRUE(ControlBindings::getActive() == ControlBindings::getDefaults());
        ControlBindings b = ControlBindings::getDefaults();
        ASSERT_TRUE(b.bind(BoundAction::Attack, Key::K));
        // Making the table active and saving it are separate steps; the next launch depends on the
        // save.
        ControlBindings::setActive(b);
        ASSERT_TRUE(b.save());
    }
    {
        test_support::HeadlessHarness h(options);
        ASSERT_TRUE(h.isReady()) << h.getError();
        EXPECT_EQ(ControlBindings::getActive().getCode(BoundAction::Attack, kKeys), Key::K);
        // A later build without the saved pad button: that action's default, told once.
        ASSERT_TRUE(eng::KeyValueStore::getInstance().setString(ControlBindings::kKeyBindings,
                                                                "attack=K/Pad Paddle 9;jump=J/Pad South"));
    }
    // Capture starts before the harness is built, because the saved bindings are read, and the
    // problem told, during the launch.
    testing::internal::CaptureStderr();
    test_support::HeadlessHarness h(options);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(h.isReady()) << h.getError();
    const ControlBindings& active = ControlBindings::getActive();
    // The unknown button costs attack its pad half alone: K stays, Pad West comes from the
    // defaults, and the jump entry after it is still read.
    EXPECT_EQ(active.getCode(BoundAction::Attack, kKeys), Key::K);
    EXPECT_EQ(active.getCode(BoundAction::Attack, kPad), Key::PadWest);
    EXPECT_EQ(active.getCode(BoundAction::Jump, kKeys), Key::J);
    EXPECT_NE(err.find("KEY_CONTROL_BINDINGS: attack: no pad button named 'Pad Paddle 9'; using Pad West"),
              std::string::npos)
        << err;
}

TEST(ControlBindings, AttackOnKAttacksInAFightAndSNoLongerDoes) {
    FightScreenHarness h(2);
    ASSERT_TRUE(h.isReady());
    h.setFirstGame(false);
    ControlBindings b = ControlBindings::getDefaults();
    ASSERT_TRUE(b.bind(BoundAction::Attack, Key::K));
    ASSERT_TRUE(b.bind(BoundAction::Pause, Key::P));
    ControlBindings::setActive(b);
    int pauses = 0;
    // Counting in place of opening a pause screen leaves the fight on top, so each of the three
    // pause keys below reaches it in turn.
    FightHandOvers::get().showPause = [&pauses] { ++pauses; };
    ASSERT_TRUE(h.start(0, 0));
    GameLayer* f = h.fight();
    h.step(31);
    h.getHarness().pressKey(Key::S);
    EXPECT_FALSE(isAttackShown(f)) << "S is free now";
    h.getHarness().releaseKey(Key::S);
    h.getHarness().pressKey(Key::K);
    EXPECT_TRUE(isAttackShown(f));
    h.getHarness().releaseKey(Key::K);
    EXPECT_FALSE(isAttackShown(f));
    for (const int key : {Key::P, Key::Escape, Key::PadStart}) {
        SCOPED_TRACE(eng::getKeyName(key));
        const int before = pauses;
        h.getHarness().pressKey(key);
        h.getHarness().releaseKey(key);
        EXPECT_EQ(pauses, before + 1) << "pause stays reachable";
    }
}

// Recorded under the default keys, then replayed with attack and jump swapped. If the record held
// raw keys, the recorded S would now jump instead of attack and the hash would differ.
TEST(ControlBindings, AFightRecordedBeforeARebindingReplaysAfterItOnTheSameHash) {
    TempDir dir;
    std::uint64_t frames = 0;
    {
        FightOptions options;
        options.recordPath = dir.file("record.txt");
        FightScreenHarness h(5, options);
        ASSERT_TRUE(h.isReady());
        h.setFirstGame(false);
        ASSERT_TRUE(h.start(0, 0));
        GameLayer* f = h.fight();
        auto& keys = h.getHarness();
        h.step(30);
        keys.pressKey(Key::Right);
        h.step(40);
        // With Right still held, six taps of S, each down for 8 steps and up for 8.
        for (int i = 0; i < 6; ++i) {
            keys.pressKey(Key::S);
            h.step(8);
            keys.releaseKey(Key::S);
            h.step(8);
        }
        // Pressed and released with no step between, so the record has to keep a jump shorter than
        // one frame.
        keys.pressKey(Key::A);
        keys.releaseKey(Key::A);
        keys.releaseKey(Key::Right);
        h.step(60);
        // Ends the recording before the file is read back below. The frame count is taken inside
        // this block because the fight belongs to the harness that ends with it.
        FightSession::getInstance().finishProcess();
        frames = f->getFrameCount();
    }
    FightRecord record;
    std::string error;
    ASSERT_TRUE(readFightRecord(dir.file("record.txt"), record, &error)) << error;
    // The keys above make 16 presses and releases: 2 for Right, 12 for S, 2 for A. A nearly empty
    // record would let the replay pass without proving anything.
    ASSERT_GT(record.script.events.size(), 10u);

    FightOptions options;
    options.replay = record;
    FightScreenHarness h(1, options);
    ASSERT_TRUE(h.isReady());
    // Attack and jump swapped, walking on other keys: the record holds actions.
    ControlBindings b = ControlBindings::getDefaults();
    ASSERT_TRUE(b.bind(BoundAction::Attack, Key::A));
    ASSERT_TRUE(b.bind(BoundAction::Right, Key::D));
    ControlBindings::setActive(b);
    // Puts back the state the recorded fight began from, so it has to come before the fight is
    // started.
    ASSERT_TRUE(applyFightStart(record.start, &error)) << error;
    ASSERT_TRUE(h.start(record.start.zone, record.start.level));
    // No key is pressed here; the record drives the fight. The limit is the recorded length plus 5
    // steps, so a replay that does not finish fails instead of running on.
    ASSERT_TRUE(h.stepUntil([] { return FightSession::getInstance().isFightFinished(); }, static_cast<int>(frames) + 5));
    EXPECT_EQ(FightSession::getInstance().getExitStatus(), 0) << "the replay ended on the recorded hash";
}
