#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/sound_utils.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/asset_packs.h"
#include "engine/core/file_utils.h"
#include "test_support/wav_fixture.h"

namespace {

constexpr int kSoundMs = 30;

// Stands in for the persistent store and the task pool: switches from a map, work on
// a real second thread, completions held until the test "runs the main thread".
class SoundUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.path().empty());
        for (const char* name : {"a.wav", "b.wav", "c.wav", "d.wav", "u1.wav", "bgm1.wav"}) {
            ASSERT_TRUE(testsupport::writeWav(dir_.file(name), kSoundMs));
        }
        eng::FileUtils::getInstance().setDefaultRoot(dir_.path());
        eng::AudioOptions options;
        options.forceSilent = true;
        eng::AudioEngine::getInstance().init(options);
        SoundUtils::reset();
        SoundUtils::setSettingReader([this](const std::string& key) {
            auto it = settings_.find(key);
            return it == settings_.end() ? true : it->second;
        });
        SoundUtils::setTaskRunner([this](std::function<void()> work, std::function<void()> onDone) {
            ++tasksRun_;
            std::thread worker([w = std::move(work)] { w(); });
            worker.join();
            pendingOnMain_.push_back(std::move(onDone));
        });
    }

    void TearDown() override {
        SoundUtils::setSettingReader({});
        SoundUtils::setTaskRunner({});
        SoundUtils::reset();
        eng::AudioEngine::getInstance().shutdown();
    }

    void runMainThread() {
        auto pending = std::move(pendingOnMain_);
        pendingOnMain_.clear();
        for (auto& fn : pending) fn();
    }

    struct Report {
        float value;
        bool onMainThread;
    };

    // Records progress calls and the thread each came from.
    SoundUtils::ProgressFn recorder() {
        return [this](float v) {
            std::lock_guard<std::mutex> lock(reportsMutex_);
            reports_.push_back({v, std::this_thread::get_id() == mainThread_});
        };
    }

    std::vector<Report> takeReports() {
        std::lock_guard<std::mutex> lock(reportsMutex_);
        return std::exchange(reports_, {});
    }

    testsupport::TempDir dir_;
    std::map<std::string, bool> settings_;
    int tasksRun_ = 0;
    std::vector<std::function<void()>> pendingOnMain_;
    std::mutex reportsMutex_;
    std::vector<Report> reports_;
    const std::thread::id mainThread_ = std::this_thread::get_id();
};

TEST_F(SoundUtilsTest, SwitchesGateEffectsAndMusic) {
    struct Case {
        bool soundOn;
        bool musicOn;
    };
    const Case cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sound " << c.soundOn << ", music " << c.musicOn);
        SoundUtils::reset();
        SoundUtils::stopMusic(false);
        settings_[SoundUtils::kKeySoundOn] = c.soundOn;
        settings_[SoundUtils::kKeyMusicOn] = c.musicOn;

        const int handle = SoundUtils::playSound("u1.wav", 1);
        EXPECT_EQ(handle != SoundUtils::kNoSound, c.soundOn);
        SoundUtils::stopSound(handle);

        SoundUtils::playMusic("bgm1.wav", true);
        EXPECT_EQ(SoundUtils::isPlayingMusic(), c.musicOn);
        EXPECT_EQ(SoundUtils::getLastMusic(), "bgm1.wav") << "recorded even while music is off";
    }
}

TEST_F(SoundUtilsTest, AbsentSwitchesReadAsOnAndEmptyNamesDoNothing) {
    EXPECT_NE(SoundUtils::playSound("u1.wav", 3), SoundUtils::kNoSound);
    SoundUtils::playMusic("bgm1.wav", true);
    EXPECT_TRUE(SoundUtils::isPlayingMusic());

    EXPECT_EQ(SoundUtils::playSound("", 1), SoundUtils::kNoSound);
    SoundUtils::playMusic("", true);
    EXPECT_EQ(SoundUtils::getLastMusic(), "bgm1.wav");
    EXPECT_TRUE(SoundUtils::isPlayingMusic());
    SoundUtils::stopSound(SoundUtils::kNoSound);
}

