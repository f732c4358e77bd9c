// Checks the generated boss figures (Sahagin, Lamia, Fenrir, Harpy) as the game
// loads them: every animation their states play with its blows and length, skins,
// box slots, the folder the level map needs, and that each attack reaches a player
// standing anywhere in the range rectangle the enemy chose it for.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/atlas.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_json.h"

namespace {

const std::string kAnims = std::string(KUNOICHI_SOURCE_DIR) + "/assets/anims";
constexpr float kSpineScale = 0.56f;
constexpr float kRangeScale = 0.8f; // range rectangles are scaled by this on an enemy's first active frame
constexpr float kStep = 1.0f / 120.0f;

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct Loaded {
    std::shared_ptr<eng::Atlas> atlas;
    std::shared_ptr<const eng::SkeletonData> data;
};

// Boss figures and the player live in the menu set: the level map shows the bosses.
Loaded loadMenuSkeleton(const std::string& name) {
    Loaded l;
    std::string error;
    const std::string atlasPath = kAnims + "/menu/" + name + ".atlas";
    l.atlas = eng::loadAtlas(readText(atlasPath), atlasPath, &error);
    EXPECT_TRUE(l.atlas) << error;
    if (!l.atlas) return l;
    const std::string skelPath = kAnims + "/menu/" + name + ".skel";
    l.data = eng::loadSkeletonData(readText(skelPath), skelPath, l.atlas.get(), kSpineScale, &error);
    EXPECT_TRUE(l.data) << error;
    return l;
}

void poseAt(eng::SkeletonInstance& s, const eng::Animation& a, float t) {
    s.setToSetupPose();
    eng::applyAnimation(a, t, s);
    s.updateWorldTransform();
}

struct Rect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float width() const { return x1 - x0; }
    bool overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

Rect boxOf(const eng::SkeletonInstance& s, const char* slotName) {
    const eng::Slot* slot = s.findSlot(slotName);
    std::vector<float> v;
    if (!slot || !s.getBoundingBoxWorldVertices(*slot, v) || v.empty()) return {};
    Rect r{v[0], v[1], v[0], v[1]};
    for (size_t i = 0; i < v.size(); i += 2) {
        r.x0 = std::min(r.x0, v[i]); r.x1 = std::max(r.x1, v[i]);
        r.y0 = std::min(r.y0, v[i + 1]); r.y1 = std::max(r.y1, v[i + 1]);
    }
    return r;
}

// Separate appearances of the attack box, as the hit counter sees them (a whole point wide).
struct Window {
    float from, to;
};
std::vector<Window> blowWindows(eng::SkeletonInstance& s, const eng::Animation& a) {
    std::vector<Window> out;
    bool shown = false;
    for (float t = 0; t <= a.duration + kStep / 2; t += kStep) {
        const float at = std::min(t, a.duration);
        poseAt(s, a, at);
        const bool now = int(boxOf(s, "attack_box").width()) > 0;
        if (now && !shown) out.push_back({at, at});
        if (now) out.back().to = at;
        shown = now;
    }
    return out;
}

struct AnimCase {
    const char* name;
    int blows;
    float minDuration; // seconds the states' windows need; 0.1 = any real animation
};
struct KindCase {
    const char* file;
    const char* bodySlot; // a slot every skin dresses with a part of its own
    std::vector<std::string> skins;
    std::vector<AnimCase> animations;
};

const std::vector<KindCase>& kinds() {
    static const std::vector<KindCase> k = {
        {"sahagin", "torso", {"normal", "upgraded"},
         {{"idle", 0, 0.1f}, {"move", 0, 0.1f}, {"back", 0, 0.1f}, {"appear", 0, 0.1f}, {"attacked", 0, 0.1f},
          {"block_attack", 0, 0.3f}, {"fall01", 0, 0.56f}, {"fall02", 0, 0.56f}, {"die01", 0, 0.1f},
          {"die02", 0, 0.1f}, {"attack", 1, 0.1f}, {"attack_charge", 2, 0.1f}}},
        {"lamia", "torso", {"normal", "upgraded"},
         {{"idle", 0, 0.1f}, {"move", 0, 0.1f}, {"back", 0, 0.1f}, {"appear", 0, 0.1f}, {"attacked", 0, 0.1f},
          {"block_attack", 0, 0.3f}, {"fall01", 0, 0.73f}, {"fall02", 0, 0.73f}, {"die01", 0, 0.1f},
          {"die02", 0, 0.1f}, {"attack", 1, 0.1f}, {"attack_far", 1, 0.1f}, {"attack_charge", 1, 0.1f},
          {"attack_counter", 1, 1.4f}}},
        {"fenrir", "body", {"normal"},
         {{"appear", 0, 0.1f}, {"idle", 0, 0.1f}, {"move", 0, 0.1f}, {"fall", 0, 1.2f}, {"die", 0, 0.1f},
          {"near_attack01", 1, 1.13f}, {"near_attack02", 2, 1.56f}, {"medium_attack", 1, 0.1f},
          {"far_attack01", 5, 0.83f}, {"far_attack02", 0, 0.1f}, {"far_attack03", 1, 0.96f},
          {"spin_attack", 3, 1.9f}, {"ice_explode", 1, 0.1f}, {"special01", 0, 0.1f}, {"special02", 0, 0.1f},
          {"special03", 0, 0.1f}}},
        {"harpy", "torso", {"normal"},
         {{"appear", 0, 0.1f}, {"idle", 0, 0.1f}, {"idle_to_move", 0, 0.1f}, {"idle_to_back", 0, 0.1f},
          {"move", 0, 0.1f}, {"move_to_idle", 0, 0.1f}, {"back", 0, 0.1f}, {"back_to_idle", 0, 0.1f},
          {"fall02", 0, 0.1f}, {"die", 0, 0.1f}, {"attack01", 3, 0.1f}, {"attack04", 1, 0.1f},
          {"attack05", 1, 1.2f}, {"invulnerable", 1, 0.1f}, {"fly", 1, 0.1f}, {"land", 1, 0.1f},
          {"attack02", 0, 0.1f}, {"attack03", 0, 3.8f}}},
    };
    return k;
}

class BossContent : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        loaded_ = new std::vector<std::pair<std::string, Loaded>>;
        for (const KindCase& k : kinds()) loaded_->push_back({k.file, loadMenuSkeleton(k.file)});
        loaded_->push_back({"kunoichi", loadMenuSkeleton("kunoichi")});
    }
    static void TearDownTestSuite() { delete loaded_; }
    static std::shared_ptr<const eng::SkeletonData> data(const std::string& file) {
        for (const auto& [name, l] : *loaded_)
            if (name == file) return l.data;
        return nullptr;
    }
    static std::vector<std::pair<std::string, Loaded>>* loaded_;
};
std::vector<std::pair<std::string, Loaded>>* BossContent::loaded_ = nullptr;

