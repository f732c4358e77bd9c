// One fight frame's worth of fighter work, update only (no drawing, no scheduler): the
// player and 20 test enemies advance their skeletons, read their boxes, run their
// state machines, and test their hits on each other. The player plays her rage
// special over and over (a long attack with many boxes); the enemies swing their own
// attack animation in a loop around her.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_setup.h"
#include "fighters/kunoichi.h"
#include "fighters/message_dispatcher.h"
#include "fighters/player_ground_states.h"
#include "test_support/test_enemy.h"

namespace {

constexpr int kEnemies = 20;
constexpr float kFrame = bench::kFrameTime;
constexpr float kPlayerX = 1040.0f;
constexpr float kEnemySpacing = 34.0f; // points between enemies, on both sides of her

void BM_FightFrameOfPlayerAndTwentyEnemies(benchmark::State& state) {
    std::string saveDir;
    const std::string error =
        bench::loadCatalogs(saveDir, {"kunoichi.skel", "zombie-pirate01.skel", "effect-blood.skel", "effect-block.skel",
                                      "effect-player.skel", "effect-counter.skel"});
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto world = eng::Node::create(); // the fight layer: fighters in it are in the fight
    auto player = Kunoichi::create();
    if (!player) {
        state.SkipWithError("Kunoichi could not be set up");
        return;
    }
    player->setPositionX(kPlayerX);
    world->addChild(player);
    std::vector<eng::RefPtr<test_support::TestEnemy>> enemies;
    for (int i = 0; i < kEnemies; ++i) {
        auto e = test_support::TestEnemy::create();
        if (!e) {
            state.SkipWithError("test enemy could not be set up");
            return;
        }
        const int side = i % 2 == 0 ? 1 : -1;
        e->setPositionX(kPlayerX + side * kEnemySpacing * static_cast<float>(i / 2 + 1));
        e->setFacing(side > 0 ? Character::kFacingLeft : Character::kFacingRight);
        e->setTarget(player.get());
        world->addChild(e);
        e->playAnimatedAttack();
        e->update(0.045f * static_cast<float>(i)); // spread the swings
        enemies.push_back(e);
    }
    auto& dispatcher = MessageDispatcher::getInstance();
    for (auto _ : state) {
        if (player->getStateMachine().isInState(PlayerIdle::getInstance()))
            dispatcher.discharge(player.get(), MessageType::SpecialAttack);
        player->update(kFrame);
        for (const auto& e : enemies) {
            e->update(kFrame);
            player->checkTargetHit(e.get());
            e->checkTargetHit(player.get());
            // Keep everyone fighting: nobody may run out of hit points over the run.
            if (e->getCurrentHp() < 100) e->setHp(e->getMaxHp());
        }
        if (player->getCurrentHp() < 100) player->increaseHpPercent(100);
    }
    state.SetItemsProcessed(state.iterations() * (kEnemies + 1));
    enemies.clear();
    player = nullptr;
    world = nullptr;
    bench::unloadCatalogs(saveDir);
}
BENCHMARK(BM_FightFrameOfPlayerAndTwentyEnemies)->Unit(benchmark::kMicrosecond);

} // namespace