TEST_F(SoundUtilsTest, TurningMusicBackOnResumesTheLastTrack) {
    settings_[SoundUtils::kKeyMusicOn] = false;
    SoundUtils::playMusic("bgm1.wav", true);
    EXPECT_FALSE(SoundUtils::isPlayingMusic());

    // What the settings toggle does.
    settings_[SoundUtils::kKeyMusicOn] = true;
    if (!SoundUtils::isPlayingMusic()) SoundUtils::playMusic(SoundUtils::getLastMusic(), true);
    EXPECT_TRUE(SoundUtils::isPlayingMusic());

    settings_[SoundUtils::kKeyMusicOn] = false;
    if (SoundUtils::isPlayingMusic()) SoundUtils::stopMusic(false);
    EXPECT_FALSE(SoundUtils::isPlayingMusic());
    EXPECT_EQ(SoundUtils::getLastMusic(), "bgm1.wav");
}

TEST_F(SoundUtilsTest, VolumeOutsidePercentRangeIsIgnored) {
    auto& audio = eng::AudioEngine::getInstance();
    struct Case {
        int percent;
        float expected;  // after starting from 0.3
    };
    const Case cases[] = {{101, 0.3f}, {-5, 0.3f}, {0, 0.0f}, {50, 0.5f}, {100, 1.0f}};
    for (const Case& c : cases) {
        audio.setEffectsVolume(0.3f);
        audio.setMusicVolume(0.3f);
        SoundUtils::setSoundVolume(c.percent);
        SoundUtils::setMusicVolume(c.percent);
        EXPECT_FLOAT_EQ(audio.getEffectsVolume(), c.expected) << c.percent;
        EXPECT_FLOAT_EQ(audio.getMusicVolume(), c.expected) << c.percent;
    }
}

TEST_F(SoundUtilsTest, EmptyListReportsDoneAtOnce) {
    SoundUtils::loadList({}, recorder(), true);
    const auto reports = takeReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FLOAT_EQ(reports[0].value, 1.0f);
    EXPECT_TRUE(reports[0].onMainThread);
    EXPECT_EQ(tasksRun_, 0);
    SoundUtils::loadList({}, nullptr, true);  // no callback: nothing to call
}

TEST_F(SoundUtilsTest, ListSkipsKeptNamesAndEndsWithExactlyOne) {
    SoundUtils::loadList({"a.wav"}, nullptr, true);
    runMainThread();

    SoundUtils::loadList({"d.wav", "c.wav", "b.wav", "a.wav"}, recorder(), true);
    auto reports = takeReports();
    ASSERT_EQ(reports.size(), 3u) << "the kept name is skipped without a call";
    const float expected[] = {0.49f, 0.74f, 0.99f};  // b, c, d at positions 2..4 of 4
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(reports[i].value, expected[i]);
        EXPECT_FALSE(reports[i].onMainThread);
    }
    EXPECT_TRUE(takeReports().empty()) << "1.0 waits for the main thread";
    runMainThread();
    reports = takeReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FLOAT_EQ(reports[0].value, 1.0f);
    EXPECT_TRUE(reports[0].onMainThread);
    for (const char* name : {"a.wav", "b.wav", "c.wav", "d.wav"}) {
        EXPECT_TRUE(eng::AudioEngine::getInstance().isEffectLoaded(name)) << name;
    }
}

TEST_F(SoundUtilsTest, ListWithoutKeepPreloadsAgainEachTime) {
    // A missing file still counts as visited: progress must not stall on bad content.
    const std::set<std::string> names = {"a.wav", "missing.wav"};
    testing::internal::CaptureStderr();
    for (int round = 0; round < 2; ++round) {
        SoundUtils::loadList(names, recorder(), false);
        runMainThread();
        const auto reports = takeReports();
        ASSERT_EQ(reports.size(), 3u) << "round " << round;
        EXPECT_FLOAT_EQ(reports[0].value, 0.49f);
        EXPECT_FLOAT_EQ(reports[1].value, 0.99f);
        EXPECT_FLOAT_EQ(reports[2].value, 1.0f);
    }
    testing::internal::GetCapturedStderr();
}

} // namespace

