// What the player's hands feel in a fight: a short pulse for a blow taken, a longer
// one for a knock-down and for the special, none with the switch off or on a device
// without a motor, none during a replay, and the fight the same whether it vibrated
// or not.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/vibration_settings.h"
#include "engine/scene/input.h"
#include "fight/fight_script.h"
#include "fight/fight_vibration.h"
#include "fighters/player.h"
#include "fighters/player_fall_states.h"
#include "program/fight_launch.h"
#include "test_support/fight_screen_harness.h"
#include "test_support/temp_dir.h"

using test_support::FightScreenHarness;
namespace Key = eng::KeyCode;

namespace {

bool has(const std::vector<int>& pulses, int ms) { return std::find(pulses.begin(), pulses.end(), ms) != pulses.end(); }

// Either of the two fall states counts, so a caller polling once per step still sees the fall if
// she has already passed into the second.
bool isKnockedDown(const Player& p) {
    const auto& m = p.getStateMachine();
    return m.isInState(PlayerFall01::getInstance()) || m.isInState(PlayerFall02::getInstance());
}

// She stands in the middle of zone 0's first level, now and then striking: the waves
// walk up and hit her. frames steps of it.
void standAndStrike(FightScreenHarness& h, int frames) {
    for (int i = 0; i < frames; ++i) {
        // Each strike is held for 8 steps out of 90. A run of 1200 steps presses at 0, 90, ...
        // 1170 and releases last at 1178, so it ends with the button up; a count stopping within 8
        // steps of a press would leave it held.
        if (i % 90 == 0) h.press(FightControl::Attack);
        if (i % 90 == 8) h.release(FightControl::Attack);
        h.step();
    }
}

} // namespace

TEST(FightVibration, AShortPulseForABlowALongerOneForAKnockDownAndForTheSpecial) {
    FightScreenHarness h(4);
    ASSERT_TRUE(h.isReady());
    h.setFirstGame(false);
    auto& backend = h.getHarness().getBackend();
    backend.setVibrationAvailable(true);
    VibrationSettings::setSwitchedOn(true);
    ASSERT_TRUE(h.start(0, 0));
    Player* she = h.fight()->getPlayer();
    h.step(31);
    EXPECT_TRUE(backend.getVibrations().empty()) << "nothing before anything happens";

    // The special needs full rage, so it is filled here rather than earned by blows, which would
    // add pulses of their own.
    she->increaseRage(Player::kFullRage);
    h.getHarness().pressKey(Key::W);
    h.getHarness().releaseKey(Key::W);
    h.step(2);
    // Comparing the whole list also proves that the special gives exactly one pulse.
    ASSERT_EQ(backend.getVibrations(), std::vector<int>{FightVibration::kSpecialMs}) << "the special starts";
    // Emptied so that the checks below see only what comes after the special.
    backend.clearVibrations();

    const int hpBefore = she->getCurrentHp();
    // Stops at the first step that finds her down, or gives up after 5400 steps, 90 seconds at 60
    // steps a second.
    ASSERT_TRUE(h.stepUntil([she] { return isKnockedDown(*she); }, 60 * 90)) << "the waves knock her down";
    EXPECT_LT(she->getCurrentHp(), hpBefore);
    // One more step, so that a pulse sent just after the state change is counted too.
    h.step(1);
    const std::vector<int>& pulses = backend.getVibrations();
    EXPECT_TRUE(has(pulses, FightVibration::kHitMs)) << "a blow before she fell";
    EXPECT_EQ(pulses.back(), FightVibration::kKnockdownMs) << "the fall, felt longer";
}

TEST(FightVibration, TheSwitchOffOrNoMotorFeelsNothingAndTheFightIsTheSameEitherWay) {
    struct Case {
        const char* what;
        bool motor;
        bool switchedOn;
        bool felt;
    };
    // Only the first row has both the motor and the switch, so each of the other two shows that
    // one missing condition is enough for silence.
    const Case cases[] = {
        {"a motor, switched on", true, true, true},
        {"a motor, switched off", true, false, false},
        {"no motor", false, true, false},
    };
    // One hash per case. A failed ASSERT in the loop leaves the test, so the comparisons at the
    // end always find three entries.
    std::vector<std::uint64_t> hashes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets the same number and the same input, leaving the vibration settings as
        // the only intended difference between the hashes.
        FightScreenHarness h(6);
        ASSERT_TRUE(h.isReady());
        h.setFirstGame(false);
        auto& backend = h.getHarness().getBackend();
        backend.setVibrationAvailable(c.motor);
        VibrationSettings::setSwitchedOn(c.switchedOn);
        ASSERT_TRUE(h.start(0, 0));
        const int hpBefore = h.fight()->getPlayer()->getCurrentHp();
        standAndStrike(h, 60 * 20);
        // Without a blow taken, silence would prove nothing.
        ASSERT_LT(h.fight()->getPlayer()->getCurrentHp(), hpBefore) << "she was hit";
        EXPECT_EQ(!backend.getVibrations().empty(), c.felt);
        hashes.push_back(h.fight()->computeStateHash());
    }
    EXPECT_EQ(hashes[0], hashes[1]);
    EXPECT_EQ(hashes[0], hashes[2]);
}

TEST(FightVibration, AFightRecordedWhileItVibratedReplaysToItsHashWithoutAPulse) {
    test_support::TempDir dir;
    // Declared outside the block because the replay needs it after the recording harness is gone.
    std::uint64_t frames = 0;
    {
        FightOptions options;
        options.recordPath = dir.file("record.txt");
        FightScreenHarness h(8, options);
        ASSERT_TRUE(h.isReady());
        h.setFirstGame(false);
        h.getHarness().getBackend().setVibrationAvailable(true);
        VibrationSettings::setSwitchedOn(true);
        ASSERT_TRUE(h.start(0, 0));
        standAndStrike(h, 60 * 20);
        ASSERT_FALSE(h.getHarness().getBackend().getVibrations().empty());
        // The recording is finished before its file is read back below.
        FightSession::getInstance().finishProcess();
        frames = h.fight()->getFrameCount();
    }
    FightRecord record;
    std::string error;
    ASSERT_TRUE(readFightRecord(dir.file("record.txt"), record, &error)) << error;

    FightOptions options;
    options.replay = record;
    // Built with 1 where the recording had 8, so the matching start has to come from the record.
    FightScreenHarness h(1, options);
    ASSERT_TRUE(h.isReady());
    auto& backend = h.getHarness().getBackend();
    // Motor and switch are both on, as in the recording, so neither can explain the silence.
    backend.setVibrationAvailable(true);
    VibrationSettings::setSwitchedOn(true);
    // The recorded start has to be in place before the fight begins from it.
    ASSERT_TRUE(applyFightStart(record.start, &error)) << error;
    ASSERT_TRUE(h.start(record.start.zone, record.start.level));
    const int hpBefore = h.fight()->getPlayer()->getCurrentHp();
    // The limit is the recorded length plus five steps of slack, so a replay that never finishes
    // fails instead of hanging.
    ASSERT_TRUE(h.stepUntil([] { return FightSession::getInstance().isFightFinished(); }, static_cast<int>(frames) + 5));
    EXPECT_EQ(FightSession::getInstance().getExitStatus(), 0) << "the replay ended on the recorded hash";
    EXPECT_LT(h.fight()->getPlayer()->getCurrentHp(), hpBefore) << "there were blows to feel";
    EXPECT_TRUE(backend.getVibrations().empty());
}
