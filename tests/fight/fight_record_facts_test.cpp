// What comes from outside a fight is in its record: whether a video was loaded when
// the fight asked, the kit tapped and its video's result. A replay takes them from the
// record and never asks the video service, so a record made with one service replays
// under another. And a record carries the state hash along the way: a replay that
// leaves it stops at the first step that differs.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>

#include "engine/ui/widget.h"
#include "fight/fight_script.h"
#include "fight/fight_session.h"
#include "fighters/player.h"
#include "program/fight_launch.h"
#include "test_support/fight_bot.h"
#include "test_support/fight_screen_harness.h"
#include "test_support/temp_dir.h"

using test_support::FightBot;
using test_support::FightClockVideo;
using test_support::FightScreenHarness;
using test_support::TempDir;

namespace {

// A service that never fills, and counts how often the fight asks it.
class NeverFills : public RewardedVideo {
public:
    bool isVideoLoaded() const override {
        ++asked;
        return false;
    }
    void showVideo(ResultFn onResult) override {
        ++shown;
        if (onResult) onResult(0.f);
    }
    mutable int asked = 0;
    int shown = 0;
};

// A service that always has a video, and counts the same.
class AlwaysFills : public RewardedVideo {
public:
    bool isVideoLoaded() const override {
        ++asked;
        return true;
    }
    void showVideo(ResultFn onResult) override {
        ++shown;
        if (onResult) onResult(kWatched);
    }
    mutable int asked = 0;
    int shown = 0;
};

eng::Node* kitOf(GameLayer* f) { return f->getGameLayer()->getChildByName(GameLayer::kSosKitName); }

void tapKit(GameLayer* f) {
    for (const auto& child : kitOf(f)->getChildren())
        if (auto* button = dynamic_cast<eng::Widget*>(child.get())) button->releaseUpEvent();
}

bool hasEvent(const FightRecord& r, FightControl c, int value) {
    return std::any_of(r.script.events.begin(), r.script.events.end(),
                       [&](const FightEvent& e) { return e.control == c && e.value == value; });
}

// Zone 0 level 0 played by nobody until she is below half her hit points, the kit due;
// with a kit on the field it is tapped. Returns the record.
FightRecord recordALosingFight(const TempDir& dir, std::shared_ptr<RewardedVideo> video, bool& kitShown) {
    FightOptions options;
    options.recordPath = dir.file("record.txt");
    FightRecord record;
    {
        FightScreenHarness h(29, options);
        EXPECT_TRUE(h.isReady());
        h.setFirstGame(false);
        RewardedVideo::set(video);
        EXPECT_TRUE(h.start(0, 0));
        GameLayer* f = h.fight();
        EXPECT_TRUE(h.stepUntil([&] { return f->getPlayer()->getHp() < 0.5f; }, 120 * 60));
        kitShown = h.stepUntil([&] { return kitOf(f) != nullptr; }, 5 * 60);
        if (kitShown) {
            tapKit(f);
            h.step(3);
        }
        h.step(120);
        FightSession::getInstance().finishProcess();
    }
    std::string error;
    EXPECT_TRUE(readFightRecord(dir.file("record.txt"), record, &error)) << error;
    return record;
}

struct Replayed {
    int status = -1; // the session's exit status
    std::optional<std::uint64_t> divergedAt;
    bool kitSeen = false;
};

// Replays record with video as the service.
Replayed replay(const FightRecord& record, std::shared_ptr<RewardedVideo> video) {
    Replayed out;
    FightOptions options;
    options.replay = record;
    FightScreenHarness h(1, options);
    EXPECT_TRUE(h.isReady());
    RewardedVideo::set(video);
    std::string error;
    EXPECT_TRUE(applyFightStart(record.start, &error)) << error;
    EXPECT_TRUE(h.start(record.start.zone, record.start.level));
    GameLayer* f = h.fight();
    EXPECT_TRUE(h.stepUntil(
        [&] {
            out.kitSeen = out.kitSeen || kitOf(f) != nullptr;
            return FightSession::getInstance().isFightFinished();
        },
        static_cast<int>(record.frames) + 5));
    out.status = FightSession::getInstance().getExitStatus();
    out.divergedAt = FightSession::getInstance().getDivergedFrame();
    return out;
}

} // namespace

