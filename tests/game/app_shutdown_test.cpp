// Quitting while the task pool still preloads sounds, as a player may at the first frame
// of the menu: the orderly end of the run must not leave the worker decoding into an
// audio device that is closing.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "program/app_main.h"
#include "app/sound_utils.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/task_pool.h"
#include "test_support/headless_harness.h"
#include "test_support/wav_fixture.h"

namespace {

constexpr int kSounds = 24;     // enough that the preload is far from done after one frame
constexpr int kSoundMs = 2000;  // each takes a while to decode

TEST(AppShutdown, QuitAtTheFirstFrameWhileSoundsPreloadWaitsForTheWorker) {
    setenv("SDL_AUDIODRIVER", "dummy", 0); // never reach for a real device
    testsupport::TempDir sounds;
    std::set<std::string> names;
    for (int i = 0; i < kSounds; ++i) {
        const std::string path = sounds.file("menu" + std::to_string(i) + ".wav");
        ASSERT_TRUE(testsupport::writeWav(path, kSoundMs));
        names.insert(path);
    }
    test_support::HarnessOptions o;
    o.launch = true;
    test_support::HeadlessHarness h(o);
    ASSERT_TRUE(h.isReady()) << h.getError();
    if (!eng::AudioEngine::getInstance().init()) GTEST_SKIP() << "no audio device, not even the dummy one";

    struct Seen {
        std::atomic<bool> quit{false};
        std::atomic<int> calls{0};
        std::atomic<int> afterQuit{0};
    };
    auto seen = std::make_shared<Seen>(); // the completion may outlive this test in the queue
    SoundUtils::loadList(names, [seen](float) {
        seen->calls.fetch_add(1);
        if (seen->quit.load()) seen->afterQuit.fetch_add(1);
    }, true);
    h.stepFrames(1);
    shutdownApplication();
    seen->quit.store(true);

    eng::TaskPool::getInstance().waitIdle();
    EXPECT_EQ(seen->afterQuit.load(), 0) << "the preload went on after the audio engine was shut down";
    EXPECT_GE(seen->calls.load(), kSounds);
    EXPECT_TRUE(eng::AudioEngine::getInstance().isSilent());
    SoundUtils::reset();
}

} // namespace
