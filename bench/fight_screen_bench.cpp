// The fight screen's frame, headless at 1280x720: the real GameLayer on zone 0 level 0
// with its first wave alone, and with 10, 50 and 200 more enemies on the field. One
// step of the update (the fight loop with its timers and actions), one step of the
// fight's model alone and one draw are measured apart, and the draw beside bare SDL calls drawing the very triangles the
// engine drew (logged from one frame and replayed with SDL_RenderGeometry on the same
// software renderer). The fighter cannot fall and does not strike, so the field stays
// as it is over the run. The draw also reports its draw calls and, from one extra
// frame, its overdraw: the screens of pixels its draws cover (what a phone's GPU pays
// for) and the screens the rasteriser really fills (hidden draws skipped, the clear in).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "bench_setup.h"
#include "app/layer_manager.h"
#include "data/enemy_param.h"
#include "data/level_manager.h"
#include "data/save_manager.h"
#include "data/shop_manager.h"
#include "enemies/enemy.h"
#include "enemies/enemy_makers.h"
#include "engine/core/kv_store.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/director.h"
#include "fight/game_layer.h"
#include "fighters/player.h"
#include "program/fight_launch.h"

namespace {

constexpr int kWarmUpFrames = 300; // the wave walks in and the extra enemies settle into the fight

// The game launched headless with the shipped data and a fight on screen.
class FightBench {
public:
    explicit FightBench(int extraEnemies) : game_("kunoichi-fight-bench-") {
        if (!game_.isLaunched()) {
            error_ = game_.getError();
            return;
        }
        eng::KeyValueStore::getInstance().setBool(GameLayer::kKeyFirstGame, false);
        if (!launchFight(0, 0, &error_)) return;
        GameLayer* fight = getFight();
        if (!fight || !fight->getPlayer()) {
            error_ = "no fight";
            return;
        }
        Player* player = fight->getPlayer();
        player->increaseHpValue(100'000'000);
        for (int i = 0; i < extraEnemies; ++i) addEnemy(*fight, i, extraEnemies);
        eng::Director::getInstance().runFrames(kWarmUpFrames);
        ready_ = fight->getPlayer() != nullptr && !fight->isGameOver();
        if (!ready_) error_ = "the fight ended during the warm-up";
    }
    bool isReady() const { return ready_; }
    const std::string& getError() const { return error_; }
    eng::Renderer& renderer() { return game_.renderer(); }
    GameLayer* getFight() const { return dynamic_cast<GameLayer*>(LayerManager::getInstance().getLayerByName("Game")); }
    std::size_t getEnemyCount() const { return getFight()->getEnemyContainer()->getChildrenCount(); }

    void update() { game_.update(); }
    void draw() { game_.draw(); }

private:
    // The wave kinds in turn, spread over the world on both sides of her.
    static void addEnemy(GameLayer& fight, int i, int count) {
        EnemyParam p;
        p.type = i % kEnemyParamTypeCount;
        p.position = static_cast<int>(i % 2 ? EnemyParamPos::RightOutside : EnemyParamPos::LeftOutside);
        EnemyList made;
        makeWaveEnemy(p, made);
        for (const auto& enemy : made) {
            enemy->setPositionX(100.f + 1880.f * static_cast<float>(i) / static_cast<float>(std::max(1, count - 1)));
            enemy->setTarget(fight.getPlayer());
            fight.getEnemyContainer()->addChild(enemy);
        }
    }

