// The loading screens as the player waits on them, headless on the real clock with the
// shipped assets: from opening the screen to its completion action, with nothing in
// memory from an earlier load (a fresh process's first load), and for a fight on to its
// tenth frame. Counters: load_ms, the load up to the completion; longest_frame_ms, the
// longest displayed frame of the whole run (the window must never freeze);
// fight_longest_ms, the longest of the frame that makes the fight and its first ten
// (fight_made_ms the first, of which fight_create_ms the making of the screen itself,
// fight_frames_ms the ten); frames, how many were drawn. Run with SDL_AUDIODRIVER=dummy
// for a device that decodes like a real one without making a sound.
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
#include "data/level_manager.h"
#include "data/save_manager.h"
#include "data/shop_manager.h"
#include "data/skeleton_manager.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/file_utils.h"
#include "engine/core/kv_store.h"
#include "engine/core/task_pool.h"
#include "engine/platform/headless_backend.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/director.h"
#include "fight/game_layer.h"
#include "screens/loading_layer.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kGiveUpSeconds = 60.0;
constexpr int kFightFrames = 10; // the fight's frames measured after its loading screen


// The game launched for one benchmark run, and shut down after it: a game left running
// would keep SDL's video on the dummy driver for every later benchmark of the process.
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


// Everything an earlier load left in memory goes, as in a new process.
void forgetLoadedAssets() {
    eng::TaskPool::getInstance().waitIdle();
    eng::TextureCache::getInstance().removeAllTextures();
    const LoadingLayer::AssetLists& lists = LoadingLayer::getAssetLists();
    SkeletonManager::getInstance().unloadPagesExcept({});
    SkeletonManager::getInstance().unloadList(LoadingLayer::fileNamesOf(lists.gameAnims));
    SkeletonManager::getInstance().unloadList(LoadingLayer::fileNamesOf(lists.menuAnims));
    SoundUtils::reset();
    eng::AudioEngine::getInstance().init(); // drops every decoded effect
}

using Millis = std::chrono::duration<double, std::milli>;

// zone < 0: the loading screen alone, up to its completion. Otherwise the fight of zone,
// level follows, made by the completion as the briefing's does, and the run goes on to
// its tenth frame: the frames that would stall if anything were still to decode.
void runLoading(benchmark::State& state, LoadingType type, int zone = -1, int level = -1) {
    Game game;
    if (!game.ready) {
        state.SkipWithError("the game did not launch");
        return;
    }
    const bool fight = zone >= 0;
    if (fight) {
        SaveManager::getInstance().loadData(PlayerType::Kunoichi);
        ShopManager::getInstance().reload();
        eng::KeyValueStore::getInstance().setBool(GameLayer::kKeyFirstGame, false); // no help screen first
        LevelManager& levels = LevelManager::getInstance();
        if (!levels.setCurrentZone(static_cast<unsigned>(zone)) ||
            !levels.getCurrentZone()->setCurrentLevel(static_cast<unsigned>(level))) {
            state.SkipWithError("no such level");
            return;
        }
    }
    auto& director = eng::Director::getInstance();
    double loadMs = 0, longestMs = 0, fightLongestMs = 0, frames = 0;
    double makeMs = 0, framesLongest = 0; // the frame that makes the fight; the longest of its ten
    double createMs = 0;                  // of the first: GameLayer::create alone
    for (auto _ : state) {
        state.PauseTiming();
        forgetLoadedAssets();
        bool loaded = false;
        int fightFrames = -1; // from the frame that makes the fight
        state.ResumeTiming();
        const auto start = Clock::now();
        auto end = start;
        LayerManager::getInstance().setLayer(LoadingLayer::create(type, [&] {
            loaded = true;
            end = Clock::now();
            if (!fight) return;
            const auto made = Clock::now();
            LayerManager::getInstance().setLayer(GameLayer::create());
            createMs = std::max(createMs, Millis(Clock::now() - made).count());
        }));
        double longest = 0, fightLongest = 0;
        int drawn = 0;
        auto done = [&] { return loaded && (!fight || fightFrames >= kFightFrames); };
        while (!done() && std::chrono::duration<double>(Clock::now() - start).count() < kGiveUpSeconds) {
            const bool inFight = loaded;
            const auto t0 = Clock::now();
            director.runDisplayFrame();
            const double ms = Millis(Clock::now() - t0).count();
            longest = std::max(longest, ms);
            if (loaded) {
                // The frame whose completion made the fight counts as the fight's too.
                fightLongest = std::max(fightLongest, ms);
                if (inFight) {
                    ++fightFrames;
                    framesLongest = std::max(framesLongest, ms);
                } else {
                    fightFrames = 0;
                    makeMs = std::max(makeMs, ms);
                }
            }
            ++drawn;
        }
        if (!done()) state.SkipWithError("the loading screen never completed");
        loadMs += Millis(end - start).count();
        longestMs = std::max(longestMs, longest);
        fightLongestMs = std::max(fightLongestMs, fightLongest);
        frames += drawn;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["load_ms"] = loadMs / n;
    state.counters["longest_frame_ms"] = longestMs;
    if (fight) {
        state.counters["fight_longest_ms"] = fightLongestMs;
        state.counters["fight_made_ms"] = makeMs;
        state.counters["fight_create_ms"] = createMs;
        state.counters["fight_frames_ms"] = framesLongest;
    }
    state.counters["frames"] = frames / n;
}

void BM_FightLoadingScreen(benchmark::State& state) {
    runLoading(state, LoadingType::Fight, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}
// The first level, and each boss level.
BENCHMARK(BM_FightLoadingScreen)
    ->Args({0, 0})
    ->Args({0, 4})
    ->Args({1, 7})
    ->Args({2, 4})
    ->Args({2, 8})
    ->ArgNames({"zone", "level"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_MenuLoadingScreen(benchmark::State& state) { runLoading(state, LoadingType::Menu); }
BENCHMARK(BM_MenuLoadingScreen)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
