// The skeleton reader on any text, then posing what loads: a few skins, a few
// animations played looping and once, at a few times, with every slot's region
// corners and bounding box read back as the game does each frame.
//
// Each input is loaded against one atlas made of every shipped atlas, so region
// lookups and trimmed-region offsets are exercised; an input refused with it is loaded
// again without an atlas, so that one unknown region name does not stop the posing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/skeleton/atlas.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_json.h"
#include "support.h"

namespace {

constexpr std::size_t kMaxSkins = 2;      // skins worn per input
constexpr std::size_t kMaxAnimations = 4; // animations posed per input
constexpr float kGameScale = 0.5f;        // load scale of the fighters in the game

std::shared_ptr<eng::Atlas> gAtlas;

void readBack(const eng::SkeletonInstance& skeleton) {
    float corners[8], uvs[8];
    std::vector<float> box;
    for (int slot : skeleton.getDrawOrder()) {
        const eng::Slot& s = skeleton.getSlots().at(static_cast<std::size_t>(slot));
        skeleton.getRegionWorldVertices(s, corners, uvs);
        skeleton.getBoundingBoxWorldVertices(s, box);
    }
}

void pose(const std::shared_ptr<const eng::SkeletonData>& data) {
    eng::SkeletonInstance skeleton(data);
    readBack(skeleton);
    for (std::size_t s = 0; s < std::min(kMaxSkins, data->skins.size()); ++s) skeleton.setSkin(data->skins[s]->name);
    // As the fighters show and hide their boxes by name.
    for (const eng::SlotData& slot : data->slots) {
        if (!skeleton.findSlot(slot.name)) __builtin_trap(); // every slot can be found
        skeleton.setAttachment(slot.name, slot.attachment);
    }
    skeleton.setScale(-1, 1); // fighters facing left are mirrored
    skeleton.setPosition(640, 120);
    eng::AnimationState& state = skeleton.getAnimationState();
    const std::size_t count = std::min(kMaxAnimations, data->animations.size());
    for (std::size_t i = 0; i < count; ++i) {
        const eng::Animation& animation = data->animations[i];
        const bool loop = i % 2 == 0;
        state.setAnimation(animation.name, loop);
        // The next one queued behind it, so the hand-over is played too.
        state.addAnimation(data->animations[(i + 1) % data->animations.size()].name, !loop);
        const float steps[] = {0.0f, 1.0f / 60, animation.duration * 0.5f, animation.duration, 0.25f};
        for (float dt : steps) {
            state.update(dt);
            skeleton.pose();
            readBack(skeleton);
        }
        // Outside the keys too: before the first and long after the last.
        const float times[] = {-1.0f, animation.duration * 0.3f, animation.duration + 10.0f};
        for (float t : times) {
            skeleton.setToSetupPose();
            eng::applyAnimation(animation, t, skeleton);
            skeleton.updateWorldTransform();
            readBack(skeleton);
        }
    }
    state.clearTrack();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string text;
    for (const std::string& file : fuzz::listFiles(fuzz::sourceAssets() + "/anims", ".atlas"))
        text += fuzz::readText(file) + "\n\n";
    std::string error;
    gAtlas = eng::loadAtlas(text, "shipped.atlas", &error);
    if (!gAtlas) std::fprintf(stderr, "fuzz_skeleton: the shipped atlases do not load together: %s\n", error.c_str());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto skeleton = eng::loadSkeletonData(text, "fuzz.skel", gAtlas.get(), kGameScale, &error);
    if (!skeleton) skeleton = eng::loadSkeletonData(text, "fuzz.skel", nullptr, kGameScale, &error);
    if (skeleton) pose(skeleton);
    return 0;
}
