// The fight's command line, run as a tester would: --fight, --input, --record,
// --replay, --report, and the same fight under different clocks.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>

#include "game/game_process.h"
#include "platform/service_plist.h"
#include "test_support/run_command.h"
#include "test_support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

using test_support::RunResult;

RunResult runGame(const std::string& args) {
    const std::string cmd = std::string(KUNOICHI_BINARY_DIR) + "/kunoichi --headless --window 160x90 " + args + " 2>&1";
    return test_support::runCommand(cmd); // stdout and stderr together
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The value of a key in the report ("" when absent).
std::string reportValue(const std::string& json, const std::string& key) {
    std::smatch m;
    if (!std::regex_search(json, m, std::regex("\"" + key + "\": \"?([^\",\n]*)\"?"))) return "";
    return m[1];
}

// Walks right, strikes a few times, walks left and uses a skill; stops at frame 300.
constexpr const char* kScript =
    "0 right press\n"
    "40 right release\n"
    "45 attack press\n46 attack release\n"
    "60 attack press\n61 attack release\n"
    "75 attack press\n76 attack release\n"
    "120 left press\n"
    "200 left release\n"
    "210 jump press\n211 jump release\n"
    "250 skill1 press\n"
    "end 300\n";

} // namespace

TEST(CliFight, AFightThatIsNotThereOrABrokenScriptExitsTwoNamingIt) {
    test_support::TempDir dir;
    std::ofstream(dir.file("bad.txt")) << "0 right press\n12 somersault press\n";
    fs::create_directory(dir.file("folder"));
    std::ofstream(dir.file("huge.txt")) << "0 right press\n";
    fs::resize_file(dir.file("huge.txt"), 65u << 20); // sparse: a 65 MiB script of zeros
    struct Case {
        std::string args;
        std::string message;
    };
    const Case cases[] = {
        {"--save-dir " + dir.path() + " --fight 0:99", "there is no level 99 in zone 0"},
        {"--save-dir " + dir.path() + " --fight 42:0", "there is no zone 42"},
        {"--save-dir " + dir.path() + " --fight zero", "--fight needs ZONE:LEVEL"},
        {"--save-dir " + dir.path() + " --fight 0:0 --input " + dir.file("bad.txt"),
         dir.file("bad.txt") + ":2: unknown control 'somersault'"},
        {"--replay " + dir.file("bad.txt"), dir.file("bad.txt") + ":1: not a fight record"},
        {"--replay " + dir.file("bad.txt") + " --save-dir " + dir.path(), "--replay plays in a save store in memory"},
        {"--save-dir " + dir.path() + " --display-hz 0", "--display-hz needs"},
        // Reads that open and never end, or end at once, are refused rather than played.
        {"--save-dir " + dir.path() + " --fight 0:0 --input " + dir.file("folder"),
         dir.file("folder") + ": cannot be read: not a regular file"},
        {"--save-dir " + dir.path() + " --fight 0:0 --input /dev/zero", "/dev/zero: cannot be read: not a regular file"},
        {"--replay /dev/zero", "/dev/zero: cannot be read: not a regular file"},
        {"--replay " + dir.file("folder"), dir.file("folder") + ": cannot be read: not a regular file"},
        {"--save-dir " + dir.path() + " --fight 0:0 --input " + dir.file("huge.txt"),
         dir.file("huge.txt") + ": cannot be read: 68157440 bytes, more than the 67108864 a script or record may hold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const RunResult r = runGame("--frames 5 " + c.args);
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

TEST(CliFight, AScriptedWinEndsTheRunWithItsReport) {
    test_support::TempDir dir;
    std::ofstream(dir.file("win.txt")) << "30 win press\n";
    const RunResult r = runGame("--fight 0:0 --seed 3 --save-dir " + dir.path() + " --input " + dir.file("win.txt") +
                                " --report " + dir.file("report.json"));
    EXPECT_EQ(r.status, 0) << r.output;
    const std::string json = readFile(dir.file("report.json"));
    EXPECT_EQ(reportValue(json, "outcome"), "won") << json;
    EXPECT_EQ(reportValue(json, "won"), "true");
    EXPECT_EQ(reportValue(json, "kills"), "0");
    EXPECT_EQ(reportValue(json, "hash").size(), 16u);
    // Two seconds, then the banner: about three seconds of fight.
    EXPECT_GT(std::stoi(reportValue(json, "frames")), 150);
}

TEST(CliFight, TheSameSeedAndInputGiveTheSameHashUnderAnyClock) {
    test_support::TempDir dir;
    std::ofstream(dir.file("in.txt")) << kScript;
    const std::string common = "--fight 0:0 --seed 11 --input " + dir.file("in.txt") + " --report ";
    const std::string clocks[] = {"--fixed-dt 0.0166666666667", "--fixed-dt 0.0166666666667", "--display-hz 30",
                                  "--display-hz 144"};
    std::string first;
    for (std::size_t i = 0; i < std::size(clocks); ++i) {
        SCOPED_TRACE(clocks[i]);
        test_support::TempDir save;
        const std::string report = dir.file("r" + std::to_string(i) + ".json");
        const RunResult r = runGame(clocks[i] + " --save-dir " + save.path() + " " + common + report);
        ASSERT_EQ(r.status, 0) << r.output;
        const std::string json = readFile(report);
        EXPECT_EQ(reportValue(json, "frames"), "300") << json;
        EXPECT_EQ(reportValue(json, "outcome"), "unfinished");
        const std::string hash = reportValue(json, "hash");
        ASSERT_EQ(hash.size(), 16u) << json;
        if (first.empty()) first = hash;
        EXPECT_EQ(hash, first);
    }
}

TEST(CliFight, ARecordedFightReplaysToItsHashAndATamperedOneSaysSo) {
    test_support::TempDir dir;
    std::ofstream(dir.file("in.txt")) << kScript;
    const RunResult played = runGame("--fight 0:0 --seed 8 --save-dir " + dir.path() + " --input " + dir.file("in.txt") +
                                     " --record " + dir.file("rec.txt") + " --report " + dir.file("played.json"));
    ASSERT_EQ(played.status, 0) << played.output;
    const std::string record = readFile(dir.file("rec.txt"));
    ASSERT_NE(record.find("result unfinished 300 "), std::string::npos) << record;

    const RunResult replayed = runGame("--replay " + dir.file("rec.txt") + " --report " + dir.file("replayed.json"));
    EXPECT_EQ(replayed.status, 0) << replayed.output;
    EXPECT_NE(replayed.output.find("replay matches"), std::string::npos) << replayed.output;
    EXPECT_EQ(reportValue(readFile(dir.file("replayed.json")), "hash"), reportValue(readFile(dir.file("played.json")), "hash"));

    // An edited record is refused at the first step whose state differs, by its frame:
    // the step its edited event acts in.
    struct Edit {
        const char* what;
        const char* from;
        const char* to;
        const char* at;
    };
    const Edit edits[] = {
        {"a few frames more of walking", "\n40 right release", "\n44 right release", "at frame 41 "},
        {"a jump for a strike", "\n45 attack press", "\n45 jump press", "at frame 46 "},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.what);
        ASSERT_NE(record.find(e.from), std::string::npos) << record;
        std::ofstream(dir.file("tampered.txt")) << std::regex_replace(record, std::regex(e.from), e.to);
        const RunResult tampered = runGame("--replay " + dir.file("tampered.txt"));
        EXPECT_EQ(tampered.status, 1) << tampered.output;
        EXPECT_NE(tampered.output.find(std::string("the replay went its own way ") + e.at), std::string::npos)
            << tampered.output;
    }

    // A replay plays in memory: killed in the middle, it leaves nothing in the temporary
    // folder, nor does one that runs to its end.
    test_support::TempDir temp;
    setenv("TMPDIR", temp.path().c_str(), 1);
    game_process::Child killed = game_process::start({"--headless", "--replay", dir.file("rec.txt")});
    const auto whole = game_process::run({"--headless", "--replay", dir.file("rec.txt")});
    unsetenv("TMPDIR");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    game_process::kill(killed);
    EXPECT_EQ(whole.status, 0) << whole.output;
    EXPECT_TRUE(fs::is_empty(temp.path())) << "a replay left files in the temporary folder";
}

// What the video service answered is in the record: a fight recorded with a service that
// fills at once replays under one that never fills, and the other way round. Standing
// still in zone 0 level 0 she is below half her hit points within 30 s, so the fight
// asks whether a video is loaded (the emergency kit is due).
TEST(CliFight, ARecordReplaysUnderAnotherVideoService) {
    test_support::TempDir dir;
    VideoSettings fills;
    fills.initDelay = 0;
    fills.loadDelay = 0;
    VideoSettings never = fills;
    never.fill = false;
    std::ofstream(dir.file("fills.plist")) << service_test::settingsFile(fills);
    std::ofstream(dir.file("never.plist")) << service_test::settingsFile(never);
    std::ofstream(dir.file("idle.txt")) << "end 1800\n";
    struct Case {
        const char* recordedWith;
        const char* replayedWith;
        bool loadedInRecord;
    };
    for (const Case& c : {Case{"fills", "never", true}, Case{"never", "fills", false}}) {
        SCOPED_TRACE(c.recordedWith);
        test_support::TempDir save;
        const std::string rec = dir.file(std::string(c.recordedWith) + ".txt");
        const RunResult played = runGame("--fight 0:0 --seed 3 --save-dir " + save.path() + " --services " +
                                         dir.file(std::string(c.recordedWith) + ".plist") + " --input " +
                                         dir.file("idle.txt") + " --record " + rec);
        ASSERT_EQ(played.status, 0) << played.output;
        EXPECT_EQ(readFile(rec).find(" video-loaded yes\n") != std::string::npos, c.loadedInRecord) << readFile(rec);
        const RunResult replayed =
            runGame("--replay " + rec + " --services " + dir.file(std::string(c.replayedWith) + ".plist"));
        EXPECT_EQ(replayed.status, 0) << replayed.output;
        EXPECT_NE(replayed.output.find("replay matches"), std::string::npos) << replayed.output;
    }
}
