// The shipped record (assets/records) replays to its recorded hash here, in the Debug
// build under the sanitizers and, through the campaign's test set, in the Release
// build; the browser test replays it in the WebAssembly build. Builds that stepped the
// same fight differently (floating point, libraries) would part at its first check.
#include <gtest/gtest.h>

#include <filesystem>

#include "fight/fight_script.h"
#include "fight/fight_session.h"
#include "program/fight_launch.h"
#include "test_support/fight_screen_harness.h"

using test_support::FightScreenHarness;

TEST(ShippedRecord, ReplaysToItsRecordedHashAtEveryCheck) {
    const std::filesystem::path path = std::filesystem::path(KUNOICHI_SOURCE_DIR) / "assets/records/zone0-level0.txt";
    FightRecord record;
    std::string error;
    ASSERT_TRUE(readFightRecord(path.string(), record, &error)) << error;
    ASSERT_TRUE(record.hash);
    ASSERT_GT(record.checks.size(), record.frames / FightSession::kCheckInterval) << "a check every second at least";

    FightOptions options;
    options.replay = record;
    FightScreenHarness h(1, options);
    ASSERT_TRUE(h.isReady());
    ASSERT_TRUE(applyFightStart(record.start, &error)) << error;
    ASSERT_TRUE(h.start(record.start.zone, record.start.level));
    ASSERT_TRUE(h.stepUntil([] { return FightSession::getInstance().isFightFinished(); }, static_cast<int>(record.frames) + 5));
    EXPECT_FALSE(FightSession::getInstance().getDivergedFrame()) << "parted at frame " << *FightSession::getInstance().getDivergedFrame();
    EXPECT_EQ(FightSession::getInstance().getExitStatus(), 0) << "the same outcome, frames and end hash";
}
