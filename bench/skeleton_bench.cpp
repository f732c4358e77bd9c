// Skeleton runtime costs: a fight's worth of instances per frame, and parsing one
// typical fighter file.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_json.h"
#include "skelauthor/skel_author.h"

namespace {

constexpr int kBones = 30;
constexpr int kSlots = 30;
constexpr int kAnimations = 10;
constexpr int kInstances = 100;
constexpr float kFrame = 1.0f / 60; // seconds

// Appending avoids a GCC 12 false -Wrestrict on "x" + std::string temporaries.
std::string numbered(const char* prefix, int i) {
    std::string s = prefix;
    s += std::to_string(i);
    return s;
}

// 30 bones in a few chains, 30 slots with regions and two boxes, 10 animations
// keying every bone (rotate with eases, translate on a third) and both boxes.
std::string typicalSkeleton() {
    skelauthor::SkeletonAuthor s;
    s.bone("root");
    for (int i = 1; i < kBones; ++i)
        s.bone(numbered("b", i), i % 6 == 1 ? "root" : numbered("b", i - 1)).at(3, 10).rotated(i * 7.0);
    for (int i = 0; i < kSlots; ++i) {
        std::string name = i == 0 ? "body_box" : i == 1 ? "attack_box" : numbered("s", i);
        s.slot(name, i == 0 ? "root" : numbered("b", i % (kBones - 1) + 1)).shows(name);
        if (i > 1) s.region(name, name, 40, 30, {.x = 5, .rotation = 10});
    }
    s.box("body_box", -20, 0, 40, 120);
    s.box("attack_box", 0, 0, 60, 20);
    for (int a = 0; a < kAnimations; ++a) {
        auto& anim = s.animation(numbered("anim", a));
        for (int i = 1; i < kBones; ++i) {
            std::string bone = numbered("b", i);
            anim.rotate(bone, 0, 0, skelauthor::Curve::easeInOut())
                .rotate(bone, 0.3, 20 + a, skelauthor::Curve::easeOut())
                .rotate(bone, 0.6, -10)
                .rotate(bone, 1.0, 0);
            if (i % 3 == 0) anim.translate(bone, 0, 0, 0).translate(bone, 0.5, 4, -2).translate(bone, 1.0, 0, 0);
        }
        anim.show("attack_box", "attack_box", 0.2, 0.3).color("s5", 0, "ffffffff").color("s5", 1, "ff0000ff");
    }
    return s.toString();
}

void BM_SkeletonUpdateAndPose100(benchmark::State& st) {
    std::string error;
    auto data = eng::loadSkeletonData(typicalSkeleton(), "bench.json", nullptr, 0.56f, &error);
    if (!data) { st.SkipWithError(error.c_str()); return; }
    std::vector<std::unique_ptr<eng::SkeletonInstance>> instances;
    for (int i = 0; i < kInstances; ++i) {
        auto sk = std::make_unique<eng::SkeletonInstance>(data);
        sk->getAnimationState().setAnimation(numbered("anim", i % kAnimations), true);
        sk->update(i * 0.013f); // spread the phases
        instances.push_back(std::move(sk));
    }
    std::vector<float> verts;
    for (auto _ : st) {
        for (auto& sk : instances) {
            sk->update(kFrame);
            sk->pose();
            sk->getBoundingBoxWorldVertices(*sk->findSlot("attack_box"), verts);
            benchmark::DoNotOptimize(verts.data());
        }
    }
    st.SetItemsProcessed(st.iterations() * kInstances);
}
BENCHMARK(BM_SkeletonUpdateAndPose100)->Unit(benchmark::kMicrosecond);

void BM_SkeletonParseTypicalFile(benchmark::State& st) {
    const std::string text = typicalSkeleton();
    for (auto _ : st) {
        auto data = eng::loadSkeletonData(text, "bench.json", nullptr, 0.56f);
        benchmark::DoNotOptimize(data.get());
    }
    st.SetBytesProcessed(st.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_SkeletonParseTypicalFile)->Unit(benchmark::kMicrosecond);

} // namespace
