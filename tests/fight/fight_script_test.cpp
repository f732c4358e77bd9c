// Fight scripts and records: reading them (and naming the file and line of what is
// wrong), writing records, and the fight screen playing, recording and summing up.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "fight/fight_script.h"
#include "fight/fight_session.h"
#include "fighters/player.h"
#include "program/fight_launch.h"
#include "test_support/fight_bot.h"
#include "test_support/fight_screen_harness.h"
#include "test_support/temp_dir.h"
#include "../game/test_layer.h"

using test_support::FightBot;
using test_support::FightScreenHarness;
using test_support::TempDir;

namespace {

std::string write(const TempDir& dir, const std::string& name, const std::string& text) {
    const std::string path = dir.file(name);
    std::ofstream(path) << text;
    return path;
}

constexpr const char* kHeader = "kunoichi-fight-record 1\nzone 0\nlevel 0\nseed 5\n";

} // namespace

TEST(FightScript, AnInputScriptIsEventsByFrameWithAnOptionalEnd) {
    TempDir dir;
    const std::string path = write(dir, "in.txt",
                                   "# walk right, strike, stop\n"
                                   "\n"
                                   "0 right press\r\n"
                                   "30 right release\n"
                                   "30 attack press   # strike\n"
                                   "31 attack release\n"
                                   "   40 skill4 press   \n"
                                   "end 600\n");
    FightScript s;
    std::string error;
    ASSERT_TRUE(readFightScript(path, s, &error)) << error;
    const std::vector<FightEvent> want = {{0, FightControl::Right, true},   {30, FightControl::Right, false},
                                          {30, FightControl::Attack, true}, {31, FightControl::Attack, false},
                                          {40, FightControl::Skill4, true}};
    EXPECT_EQ(s.events, want);
    ASSERT_TRUE(s.endFrame);
    EXPECT_EQ(*s.endFrame, 600u);
}

