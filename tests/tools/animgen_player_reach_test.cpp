// The fighter's five combo steps reach a melee enemy standing where it starts its own
// near attack: the near edge of its near range rectangle (scaled by 0.8). Ranged kinds
// (the archer, the elemental) keep their distance on purpose and are left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/skeleton/animation.h"
#include "engine/skeleton/atlas.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_json.h"

namespace {

// Places each melee enemy's idle body box, mirrored, at the distance where its near range begins,
// then plays each combo animation and looks for one sampled moment when the attack box overlaps
// it. Boxes are measured by a helper that builds a new skeleton instance for each sample, so no
// pose carries over between samples. Distances are in the player's space, with her origin at 0 and
// the enemy ahead on positive x.
const std::string kAnims = std::string(KUNOICHI_SOURCE_DIR) + "/assets/anims";
constexpr float kSpineScale = 0.56f;
constexpr float kRangeScale = 0.8f;
constexpr float kStep = 1.0f / 120.0f;

struct Loaded {
    std::shared_ptr<eng::Atlas> atlas;
    std::shared_ptr<const eng::SkeletonData> data;
};

Loaded load(const std::string& set, const std::string& name) {
    auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };
    Loaded l;
    std::string error;
    const std::string atlasPath = kAnims + "/" + set + "/" + name + ".atlas";
    l.atlas = eng::loadAtlas(read(atlasPath), atlasPath, &error);
    EXPECT_TRUE(l.atlas) << error;
    // Without an atlas the skeleton cannot be loaded, so data stays null and the caller's
    // assertion ends the test.
    if (!l.atlas) return l;
    const std::string skelPath = kAnims + "/" + set + "/" + name + ".skel";
    l.data = eng::loadSkeletonData(read(skelPath), skelPath, l.atlas.get(), kSpineScale, &error);
    EXPECT_TRUE(l.data) << error;
    return l;
}

struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Less than one whole point of width counts as empty; height is not looked at.
    bool empty() const { return int(x1 - x0) <= 0; }
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// An unknown animation name is not an error here: the setup pose is measured instead, so callers
// that care must look the animation up themselves.
Box boxAt(const eng::SkeletonData& data, const char* anim, float t, const char* slotName) {
    // The instance wants a shared_ptr, but the caller keeps ownership, so the deleter does
    // nothing. The data must therefore outlive this call.
    eng::SkeletonInstance s(std::shared_ptr<const eng::SkeletonData>(&data, [](const eng::SkeletonData*) {}));
    s.setToSetupPose();
    if (const eng::Animation* a = data.findAnimation(anim)) eng::applyAnimation(*a, t, s);
    s.updateWorldTransform();
    Box b;
    const eng::Slot* slot = s.findSlot(slotName);
    std::vector<float> v;
    if (!slot || !s.getBoundingBoxWorldVertices(*slot, v) || v.size() < 2) return b;
    b = {v[0], v[1], v[0], v[1]};
    for (size_t i = 0; i + 1 < v.size(); i += 2) {
        b.x0 = std::min(b.x0, v[i]);
        b.x1 = std::max(b.x1, v[i]);
        b.y0 = std::min(b.y0, v[i + 1]);
        b.y1 = std::max(b.y1, v[i + 1]);
    }
    return b;
}

struct MeleeKind {
    const char* file;
    float nearX; // the near range rectangle's x, before scaling
};

} // namespace

TEST(PlayerReach, ComboStepsReachAMeleeEnemyAtItsNearRange) {
    const Loaded player = load("menu", "kunoichi");
    ASSERT_TRUE(player.data);
    // The second number must match the range the enemy really uses, since it alone sets the
    // distance: 75 places the enemy 60 points ahead, 150 places it 120 ahead.
    const MeleeKind kinds[] = {
        {"zombie-pirate01", 75}, {"zombie-pirate02", 100}, {"goblin", 150},
        {"hog", 75},             {"ice-lizard", 75},       {"orge", 100},
    };
    const char* combo[] = {"right_attack", "right_attack02", "left_attack", "left_attack02",
                           "attack03",     "attack04",       "attack05"};
    for (const MeleeKind& k : kinds) {
        const Loaded enemy = load("game", k.file);
        ASSERT_TRUE(enemy.data) << k.file;
        // The enemy faces the player: its skeleton is mirrored about its origin, which
        // stands kRangeScale * nearX ahead of the player's origin.
        const float distance = k.nearX * kRangeScale;
        Box body = boxAt(*enemy.data, "idle", 0, "body_box");
        ASSERT_FALSE(body.empty()) << k.file;
        // Mirroring turns x into distance - x, which swaps the two sides, so the old right edge
        // becomes the new left one. At distance 60 a body spanning -20..25 becomes 35..80.
        body = {distance - body.x1, body.y0, distance - body.x0, body.y1};
        for (const char* anim : combo) {
            SCOPED_TRACE(std::string(k.file) + " / " + anim);
            const eng::Animation* a = player.data->findAnimation(anim);
            ASSERT_NE(a, nullptr);
            bool hit = false;
            for (float t = 0; t <= a->duration && !hit; t += kStep) {
                const Box blade = boxAt(*player.data, anim, t, "attack_box");
                // A hidden attack box comes back as all zeros, and overlaps would accept that
                // point if the body lay across the origin, so empty boxes are ruled out first.
                hit = !blade.empty() && blade.overlaps(body);
            }
            EXPECT_TRUE(hit) << "misses an enemy standing " << distance << " points ahead";
        }
    }
}