    bench::LaunchedGame game_;
    bool ready_ = false;
    std::string error_;
};

void BM_FightScreenUpdate(benchmark::State& state) {
    FightBench bench(static_cast<int>(state.range(0)));
    if (!bench.isReady()) {
        state.SkipWithError(bench.getError().c_str());
        return;
    }
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = ::bench::allocationCount();
        bench.update();
        allocations += ::bench::allocationCount() - before;
    }
    state.counters["allocsPerFrame"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["enemies"] = static_cast<double>(bench.getEnemyCount());
}
// 0: the level's own first wave alone.
BENCHMARK(BM_FightScreenUpdate)->Arg(0)->Arg(10)->Arg(50)->Arg(200)->ArgNames({"extra"})->Unit(benchmark::kMicrosecond);

// The fight's rules alone: one step of the model (fighters, hits, rewards, waves,
// items), without the screen's timers, actions, HUD or drawing.
void BM_FightModelStep(benchmark::State& state) {
    FightBench bench(static_cast<int>(state.range(0)));
    if (!bench.isReady()) {
        state.SkipWithError(bench.getError().c_str());
        return;
    }
    FightModel& model = bench.getFight()->getModel();
    for (auto _ : state) model.step(bench::kFrameTime);
    state.counters["enemies"] = static_cast<double>(bench.getEnemyCount());
}
// 0: a full wave of the level (its first) alone; 200: the same with 200 more enemies.
BENCHMARK(BM_FightModelStep)->Arg(0)->Arg(200)->ArgNames({"extra"})->Unit(benchmark::kMicrosecond);

void BM_FightScreenDraw(benchmark::State& state) {
    FightBench bench(static_cast<int>(state.range(0)));
    if (!bench.isReady()) {
        state.SkipWithError(bench.getError().c_str());
        return;
    }
    if (state.range(1) > 0) bench.renderer().setFillThreads(static_cast<int>(state.range(1)));
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench.update();
        state.ResumeTiming();
        const std::uint64_t before = ::bench::allocationCount();
        bench.draw();
        allocations += ::bench::allocationCount() - before;
    }
    state.counters["allocsPerFrame"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["enemies"] = static_cast<double>(bench.getEnemyCount());
    state.counters["threads"] = bench.renderer().getFillThreads();
    state.counters["drawCalls"] = bench.renderer().getDrawCallCount();
    // One more frame, untimed, with the fill counted: what a GPU would fill (overdraw)
    // and what the rasteriser filled, hidden draws skipped (filled), in screens.
    bench.renderer().setCountCoverage(true);
    bench.draw();
    state.counters["overdraw"] = bench.renderer().getCoveredScreens();
    state.counters["filled"] = bench.renderer().getFilledScreens();
    bench.renderer().setCountCoverage(false);
}
// threads 0: the renderer's default (the machine's cores, at most 8).
BENCHMARK(BM_FightScreenDraw)
    ->ArgsProduct({{0, 10, 50, 200}, {0, 1}})
    ->ArgNames({"extra", "threads"})
    ->Unit(benchmark::kMillisecond);

// The triangles of one drawn frame, ready for SDL.
struct BareDraw {
    SDL_Texture* texture;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    SDL_Rect clip;
    bool clipped;
};

std::vector<BareDraw> toBareDraws(const std::vector<eng::LoggedDraw>& log) {
    std::vector<BareDraw> out;
    for (const eng::LoggedDraw& d : log) {
        BareDraw b{d.texture ? static_cast<SDL_Texture*>(d.texture->getNativeHandle()) : nullptr, {}, d.indices,
                   {d.clipX, d.clipY, d.clipW, d.clipH}, d.clipW >= 0};
        for (std::size_t i = 0; i < d.points.size(); ++i) {
            const eng::Color4B c = d.colors[i];
            b.vertices.push_back({{d.points[i].x, d.points[i].y}, {c.r, c.g, c.b, c.a}, {d.uvs[i].x, d.uvs[i].y}});
        }
        out.push_back(std::move(b));
    }
    return out;
}

void BM_FightScreenBareSdl(benchmark::State& state) {
    FightBench bench(static_cast<int>(state.range(0)));
    if (!bench.isReady()) {
        state.SkipWithError(bench.getError().c_str());
        return;
    }
    std::vector<eng::LoggedDraw> log;
    bench.renderer().setDrawLog(&log);
    bench.draw();
    bench.renderer().setDrawLog(nullptr);
    const std::vector<BareDraw> draws = toBareDraws(log);
    auto* sdl = static_cast<SDL_Renderer*>(bench.renderer().getNativeHandle());
    std::size_t triangles = 0;
    for (const BareDraw& d : draws) triangles += d.indices.size() / 3;
    for (auto _ : state) {
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        for (const BareDraw& d : draws) {
            SDL_RenderSetClipRect(sdl, d.clipped ? &d.clip : nullptr);
            SDL_RenderGeometry(sdl, d.texture, d.vertices.data(), static_cast<int>(d.vertices.size()), d.indices.data(),
                               static_cast<int>(d.indices.size()));
        }
        SDL_RenderSetClipRect(sdl, nullptr);
        SDL_RenderFlush(sdl);
    }
    state.counters["draws"] = static_cast<double>(draws.size());
    state.counters["triangles"] = static_cast<double>(triangles);
    state.counters["enemies"] = static_cast<double>(bench.getEnemyCount());
}
BENCHMARK(BM_FightScreenBareSdl)->Arg(0)->Arg(10)->Arg(50)->Arg(200)->ArgNames({"extra"})->Unit(benchmark::kMillisecond);

} // namespace
