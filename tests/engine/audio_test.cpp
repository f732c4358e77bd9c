#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <thread>
#include <vector>

#include "engine/audio/audio_engine.h"
#include "engine/core/file_utils.h"
#include "test_support/wav_fixture.h"

using eng::AudioEngine;

namespace {

enum class Backend { Silent, Device };

constexpr int kShortMs = 20;    // ends quickly on a real mixer
constexpr int kLongMs = 2000;   // outlasts any test step; played looped anyway
constexpr auto kWaitLimit = std::chrono::seconds(10);

class AudioTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.path().empty());
        ASSERT_TRUE(testsupport::writeWav(dir_.file("short.wav"), kShortMs));
        ASSERT_TRUE(testsupport::writeWav(dir_.file("long.wav"), kLongMs));
        eng::FileUtils::getInstance().setDefaultRoot(dir_.path());
        setenv("SDL_AUDIODRIVER", "dummy", 0);  // never reach for a real device
        audio().resumeDevice();  // whatever an earlier test left
        eng::AudioOptions options;
        options.forceSilent = GetParam() == Backend::Silent;
        const bool opened = audio().init(options);
        if (GetParam() == Backend::Device && !opened) GTEST_SKIP() << "no audio device, not even the dummy one";
        audio().setMusicVolume(1.0f);
        audio().setEffectsVolume(1.0f);
    }
    void TearDown() override { audio().shutdown(); }

    static AudioEngine& audio() { return AudioEngine::getInstance(); }

    // Waits for a one-shot to end; the silent backend ends it at once.
    static bool waitUntilEnded(int handle) {
        const auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
        while (audio().isEffectPlaying(handle)) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    testsupport::TempDir dir_;
};

std::string backendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Silent ? "Silent" : "Device";
}

TEST_P(AudioTest, HandlesAreUniqueAndIncreasing) {
    std::vector<int> handles;
    for (int i = 0; i < 3; ++i) {
        handles.push_back(audio().playEffect("short.wav"));
        handles.push_back(audio().playEffect("long.wav", true));
    }
    audio().stopAllEffects();
    handles.push_back(audio().playEffect("long.wav", true));
    for (size_t i = 0; i < handles.size(); ++i) {
        ASSERT_NE(handles[i], AudioEngine::kNoHandle);
        if (i > 0) {
            EXPECT_GT(handles[i], handles[i - 1]);
        }
    }
}

TEST_P(AudioTest, StaleHandleNeverStopsALaterSoundOnTheReusedVoice) {
    const int first = audio().playEffect("short.wav");
    ASSERT_NE(first, AudioEngine::kNoHandle);
    ASSERT_TRUE(waitUntilEnded(first));
    // The first free voice is the one just released, so the loop takes it over.
    const int later = audio().playEffect("long.wav", true);
    ASSERT_NE(later, AudioEngine::kNoHandle);

    audio().stopEffect(first);
    audio().stopEffect(AudioEngine::kNoHandle);
    audio().stopEffect(later + 1000);
    EXPECT_TRUE(audio().isEffectPlaying(later));

    audio().stopEffect(later);
    EXPECT_FALSE(audio().isEffectPlaying(later));
}

TEST_P(AudioTest, PauseKeepsEffectsAndStopAllEndsThem) {
    const int a = audio().playEffect("long.wav", true);
    const int b = audio().playEffect("long.wav", true, 1.0f, -1.0f, 0.5f);
    audio().pauseAllEffects();
    EXPECT_TRUE(audio().isEffectPlaying(a));
    EXPECT_TRUE(audio().isEffectPlaying(b));
    audio().resumeAllEffects();
    audio().stopAllEffects();
    EXPECT_FALSE(audio().isEffectPlaying(a));
    EXPECT_FALSE(audio().isEffectPlaying(b));
}

TEST_P(AudioTest, FullVoicesYieldOnlyToEqualOrHigherPriority) {
    std::vector<int> held;
    for (int i = 0; i < AudioEngine::kVoiceCount; ++i) {
        held.push_back(audio().playEffect("long.wav", true, 1.0f, 0.0f, 1.0f, 1));
        ASSERT_NE(held.back(), AudioEngine::kNoHandle);
    }
    EXPECT_EQ(audio().playEffect("long.wav", true, 1.0f, 0.0f, 1.0f, 0), AudioEngine::kNoHandle);

    const int newcomer = audio().playEffect("long.wav", true, 1.0f, 0.0f, 1.0f, 1);
    ASSERT_NE(newcomer, AudioEngine::kNoHandle);
    EXPECT_TRUE(audio().isEffectPlaying(newcomer));
    EXPECT_FALSE(audio().isEffectPlaying(held.front())) << "the oldest sound makes room";
    for (size_t i = 1; i < held.size(); ++i) EXPECT_TRUE(audio().isEffectPlaying(held[i]));
}

