// One fight frame with 10, 50 and 200 enemies on the field, update only (no drawing):
// the scheduler's timers (the Elemental's ice, the bosses' waves), the player, then
// every enemy advancing its skeletons, boxes, state and bounds, and the two sides
// testing their hits on each other, as the fight loop does. The ten wave kinds take
// turns, spread on both sides of a scripted player who strikes without hurting, so
// that nobody dies over the run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench_setup.h"
#include "data/enemy_param.h"
#include "enemies/enemy.h"
#include "enemies/enemy_makers.h"
#include "engine/core/random.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/director.h"
#include "engine/scene/scene.h"
#include "test_support/scripted_player.h"

namespace {

constexpr float kFrame = bench::kFrameTime;
constexpr float kPlayerX = 1040.0f;
constexpr int kWarmUpFrames = 240; // past the entrances, into the fight

void BM_FightFrameWithEnemies(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::string saveDir;
    const std::string error = bench::loadCatalogs(
        saveDir, {"kunoichi.skel", "zombie-pirate01.skel", "zombie-pirate02.skel", "goblin.skel", "skeleton-archer.skel",
                  "sahagin.skel", "lamia.skel", "elemental.skel", "hog.skel", "ice-lizard.skel", "orge.skel",
                  "effect-blood.skel", "effect-block.skel", "effect-blow.skel", "effect-critical.skel",
                  "effect-special.skel"});
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    eng::Random::getInstance().seed(1);
    auto& director = eng::Director::getInstance();
    director.reset();
    // The HP bars' pictures load through a renderer; nothing is drawn.
    auto renderer = eng::Renderer::createHeadless(1280, 720);
    eng::TextureCache::getInstance().setRenderer(renderer.get());
    auto scene = eng::Scene::create();
    director.runWithScene(scene); // the enemies' timers run while they are in it
    auto world = eng::Node::create();
    scene->addChild(world);

    auto player = test_support::ScriptedPlayer::create(1000000000, 50);
    player->setPositionX(kPlayerX);
    world->addChild(player);
    player->autoAttack(0.5f, 0.15f, 0);

    EnemyList enemies;
    for (int i = 0; i < count; ++i) {
        const EnemyParam p{i % kEnemyParamTypeCount, 0, 0.0f, i % 3 == 0, 0};
        makeWaveEnemy(p, enemies);
        if (enemies.size() != static_cast<size_t>(i) + 1) {
            state.SkipWithError("an enemy could not be set up");
            return;
        }
        Enemy* e = enemies.back().get();
        const int side = i % 2 == 0 ? 1 : -1;
        // Spread over 150 to 950 points on each side of the player.
        e->setPositionX(kPlayerX + static_cast<float>(side * (150 + (i / 2) * 800 / std::max(1, count / 2))));
        e->setTarget(player.get());
        world->addChild(enemies.back());
    }
    auto& scheduler = director.getScheduler();
    const auto frame = [&] {
        scheduler.update(kFrame);
        player->update(kFrame);
        for (const auto& e : enemies) {
            e->update(kFrame);
            player->checkTargetHit(e.get());
            e->checkTargetHit(player.get());
        }
    };
    for (int i = 0; i < kWarmUpFrames; ++i) frame();
    for (auto _ : state) frame();
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["enemies"] = count;

    enemies.clear();
    player = nullptr;
    world = nullptr;
    scene = nullptr;
    director.reset();
    eng::TextureCache::getInstance().removeAllTextures();
    eng::TextureCache::getInstance().setRenderer(nullptr);
    bench::unloadCatalogs(saveDir);
}
BENCHMARK(BM_FightFrameWithEnemies)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace
