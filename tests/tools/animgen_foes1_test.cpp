// The four humanoid wave enemies as the game loads them: every animation their
// states play, both skins, the box slots, blow counts, the fall windows, and that
// each attack really reaches a player standing anywhere in its zone.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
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
constexpr float kRangeScale = 0.8f; // range rectangles are scaled by this on the first active frame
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

Loaded load(const std::string& set, const std::string& name) {
    Loaded l;
    std::string error;
    const std::string atlasPath = kAnims + "/" + set + "/" + name + ".atlas";
    l.atlas = eng::loadAtlas(readText(atlasPath), atlasPath, &error);
    EXPECT_TRUE(l.atlas) << error;
    if (!l.atlas) return l;
    const std::string skelPath = kAnims + "/" + set + "/" + name + ".skel";
    l.data = eng::loadSkeletonData(readText(skelPath), skelPath, l.atlas.get(), kSpineScale, &error);
    EXPECT_TRUE(l.data) << error;
    return l;
}

void poseAt(eng::SkeletonInstance& s, const eng::Animation& a, float t) {
    s.setToSetupPose();
    eng::applyAnimation(a, t, s);
    s.updateWorldTransform();
}

struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float width() const { return x1 - x0; }
};

Box boxOf(const eng::SkeletonInstance& s, const char* slotName) {
    const eng::Slot* slot = s.findSlot(slotName);
    std::vector<float> v;
    if (!slot || !s.getBoundingBoxWorldVertices(*slot, v) || v.empty()) return {};
    Box b{v[0], v[1], v[0], v[1]};
    for (size_t i = 0; i < v.size(); i += 2) {
        b.x0 = std::min(b.x0, v[i]); b.x1 = std::max(b.x1, v[i]);
        b.y0 = std::min(b.y0, v[i + 1]); b.y1 = std::max(b.y1, v[i + 1]);
    }
    return b;
}

bool overlaps(const Box& a, const Box& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

// Blow windows as the hit counter sees them (a whole point of width turns a blow on).
std::vector<std::pair<float, float>> blows(eng::SkeletonInstance& s, const eng::Animation& a) {
    std::vector<std::pair<float, float>> out;
    bool shown = false;
    for (float t = 0; t <= a.duration + kStep / 2; t += kStep) {
        poseAt(s, a, std::min(t, a.duration));
        const bool now = int(boxOf(s, "attack_box").width()) > 0;
        if (now && !shown) out.push_back({t, t});
        if (now) out.back().second = t;
        shown = now;
    }
    return out;
}

struct Kind {
    const char* file;
    float nearX, nearW;  // near range rectangle x and width, before the 0.8 scale
    float fallEnd;       // s: end of the fall slide window
    bool appears;        // starts in the entrance state
    bool hasAttack02;    // upgraded near attack
    int attack02Blows;
};
const Kind kKinds[] = {
    {"zombie-pirate01", 75, 150, 0.6f, false, false, 0},
    {"zombie-pirate02", 100, 200, 0.46f, false, false, 0},
    {"goblin", 150, 150, 0.7f, true, true, 2},
    {"skeleton-archer", 300, 300, 0.83f, true, true, 2},
};

TEST(WaveFoeContent, StatesFindTheirAnimationsSkinsAndSlots) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.file);
        Loaded l = load("game", k.file);
        ASSERT_TRUE(l.data);
        std::vector<std::string> names = {"idle", "move", "back", "attacked", "block_attack", "fall01", "fall02",
                                          "die01", "die02", "attack", "attack_charge", "attack_counter"};
        if (k.appears) names.push_back("appear");
        if (k.hasAttack02) names.push_back("attack02");
        for (const std::string& n : names) EXPECT_NE(l.data->findAnimation(n), nullptr) << n;
        for (const char* skin : {"normal", "upgraded"}) EXPECT_NE(l.data->findSkin(skin), nullptr) << skin;
        EXPECT_GE(l.data->findSlot("body_box"), 0);
        EXPECT_GE(l.data->findSlot("attack_box"), 0);
        // The upgraded skin must change the look, not just the name.
        eng::SkeletonInstance normal(l.data), upgraded(l.data);
        ASSERT_TRUE(normal.setSkin("normal"));
        ASSERT_TRUE(upgraded.setSkin("upgraded"));
        const auto* a = normal.findSlot("torso")->attachment;
        const auto* b = upgraded.findSlot("torso")->attachment;
        ASSERT_TRUE(a && b);
        EXPECT_NE(static_cast<const eng::RegionAttachment*>(a)->path, static_cast<const eng::RegionAttachment*>(b)->path);
    }
}