TEST_P(AudioTest, VolumesClampToUnitRange) {
    struct Case {
        float in;
        float expected;
    };
    const Case cases[] = {
        {-0.5f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {1.5f, 1.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    for (const Case& c : cases) {
        audio().setMusicVolume(c.in);
        audio().setEffectsVolume(c.in);
        EXPECT_FLOAT_EQ(audio().getMusicVolume(), c.expected) << c.in;
        EXPECT_FLOAT_EQ(audio().getEffectsVolume(), c.expected) << c.in;
    }
}

TEST_P(AudioTest, MissingFileFailsQuietlyAndWarnsOnce) {
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(audio().playEffect("nowhere.wav"), AudioEngine::kNoHandle);
        EXPECT_FALSE(audio().preloadEffect("nowhere.wav"));
        EXPECT_FALSE(audio().playMusic("nowhere.mp3", true));
    }
    EXPECT_EQ(audio().playEffect(""), AudioEngine::kNoHandle);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(audio().isMusicPlaying());
    EXPECT_FALSE(audio().isEffectLoaded("nowhere.wav"));

    auto count = [&](const std::string& needle) {
        size_t n = 0;
        for (size_t at = err.find(needle); at != std::string::npos; at = err.find(needle, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("'nowhere.wav'"), 1u) << err;
    EXPECT_EQ(count("'nowhere.mp3'"), 1u) << err;
}

TEST_P(AudioTest, PreloadOnWorkersThenPlay) {
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i) {
        workers.emplace_back([] {
            EXPECT_TRUE(AudioEngine::getInstance().preloadEffect("short.wav"));
            EXPECT_TRUE(AudioEngine::getInstance().preloadEffect("long.wav"));
        });
    }
    for (auto& t : workers) t.join();
    EXPECT_TRUE(audio().isEffectLoaded("short.wav"));
    EXPECT_TRUE(audio().isEffectLoaded("long.wav"));

    const int h = audio().playEffect("long.wav", true);
    EXPECT_TRUE(audio().isEffectPlaying(h));
    audio().unloadEffect("long.wav");
    EXPECT_FALSE(audio().isEffectLoaded("long.wav"));
    EXPECT_FALSE(audio().isEffectPlaying(h)) << "unloading stops sounds using the data";
    EXPECT_TRUE(audio().isEffectLoaded("short.wav"));
}

TEST_P(AudioTest, MusicStateFollowsPlayPauseStop) {
    EXPECT_FALSE(audio().isMusicPlaying());
    ASSERT_TRUE(audio().playMusic("long.wav", true));
    EXPECT_TRUE(audio().isMusicPlaying());
    audio().pauseMusic();
    EXPECT_TRUE(audio().isMusicPlaying()) << "paused music still counts as playing";
    EXPECT_TRUE(audio().isMusicPaused());
    audio().resumeMusic();
    EXPECT_FALSE(audio().isMusicPaused());
    audio().stopMusic(false);
    EXPECT_FALSE(audio().isMusicPlaying());

    // A missing track replaces the current one: no music afterwards.
    ASSERT_TRUE(audio().playMusic("long.wav", true));
    EXPECT_FALSE(audio().playMusic("gone.mp3", true));
    EXPECT_FALSE(audio().isMusicPlaying());
}

INSTANTIATE_TEST_SUITE_P(Backends, AudioTest, ::testing::Values(Backend::Silent, Backend::Device), backendName);

// Needs real decoding, so only on a device (the dummy driver counts).
class AudioDeviceTest : public AudioTest {};

TEST_P(AudioDeviceTest, UndecodableFileGivesNoHandle) {
    ASSERT_TRUE(testsupport::writeGarbage(dir_.file("broken.wav")));
    testing::internal::CaptureStderr();
    EXPECT_EQ(audio().playEffect("broken.wav"), AudioEngine::kNoHandle);
    EXPECT_EQ(audio().playEffect("broken.wav"), AudioEngine::kNoHandle);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("broken.wav"), std::string::npos) << err;
    EXPECT_EQ(err.find("broken.wav"), err.rfind("broken.wav")) << "warned once: " << err;
}

TEST_P(AudioDeviceTest, UnloopedEffectEndsByItself) {
    const int h = audio().playEffect("short.wav");
    ASSERT_NE(h, AudioEngine::kNoHandle);
    EXPECT_TRUE(waitUntilEnded(h));
}

TEST_P(AudioDeviceTest, StoppedMusicKeepsItsDataUnlessReleased) {
    ASSERT_TRUE(audio().playMusic("long.wav", true));
    // Swap the file for one that cannot be decoded: only a fresh decode notices.
    ASSERT_TRUE(testsupport::writeGarbage(dir_.file("swap.tmp")));
    std::filesystem::rename(dir_.file("swap.tmp"), dir_.file("long.wav"));

    audio().stopMusic(false);
    EXPECT_TRUE(audio().playMusic("long.wav", true)) << "kept data plays again";
    EXPECT_TRUE(audio().isMusicPlaying());

    audio().stopMusic(true);
    EXPECT_FALSE(audio().isMusicPlaying());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(audio().playMusic("long.wav", true)) << "released data must be decoded anew";
    testing::internal::GetCapturedStderr();
}

TEST_P(AudioDeviceTest, ReopeningWhileAWorkerDecodesLeavesTheNewDeviceAlone) {
    // A worker still decoding with the old device must not close or halt the new one
    // when it lets go of the old.
    constexpr int kFiles = 12;
    constexpr int kRounds = 4;
    for (int i = 0; i < kFiles; ++i) ASSERT_TRUE(testsupport::writeWav(dir_.file("big" + std::to_string(i) + ".wav"), 3000));
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        std::atomic<int> decoded{0};
        std::thread worker([&] {
            for (int i = 0; i < kFiles; ++i) {
                AudioEngine::getInstance().preloadEffect("big" + std::to_string(i) + ".wav");
                decoded.fetch_add(1);
            }
        });
        while (decoded.load() < 1) std::this_thread::yield();
        ASSERT_TRUE(audio().init());
        const int h = audio().playEffect("short.wav", true);
        ASSERT_NE(h, AudioEngine::kNoHandle);
        worker.join();
        EXPECT_FALSE(audio().isSilent());
        EXPECT_TRUE(audio().isEffectPlaying(h)) << "the new device's sound was cut";
        audio().stopAllEffects();
    }
}

// The background's pause of the whole device: nothing advances (a sound that would
// have ended long ago still plays), the game's own pauses are not touched, a device
// re-opened meanwhile starts paused, and on resume everything goes on.
TEST_P(AudioDeviceTest, APausedDeviceHoldsEverySoundWhereItWas) {
    constexpr int kEffectMs = 300;
    ASSERT_TRUE(testsupport::writeWav(dir_.file("mid.wav"), kEffectMs));
    for (const bool reopen : {false, true}) {
        SCOPED_TRACE(reopen ? "device re-opened while paused" : "device paused while playing");
        int h = AudioEngine::kNoHandle;
        if (reopen) {
            audio().pauseDevice();
            ASSERT_TRUE(audio().init());
            h = audio().playEffect("mid.wav");
        } else {
            h = audio().playEffect("mid.wav");
            audio().pauseDevice();
        }
        ASSERT_NE(h, AudioEngine::kNoHandle);
        EXPECT_TRUE(audio().isDevicePaused());
        std::this_thread::sleep_for(std::chrono::milliseconds(3 * kEffectMs));
        EXPECT_TRUE(audio().isEffectPlaying(h)) << "the sound went on while the device was paused";
        EXPECT_FALSE(audio().isMusicPaused());
        audio().resumeDevice();
        EXPECT_FALSE(audio().isDevicePaused());
        EXPECT_TRUE(waitUntilEnded(h)) << "the sound never went on after the resume";
    }
    // The game's pause of its effects outlasts a trip to the background.
    const int held = audio().playEffect("mid.wav");
    ASSERT_NE(held, AudioEngine::kNoHandle);
    audio().pauseAllEffects();
    audio().pauseDevice();
    audio().resumeDevice();
    std::this_thread::sleep_for(std::chrono::milliseconds(3 * kEffectMs));
    EXPECT_TRUE(audio().isEffectPlaying(held)) << "resuming the device resumed the game's paused effect";
    audio().resumeAllEffects();
    EXPECT_TRUE(waitUntilEnded(held));
}

INSTANTIATE_TEST_SUITE_P(Backends, AudioDeviceTest, ::testing::Values(Backend::Device), backendName);

} // namespace
