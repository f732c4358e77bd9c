// One frame of the scheduler and of the action runner over 10,000 nodes.
#include <benchmark/benchmark.h>

#include "engine/scene/actions.h"
#include "engine/scene/director.h"
#include "engine/scene/scene.h"

namespace {

constexpr int kNodes = 10000;
constexpr float kFrame = 1.f / 60.f;

eng::RefPtr<eng::Scene> freshScene() {
    eng::Director::getInstance().reset();
    auto scene = eng::Scene::create();
    eng::Director::getInstance().runWithScene(scene);
    return scene;
}

void BM_SchedulerFrame(benchmark::State& state) {
    auto scene = freshScene();
    int fires = 0;
    for (int i = 0; i < kNodes; ++i) {
        auto n = eng::Node::create();
        scene->addChild(n);
        n->schedule("tick", [&fires](float) { ++fires; }, 0.1f);
        n->schedule("frame", [&fires](float) { ++fires; });
    }
    auto& scheduler = eng::Director::getInstance().getScheduler();
    for (auto _ : state) scheduler.update(kFrame);
    benchmark::DoNotOptimize(fires);
    state.SetItemsProcessed(state.iterations() * kNodes);
    eng::Director::getInstance().reset();
}
BENCHMARK(BM_SchedulerFrame)->Unit(benchmark::kMicrosecond);

void BM_ActionsFrame(benchmark::State& state) {
    auto scene = freshScene();
    for (int i = 0; i < kNodes; ++i) {
        auto n = eng::Node::create();
        scene->addChild(n);
        n->runAction(eng::RepeatForever::create(eng::Sequence::create(
            {eng::MoveBy::create(0.5f, {10.f, 0.f}), eng::ScaleBy::create(0.5f, 1.01f)})));
    }
    auto& scheduler = eng::Director::getInstance().getScheduler();
    for (auto _ : state) scheduler.update(kFrame);
    state.SetItemsProcessed(state.iterations() * kNodes);
    eng::Director::getInstance().reset();
}
BENCHMARK(BM_ActionsFrame)->Unit(benchmark::kMicrosecond);

} // namespace
