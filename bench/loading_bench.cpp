// The loading screens as the player waits on them, headless on the real clock with the
// shipped assets: from opening the screen to its completion action, with nothing in
// memory from an earlier load (a fresh process's first load). Counters: load_ms, the
// whole load; longest_frame_ms, the longest displayed frame meanwhile (the window
// must never freeze); frames, how many were drawn. Run with SDL_AUDIODRIVER=dummy for
// a device that decodes like a real one without making a sound.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "program/app_delegate.h"
#include "app/game_identity.h"
#include "app/layer_manager.h"
#include "app/sound_utils.h"
#include "data/skeleton_manager.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/file_utils.h"
#include "engine/core/kv_store.h"
#include "engine/core/task_pool.h"
#include "engine/platform/headless_backend.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/director.h"
#include "screens/loading_layer.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kGiveUpSeconds = 60.0;

// The game launched once for every benchmark of this file.
struct Game {
    std::string saveDir;
    std::unique_ptr<eng::HeadlessBackend> backend;
    std::unique_ptr<AppDelegate> app;
    bool ready = false;

    Game() {
        // Made first so that it ends after this game, whose end waits for its tasks.
        eng::TaskPool::getInstance();
        char dir[] = "/tmp/kunoichi-bench-XXXXXX";
        if (!mkdtemp(dir)) return;
        saveDir = dir;
        eng::FileUtils::getInstance().setDefaultRoot(std::string(KUNOICHI_SOURCE_DIR) + "/assets");
        if (!eng::KeyValueStore::getInstance().open(dir, game_identity::kStoreFileName)) return;
        backend = eng::HeadlessBackend::create(AppDelegate::kDesignSize);
        if (!backend) return;
        backend->useRealClock(true);
        eng::Director::getInstance().setBackend(backend.get());
        eng::AudioEngine::getInstance().init();
        app = std::make_unique<AppDelegate>();
        std::string error;
        ready = app->applicationDidFinishLaunching(&error);
    }
    ~Game() {
        eng::TaskPool::getInstance().waitIdle();
        eng::Director::getInstance().reset();
        eng::AudioEngine::getInstance().shutdown();
        eng::KeyValueStore::getInstance().close();
        std::error_code ec;
        if (!saveDir.empty()) std::filesystem::remove_all(saveDir, ec);
    }
};

Game& game() {
    static Game g;
    return g;
}

// Everything an earlier load left in memory goes, as in a new process.
void forgetLoadedAssets() {
    eng::TaskPool::getInstance().waitIdle();
    eng::TextureCache::getInstance().removeAllTextures();
    const LoadingLayer::AssetLists& lists = LoadingLayer::getAssetLists();
    SkeletonManager::getInstance().unloadList(LoadingLayer::fileNamesOf(lists.gameAnims));
    SkeletonManager::getInstance().unloadList(LoadingLayer::fileNamesOf(lists.menuAnims));
    SoundUtils::reset();
    eng::AudioEngine::getInstance().init(); // drops every decoded effect
}

void runLoading(benchmark::State& state, LoadingType type) {
    if (!game().ready) {
        state.SkipWithError("the game did not launch");
        return;
    }
    auto& director = eng::Director::getInstance();
    double loadMs = 0, longestMs = 0, frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        forgetLoadedAssets();
        bool done = false;
        state.ResumeTiming();
        const auto start = Clock::now();
        LayerManager::getInstance().setLayer(LoadingLayer::create(type, [&done] { done = true; }));
        double longest = 0;
        int drawn = 0;
        while (!done && std::chrono::duration<double>(Clock::now() - start).count() < kGiveUpSeconds) {
            const auto t0 = Clock::now();
            director.runDisplayFrame();
            longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            ++drawn;
        }
        if (!done) state.SkipWithError("the loading screen never completed");
        loadMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        longestMs = std::max(longestMs, longest);
        frames += drawn;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["load_ms"] = loadMs / n;
    state.counters["longest_frame_ms"] = longestMs;
    state.counters["frames"] = frames / n;
}

void BM_FightLoadingScreen(benchmark::State& state) { runLoading(state, LoadingType::Fight); }
BENCHMARK(BM_FightLoadingScreen)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_MenuLoadingScreen(benchmark::State& state) { runLoading(state, LoadingType::Menu); }
BENCHMARK(BM_MenuLoadingScreen)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