TEST_F(BossContent, EveryStateAnimationExistsWithItsBlowsAndLength) {
    for (const KindCase& k : kinds()) {
        SCOPED_TRACE(k.file);
        auto d = data(k.file);
        ASSERT_TRUE(d);
        eng::SkeletonInstance s(d);
        for (const AnimCase& c : k.animations) {
            SCOPED_TRACE(c.name);
            const eng::Animation* a = d->findAnimation(c.name);
            ASSERT_NE(a, nullptr);
            EXPECT_GE(a->duration, c.minDuration);
            EXPECT_EQ(int(blowWindows(s, *a).size()), c.blows);
        }
    }
}

TEST_F(BossContent, BoxSlotsExistAndTheBodyBoxNeverVanishes) {
    for (const KindCase& k : kinds()) {
        SCOPED_TRACE(k.file);
        auto d = data(k.file);
        ASSERT_TRUE(d);
        ASSERT_GE(d->findSlot("body_box"), 0);
        ASSERT_GE(d->findSlot("attack_box"), 0);
        eng::SkeletonInstance s(d);
        for (const eng::Animation& a : d->animations) {
            SCOPED_TRACE(a.name);
            for (float t = 0; t <= a.duration; t += 0.05f) {
                poseAt(s, a, t);
                ASSERT_GE(boxOf(s, "body_box").width(), 20.0f) << "at " << t;
            }
        }
    }
}