// The browser build's music in an asset pack still to come (an index names its files).
class StreamedMusicTest : public SoundUtilsTest {
protected:
    void SetUp() override {
        SoundUtilsTest::SetUp();
        packs().reset();
        packs().setFetcher([this](const std::string& pack, eng::AssetPacks::Need need) {
            asked_.push_back(pack);
            needs_.push_back(need);
        });
        std::ofstream(dir_.file("index.txt")) << "music\t100\t" << dir_.file("bgm3.wav") << "\n";
        std::string error;
        ASSERT_TRUE(packs().loadIndex(dir_.file("index.txt"), &error)) << error;
    }
    void TearDown() override {
        packs().reset();
        packs().setFetcher(nullptr);
        SoundUtilsTest::TearDown();
    }
    static eng::AssetPacks& packs() { return eng::AssetPacks::getInstance(); }
    void packArrives() {
        ASSERT_TRUE(testsupport::writeWav(dir_.file("bgm3.wav"), kSoundMs));
        packs().onPackProgress("music", 1.f);
    }
    std::vector<std::string> asked_;
    std::vector<eng::AssetPacks::Need> needs_;
};

TEST_F(StreamedMusicTest, ATrackAskedForBeforeItsPackStartsWhenItArrives) {
    SoundUtils::playMusic("bgm1.wav", true);
    ASSERT_TRUE(SoundUtils::isPlayingMusic());
    SoundUtils::playMusic("bgm3.wav", true);
    EXPECT_EQ(asked_, std::vector<std::string>{"music"});
    EXPECT_EQ(needs_, std::vector<eng::AssetPacks::Need>{eng::AssetPacks::Need::Music}) << "heard, not waited for";
    EXPECT_FALSE(SoundUtils::isPlayingMusic()) << "the track it replaces stops at once";
    EXPECT_EQ(SoundUtils::getLastMusic(), "bgm3.wav");
    packArrives();
    EXPECT_TRUE(SoundUtils::isPlayingMusic());
}

TEST_F(StreamedMusicTest, ATrackLeftBeforeItsPackArrivesStaysSilent) {
    struct Case {
        const char* what;
        std::function<void()> meanwhile;
    };
    const Case cases[] = {
        {"other music asked for, then stopped", [] {
             SoundUtils::playMusic("bgm1.wav", true);
             SoundUtils::stopMusic(false);
         }},
        {"music turned off", [this] { settings_[SoundUtils::kKeyMusicOn] = false; }},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        if (i > 0) {
            TearDown();
            settings_.clear();
            std::remove(dir_.file("bgm3.wav").c_str());
            SetUp();
        }
        SoundUtils::playMusic("bgm3.wav", true);
        cases[i].meanwhile();
        packArrives();
        EXPECT_FALSE(SoundUtils::isPlayingMusic()) << cases[i].what;
    }
}

// The player moved on before the music arrived (the maps' track asked for, then the
// fight's): the pack of the track left behind arriving first starts nothing, and the
// track asked for last starts with its own pack.
TEST_F(StreamedMusicTest, OnlyTheTrackAskedForLastStartsWhicheverPackArrivesFirst) {
    std::ofstream(dir_.file("index2.txt")) << "zone-beach01\t100\t" << dir_.file("bgm2.wav") << "\n";
    ASSERT_TRUE(packs().loadIndex(dir_.file("index2.txt")));
    SoundUtils::playMusic("bgm3.wav", true);
    SoundUtils::playMusic("bgm2.wav", true);
    EXPECT_EQ(asked_, (std::vector<std::string>{"music", "zone-beach01"}));
    packArrives();
    EXPECT_FALSE(SoundUtils::isPlayingMusic()) << "the maps' track, left behind, stays silent";
    ASSERT_TRUE(testsupport::writeWav(dir_.file("bgm2.wav"), kSoundMs));
    packs().onPackProgress("zone-beach01", 0.5f);
    EXPECT_FALSE(SoundUtils::isPlayingMusic()) << "not before every byte is in";
    packs().onPackProgress("zone-beach01", 1.f);
    EXPECT_TRUE(SoundUtils::isPlayingMusic());
    EXPECT_EQ(SoundUtils::getLastMusic(), "bgm2.wav");
}