TEST(WaveFoeContent, BlowCountsBodyBoxAndWindows) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.file);
        Loaded l = load("game", k.file);
        ASSERT_TRUE(l.data);
        eng::SkeletonInstance s(l.data);
        for (const eng::Animation& a : l.data->animations) {
            SCOPED_TRACE(a.name);
            const bool isAttack = a.name.rfind("attack", 0) == 0 && a.name != "attacked";
            const int expected = a.name == "attack02" ? k.attack02Blows : isAttack ? 1 : 0;
            const auto w = blows(s, a);
            EXPECT_EQ(int(w.size()), expected);
            // The attack state ends with its animation: the last blow must be over first.
            if (!w.empty()) {
                EXPECT_LT(w.back().second, a.duration);
            }
            for (float t = 0; t <= a.duration; t += 0.05f) {
                poseAt(s, a, t);
                ASSERT_GE(boxOf(s, "body_box").width(), 10.0f) << "at " << t;
            }
        }
        for (const char* fall : {"fall01", "fall02"}) {
            const eng::Animation* a = l.data->findAnimation(fall);
            ASSERT_NE(a, nullptr);
            EXPECT_GT(a->duration, k.fallEnd) << fall;
        }
    }
}

// A player whose body-box centre stands at the near or far edge of the scaled near
// rectangle, facing the enemy, is hit by every near-zone attack during its blow.
TEST(WaveFoeContent, NearAttacksReachTheWholeNearZone) {
    Loaded player = load("menu", "kunoichi");
    ASSERT_TRUE(player.data);
    eng::SkeletonInstance p(player.data);
    p.setToSetupPose();
    p.updateWorldTransform();
    const Box body = boxOf(p, "body_box");
    ASSERT_GT(body.width(), 10.0f);
    const float halfW = body.width() / 2;
    for (const Kind& k : kKinds) {
        Loaded l = load("game", k.file);
        ASSERT_TRUE(l.data);
        eng::SkeletonInstance s(l.data);
        std::vector<std::string> attacks = {"attack", "attack_charge"}; // both are planned from the near zone
        if (k.hasAttack02) attacks.push_back("attack02");
        for (const std::string& name : attacks) {
            const eng::Animation* a = l.data->findAnimation(name);
            ASSERT_NE(a, nullptr);
            for (float edge : {k.nearX * kRangeScale, (k.nearX + k.nearW) * kRangeScale}) {
                SCOPED_TRACE(std::string(k.file) + " " + name + " edge " + std::to_string(edge));
                // Mirrored to face the enemy, her box keeps its width around its centre.
                const Box target{edge - halfW, body.y0, edge + halfW, body.y1};
                const auto w = blows(s, *a);
                ASSERT_FALSE(w.empty());
                for (const auto& [from, to] : w) {
                    bool hit = false;
                    for (float t = from; t <= to + 1e-4f && !hit; t += kStep) {
                        poseAt(s, *a, t);
                        hit = overlaps(boxOf(s, "attack_box"), target);
                    }
                    EXPECT_TRUE(hit) << "blow " << from << "-" << to;
                }
            }
        }
    }
}

} // namespace