// Each skin exists and dresses the body in parts of its own (not a plain tint).
TEST_F(BossContent, SkinsExistAndDifferInTheirParts) {
    for (const KindCase& k : kinds()) {
        SCOPED_TRACE(k.file);
        auto d = data(k.file);
        ASSERT_TRUE(d);
        std::set<std::string> torsoParts;
        for (const std::string& skin : k.skins) {
            SCOPED_TRACE(skin);
            eng::SkeletonInstance s(d);
            ASSERT_TRUE(s.setSkin(skin));
            s.setToSetupPose();
            const eng::Slot* torso = s.findSlot(k.bodySlot);
            ASSERT_TRUE(torso && torso->attachment);
            torsoParts.insert(static_cast<const eng::RegionAttachment*>(torso->attachment)->path);
        }
        EXPECT_EQ(torsoParts.size(), k.skins.size());
    }
}

// The level map makes these figures while only the menu set is loaded.
TEST(BossFolders, BossFiguresAreInTheMenuSet) {
    for (const char* name : {"sahagin", "lamia", "fenrir", "harpy"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(std::filesystem::exists(kAnims + "/menu/" + std::string(name) + ".skel"));
        EXPECT_FALSE(std::filesystem::exists(kAnims + "/game/" + std::string(name) + ".skel"));
    }
}

// An attack and the range rectangle (its edges x0..x1 in the kind's own units, before the 0.8 scaling) in which
// the enemy uses it; every blow must reach a player whose body-box centre stands just
// inside the near edge and just inside the far edge.
struct ReachCase {
    const char* file;
    const char* anim;
    Rect range;
};
const ReachCase kReach[] = {
    {"sahagin", "attack", {125, 0, 375, 300}},
    {"sahagin", "attack_charge", {125, 0, 375, 300}},
    {"lamia", "attack", {100, 0, 300, 300}},
    {"lamia", "attack_charge", {100, 0, 300, 300}},
    {"lamia", "attack_counter", {100, 0, 300, 300}},
    {"lamia", "attack_far", {300, 0, 500, 300}},
    {"fenrir", "near_attack01", {100, 0, 400, 300}},
    {"fenrir", "near_attack02", {100, 0, 400, 300}},
    {"fenrir", "ice_explode", {100, 0, 400, 300}},
    {"fenrir", "medium_attack", {400, 0, 600, 300}},
    {"fenrir", "spin_attack", {400, 0, 600, 300}},
    {"fenrir", "far_attack01", {600, 0, 800, 300}},
    // far_attack03 lands 400 points from the player (500 before the 0.8 scaling).
    {"fenrir", "far_attack03", {500, 0, 500, 300}},
    // Harpy kicks from her near range and from contact (the attack turns her to face the player first).
    {"harpy", "attack01", {0, 0, 300, 300}},
    {"harpy", "invulnerable", {0, 0, 100, 300}},
    {"harpy", "attack04", {300, 0, 500, 300}},
    {"harpy", "attack05", {300, 0, 500, 300}},
};

TEST_F(BossContent, EveryBlowReachesThePlayerAcrossItsRange) {
    auto player = data("kunoichi");
    ASSERT_TRUE(player);
    eng::SkeletonInstance p(player);
    p.setToSetupPose();
    p.updateWorldTransform();
    // The player faces the enemy (mirrored), feet on the same ground line.
    const Rect own = boxOf(p, "body_box");
    ASSERT_GT(own.width(), 10.0f);
    const Rect facingLeft{-own.x1, own.y0, -own.x0, own.y1};
    const float half = facingLeft.width() / 2;
    for (const ReachCase& c : kReach) {
        SCOPED_TRACE(std::string(c.file) + ":" + c.anim);
        auto d = data(c.file);
        ASSERT_TRUE(d);
        const eng::Animation* a = d->findAnimation(c.anim);
        ASSERT_NE(a, nullptr);
        eng::SkeletonInstance s(d);
        const auto windows = blowWindows(s, *a);
        ASSERT_FALSE(windows.empty());
        const float nearEdge = c.range.x0 * kRangeScale + 1, farEdge = c.range.x1 * kRangeScale - 1;
        for (float edge : {nearEdge, farEdge}) {
            const Rect body{edge - half, facingLeft.y0, edge + half, facingLeft.y1};
            for (size_t i = 0; i < windows.size(); ++i) {
                bool hit = false;
                for (float t = windows[i].from; t <= windows[i].to + 1e-4f && !hit; t += kStep) {
                    poseAt(s, *a, t);
                    hit = boxOf(s, "attack_box").overlaps(body);
                }
                EXPECT_TRUE(hit) << "blow " << i + 1 << " misses a player at x = " << edge;
            }
        }
    }
}

} // namespace
