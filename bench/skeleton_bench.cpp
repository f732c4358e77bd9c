// Skeleton runtime costs: a fight's worth of instances per frame (3,000 bones, in
// a synthetic skeleton and in the shipped fighters' combat animations), with the
// heap allocations of a steady-state frame, and parsing one typical fighter file.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "engine/skeleton/atlas.h"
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

// One frame of a fight: every instance advances, poses and has its attack box read,
// as the fight loop's hit test does. Reports the bones posed per frame and the heap
// allocations per frame once warmed up (the goal is none).
void poseFrames(benchmark::State& st, std::vector<std::unique_ptr<eng::SkeletonInstance>>& instances) {
    std::vector<const eng::Slot*> boxes;
    size_t bones = 0;
    for (auto& sk : instances) {
        boxes.push_back(sk->findSlot("attack_box"));
        bones += sk->getBones().size();
    }
    std::vector<float> verts;
    auto frame = [&] {
        for (size_t i = 0; i < instances.size(); ++i) {
            eng::SkeletonInstance& sk = *instances[i];
            sk.update(kFrame);
            sk.pose();
            if (boxes[i]) sk.getBoundingBoxWorldVertices(*boxes[i], verts);
            benchmark::DoNotOptimize(verts.data());
        }
    };
    for (int i = 0; i < 10; ++i) frame(); // buffers reach their steady size
    const std::uint64_t before = bench::allocationCount();
    for (auto _ : st) frame();
    const std::uint64_t allocations = bench::allocationCount() - before;
    st.counters["bones"] = static_cast<double>(bones);
    st.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(st.iterations());
    st.SetItemsProcessed(st.iterations() * static_cast<int64_t>(instances.size()));
}

// 100 instances of a 30-bone skeleton (3,000 bones), eased keys on every bone.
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
    poseFrames(st, instances);
}
BENCHMARK(BM_SkeletonUpdateAndPose100)->Unit(benchmark::kMicrosecond);

std::string readAsset(const std::string& relative) {
    std::ifstream in(std::string(KUNOICHI_SOURCE_DIR) + "/assets/anims/" + relative, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The shipped fighters in their combat animations (every animation with "attack" in
// its name) and the fight's hit effects and kill words (all their animations),
// looping with phases spread; instances added round the kinds until 3,000 bones are
// posed per frame.
void BM_SkeletonPoseShippedCombat3000Bones(benchmark::State& st) {
    constexpr size_t kTargetBones = 3000;
    struct File { const char* skeleton; const char* atlas; bool effect; };
    const File files[] = {
        {"menu/kunoichi", "menu/kunoichi", false},       {"game/zombie-pirate01", "game/zombie-pirate01", false},
        {"game/goblin", "game/goblin", false},           {"game/hog", "game/hog", false},
        {"game/orge", "game/orge", false},               {"game/ice-lizard", "game/ice-lizard", false},
        {"menu/fenrir", "menu/fenrir", false},           {"menu/lamia", "menu/lamia", false},
        {"game/effect-counter", "game/effects", true},   {"game/effect-blood", "game/effects", true},
        {"game/effect-block", "game/effects", true},     {"game/praise-text", "game/banners", true},
    };
    struct Kind {
        std::shared_ptr<eng::Atlas> atlas;
        std::shared_ptr<const eng::SkeletonData> data;
        std::vector<std::string> attacks;
    };
    std::vector<Kind> loaded;
    for (const File& f : files) {
        std::string error;
        Kind k;
        k.atlas = eng::loadAtlas(readAsset(std::string(f.atlas) + ".atlas"), f.atlas, &error);
        if (k.atlas)
            k.data = eng::loadSkeletonData(readAsset(std::string(f.skeleton) + ".skel"), f.skeleton, k.atlas.get(), 0.56f,
                                           &error);
        if (!k.data) { st.SkipWithError(error.c_str()); return; }
        for (const eng::Animation& a : k.data->animations)
            if (f.effect || a.name.find("attack") != std::string::npos) k.attacks.push_back(a.name);
        if (k.attacks.empty()) { st.SkipWithError((std::string(f.skeleton) + ": no attack animation").c_str()); return; }
        loaded.push_back(std::move(k));
    }
    std::vector<std::unique_ptr<eng::SkeletonInstance>> instances;
    size_t bones = 0;
    for (size_t i = 0; bones < kTargetBones; ++i) {
        const Kind& k = loaded[i % loaded.size()];
        auto sk = std::make_unique<eng::SkeletonInstance>(k.data);
        sk->getAnimationState().setAnimation(k.attacks[(i / loaded.size()) % k.attacks.size()], true);
        sk->update(static_cast<float>(i) * 0.037f);
        bones += sk->getBones().size();
        instances.push_back(std::move(sk));
    }
    poseFrames(st, instances);
}
BENCHMARK(BM_SkeletonPoseShippedCombat3000Bones)->Unit(benchmark::kMicrosecond);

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