TEST(FightScript, ABrokenLineIsNamedByFileAndLine) {
    struct Case {
        const char* text;
        bool record;
        const char* where; // "<line>: <start of the reason>"
    };
    const Case cases[] = {
        {"0 right press\n10 jump\n", false, ":2: an event is"},
        {"0 right press\n10 kick press\n", false, ":2: unknown control 'kick'"},
        {"0 right hold\n", false, ":1: 'hold' is neither"},
        {"0 revive lots\n", false, ":1: a revive needs its price"},
        {"20 right press\n10 right release\n", false, ":2: frame 10 comes after frame 20"},
        {"-5 right press\n", false, ":1: '-5' is not an event"},
        {"end 10\n20 left press\n", false, ":2: frame 20 comes after the end"},
        {"end\n", false, ":1: 'end' needs one frame number"},
        {"zone 0\n", false, ":1: 'zone' is not an event"},
        {"zone 0\n", true, ":1: not a fight record"},
        {"kunoichi-fight-record 1\nzone x\n", true, ":2: 'zone' needs one whole number"},
        {"kunoichi-fight-record 1\nrage 140\n", true, ":2: rage 140 is outside 0..100"},
        {"kunoichi-fight-record 1\nsave 12 5\n", true, ":2: 'save' needs a field number 0..9"},
        {"kunoichi-fight-record 1\nfirst-game maybe\n", true, ":2: 'first-game' is true or false"},
        {"kunoichi-fight-record 1\nresult won 10 xyz\n", true, ":2: 'result' is"},
        {"kunoichi-fight-record 1\nweather rain\n", true, ":2: unknown line 'weather'"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string path = write(dir, "bad.txt", c.text);
        std::string error;
        bool ok = false;
        if (c.record) {
            FightRecord r;
            ok = readFightRecord(path, r, &error);
        } else {
            FightScript s;
            ok = readFightScript(path, s, &error);
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(error.rfind(path + c.where, 0), 0u) << error;
    }
    FightRecord r;
    std::string error;
    EXPECT_FALSE(readFightRecord(write(dir, "short.txt", "kunoichi-fight-record 1\nzone 0\nlevel 1\n"), r, &error));
    EXPECT_NE(error.find("'seed' is missing"), std::string::npos) << error;
    FightScript none;
    EXPECT_FALSE(readFightScript(dir.file("absent.txt"), none, &error));
    EXPECT_NE(error.find("absent.txt: cannot be read"), std::string::npos) << error;
}

TEST(FightScript, ARecordReadsBackAsItWasWritten) {
    FightRecord r;
    r.start.zone = 1;
    r.start.level = 6;
    r.start.seed = 18446744073709551557ull;
    r.start.rage = 75;
    r.start.firstGame = true;
    r.start.sequenceDead = 2;
    r.start.save[3] = "1250";
    r.start.save[6] = "7,12";
    r.start.save[9] = "";
    r.script.events = {{0, FightControl::Left, true},
                       {12, FightControl::Left, false},
                       {80, FightControl::Revive, true, 300},
                       {99, FightControl::Win, true}};
    r.outcome = "won";
    r.frames = 4521;
    r.hash = 0x0123456789abcdefull;
    TempDir dir;
    std::string error;
    ASSERT_TRUE(writeFightRecord(dir.file("r.txt"), r, &error)) << error;
    FightRecord back;
    ASSERT_TRUE(readFightRecord(dir.file("r.txt"), back, &error)) << error;
    EXPECT_EQ(back.start, r.start);
    EXPECT_EQ(back.script.events, r.script.events);
    EXPECT_EQ(back.outcome, "won");
    EXPECT_EQ(back.frames, 4521u);
    EXPECT_EQ(back.hash, r.hash);
    EXPECT_FALSE(writeFightRecord(dir.file("no/such/folder/r.txt"), r, &error));
    EXPECT_NE(error.find("cannot be written"), std::string::npos);
}

TEST(FightScript, AScriptedFightPlaysItsEventsAtTheirFramesAndStopsAtItsEnd) {
    TempDir dir;
    FightOptions options;
    FightScript script;
    script.events = {{10, FightControl::Right, true}, {70, FightControl::Right, false}};
    script.endFrame = 100;
    options.input = script;
    options.reportPath = dir.file("report.json");
    options.recordPath = dir.file("record.txt");
    FightScreenHarness h(6, options);
    ASSERT_TRUE(h.isReady());
    h.setFirstGame(false);
    ASSERT_TRUE(h.start(0, 0));
    GameLayer* f = h.fight();
    const float x = f->getPlayer()->getPositionX();
    h.step(10);
    EXPECT_EQ(f->getFrameCount(), 10u);
    EXPECT_EQ(f->getPlayer()->getVelocity(), 0.f) << "nothing before frame 10";
    h.step(1);
    EXPECT_GT(f->getPlayer()->getVelocity(), 0.f) << "the press acts before step 11";
    h.step(60);
    EXPECT_EQ(f->getPlayer()->getVelocity(), 0.f);
    EXPECT_GT(f->getPlayer()->getPositionX(), x);
    EXPECT_FALSE(eng::Director::getInstance().isEndRequested());
    h.step(40);
    EXPECT_TRUE(eng::Director::getInstance().isEndRequested()) << "the scripted run ends at its end";
    EXPECT_TRUE(FightSession::getInstance().isFightFinished());

    std::ifstream report(dir.file("report.json"));
    const std::string json((std::istreambuf_iterator<char>(report)), std::istreambuf_iterator<char>());
    EXPECT_NE(json.find("\"outcome\": \"unfinished\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"frames\": 100,"), std::string::npos) << json;
    FightRecord record;
    std::string error;
    ASSERT_TRUE(readFightRecord(dir.file("record.txt"), record, &error)) << error;
    EXPECT_EQ(record.script.events, script.events) << "what the fight acted on";
    EXPECT_EQ(record.outcome, "unfinished");
    EXPECT_EQ(record.frames, 100u);
    EXPECT_EQ(record.start.zone, 0);
    EXPECT_EQ(record.start.level, 0);
    EXPECT_EQ(record.start.seed, f->getStart().seed);
    ASSERT_TRUE(record.start.save[static_cast<int>(SaveKey::PlayerLevel)]);
    EXPECT_EQ(*record.start.save[static_cast<int>(SaveKey::PlayerLevel)], "1");
}

TEST(FightScript, AFightPlayedByHandIsRecordedAndItsReplayEndsWithTheSameHash) {
    TempDir dir;
    std::uint64_t hash = 0, frames = 0;
    {
        FightOptions options;
        options.recordPath = dir.file("record.txt");
        FightScreenHarness h(17, options);
        ASSERT_TRUE(h.isReady());
        ASSERT_TRUE(h.start(0, 0));
        FightBot bot;
        h.onFrame = [&bot](GameLayer& f) { bot(f); };
        GameLayer* f = h.fight();
        ASSERT_TRUE(h.stepUntil([&] { return f->getKills() >= 2; }, 90 * 60));
        // Quit mid-fight: the record still gets written, as unfinished.
        FightSession::getInstance().finishProcess();
        hash = f->computeStateHash();
        frames = f->getFrameCount();
    }
    FightRecord record;
    std::string error;
    ASSERT_TRUE(readFightRecord(dir.file("record.txt"), record, &error)) << error;
    EXPECT_EQ(record.outcome, "unfinished");
    EXPECT_EQ(record.frames, frames);
    EXPECT_EQ(record.hash, hash);
    EXPECT_GT(record.script.events.size(), 10u);
    EXPECT_TRUE(record.start.firstGame);

    // The replay: a new store, the recorded start, the recorded events only.
    FightOptions options;
    options.replay = record;
    FightScreenHarness h(999, options);
    ASSERT_TRUE(h.isReady());
    ASSERT_TRUE(applyFightStart(record.start, &error)) << error;
    ASSERT_TRUE(h.start(record.start.zone, record.start.level));
    GameLayer* f = h.fight();
    EXPECT_EQ(f->getStart().seed, record.start.seed);
    // Live input is ignored while replaying.
    h.press(FightControl::Win);
    EXPECT_FALSE(f->isGameOver());
    ASSERT_TRUE(h.stepUntil([] { return FightSession::getInstance().isFightFinished(); }, static_cast<int>(frames) + 5));
    // Same outcome, frame count and hash, or the session says it went its own way.
    EXPECT_EQ(FightSession::getInstance().getExitStatus(), 0);
    EXPECT_TRUE(eng::Director::getInstance().isEndRequested());
}

TEST(FightScript, ARevivePlayedOnTheReviveScreenIsRecordedAndReplays) {
    TempDir dir;
    std::uint64_t frames = 0;
    {
        FightOptions options;
        options.recordPath = dir.file("record.txt");
        FightScreenHarness h(23, options);
        ASSERT_TRUE(h.isReady());
        h.setFirstGame(false);
        // The revive screen: a popup over the fight, where she takes the offer.
        eng::RefPtr<BaseLayer> popup;
        FightHandOvers::get().showRevive = [&popup] {
            popup = TestLayer::make("Save", true);
            LayerManager::getInstance().pushLayer(popup);
        };
        ASSERT_TRUE(h.start(0, 0));
        GameLayer* f = h.fight();
        h.step(30);
        h.press(FightControl::Right);
        h.step(20);
        h.press(FightControl::Lose);
        ASSERT_TRUE(h.stepUntil([&] { return popup != nullptr; }, 10 * 60));
        h.step(45); // the player thinks it over; the fight is frozen
        f->savePlayer(0);
        LayerManager::getInstance().popLayer();
        EXPECT_FALSE(f->isGameOver());
        h.release(FightControl::Right);
        h.step(120);
        FightSession::getInstance().finishProcess();
        frames = f->getFrameCount();
    }
    FightRecord record;
    std::string error;
    ASSERT_TRUE(readFightRecord(dir.file("record.txt"), record, &error)) << error;
    const bool revived = std::any_of(record.script.events.begin(), record.script.events.end(),
                                     [](const FightEvent& e) { return e.control == FightControl::Revive; });
    EXPECT_TRUE(revived);

    FightOptions options;
    options.replay = record;
    FightScreenHarness h(1, options);
    ASSERT_TRUE(h.isReady());
    ASSERT_TRUE(applyFightStart(record.start, &error)) << error;
    ASSERT_TRUE(h.start(record.start.zone, record.start.level));
    ASSERT_TRUE(h.stepUntil([] { return FightSession::getInstance().isFightFinished(); }, static_cast<int>(frames) + 5));
    EXPECT_EQ(FightSession::getInstance().getExitStatus(), 0) << "the replay ended on the recorded hash";
    EXPECT_FALSE(h.fight()->isGameOver()) << "revived in the replay too";
}