TEST(FightRecordFacts, AKitOpenedWithOneServiceReplaysUnderOneThatNeverFills) {
    TempDir dir;
    auto live = std::make_shared<AlwaysFills>();
    bool kitShown = false;
    const FightRecord record = recordALosingFight(dir, live, kitShown);
    ASSERT_TRUE(kitShown);
    EXPECT_EQ(live->shown, 1);
    EXPECT_TRUE(hasEvent(record, FightControl::VideoLoaded, 1)) << "the answer the fight got";
    EXPECT_TRUE(hasEvent(record, FightControl::Kit, 0)) << "the tap";
    EXPECT_TRUE(hasEvent(record, FightControl::VideoResult, 1)) << "the video watched";

    auto other = std::make_shared<NeverFills>();
    const Replayed r = replay(record, other);
    EXPECT_EQ(r.status, 0) << "the replay ended on the recorded hash";
    EXPECT_TRUE(r.kitSeen) << "the recorded answer, not the service's";
    EXPECT_EQ(other->asked, 0) << "a replay never asks the live service";
    EXPECT_EQ(other->shown, 0);
}

TEST(FightRecordFacts, AFightWithoutVideosReplaysUnderAServiceThatAlwaysFills) {
    TempDir dir;
    auto live = std::make_shared<NeverFills>();
    bool kitShown = false;
    const FightRecord record = recordALosingFight(dir, live, kitShown);
    ASSERT_FALSE(kitShown);
    EXPECT_GT(live->asked, 0);

    auto other = std::make_shared<AlwaysFills>();
    const Replayed r = replay(record, other);
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.kitSeen);
    EXPECT_EQ(other->asked, 0);
}

TEST(FightRecordFacts, TheFightsVideosAnswerOnTheFightsClockInTests) {
    FightScreenHarness h(3);
    ASSERT_TRUE(h.isReady());
    h.setFirstGame(false);
    ASSERT_TRUE(h.start(0, 0));
    GameLayer* f = h.fight();
    h.step(static_cast<int>(FightClockVideo::kShippedLoadFrames) - 1);
    EXPECT_FALSE(f->isVideoLoaded());
    h.step();
    EXPECT_TRUE(f->isVideoLoaded()) << "two seconds of fight, however long they took";
}

TEST(FightRecordFacts, AnEditedRecordIsRefusedAtItsFirstDifferingStep) {
    TempDir dir;
    FightRecord record;
    {
        FightOptions options;
        options.recordPath = dir.file("record.txt");
        FightScreenHarness h(17, options);
        ASSERT_TRUE(h.isReady());
        h.setFirstGame(false);
        ASSERT_TRUE(h.start(0, 0));
        FightBot bot;
        h.onFrame = [&bot](GameLayer& f) { bot(f); };
        GameLayer* f = h.fight();
        ASSERT_TRUE(h.stepUntil([&] { return f->getKills() >= 1; }, 90 * 60));
        FightSession::getInstance().finishProcess();
    }
    std::string error;
    ASSERT_TRUE(readFightRecord(dir.file("record.txt"), record, &error)) << error;
    ASSERT_FALSE(record.checks.empty());
    for (const FightCheck& c : record.checks) {
        const bool second = c.frame % FightSession::kCheckInterval == 0;
        const bool afterEvent = std::any_of(record.script.events.begin(), record.script.events.end(),
                                            [&](const FightEvent& e) { return e.frame + 1 == c.frame; });
        EXPECT_TRUE(second || afterEvent) << "check of frame " << c.frame;
    }

    // One of her walks goes the other way: the replay stops in the step it acts in.
    auto walk = std::find_if(record.script.events.begin(), record.script.events.end(), [](const FightEvent& e) {
        return (e.control == FightControl::Left || e.control == FightControl::Right) && e.pressed && e.frame > 0;
    });
    ASSERT_NE(walk, record.script.events.end());
    walk->control = walk->control == FightControl::Left ? FightControl::Right : FightControl::Left;
    const std::uint64_t edited = walk->frame;
    const Replayed r = replay(record, std::make_shared<NeverFills>());
    EXPECT_EQ(r.status, 1);
    ASSERT_TRUE(r.divergedAt);
    EXPECT_EQ(*r.divergedAt, edited + 1);
}
