// Checks the elemental, hog, ice-lizard and orge skeletons (and the ice effect the
// elemental strikes with) as the game loads them: the animations the enemy states
// play, blow counts, the windows the states time, skins, box slots, and that each
// attack really reaches a player standing anywhere in the range it is chosen for.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/plist.h"
#include "engine/core/value.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/atlas.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_json.h"

namespace {

// Skeletons are loaded through a shared cache, posed at chosen times and measured by the
// world-space bounds of their body_box and attack_box slots. One table of kinds drives the checks
// on durations, blow counts, skins and boxes. A second table drives the reach check, which
// collects the attack box at each moment it is up, moves it by the enemy's slide or by the ice
// effect's offset, and compares it with the player's box at both ends of the scaled range. A
// skeleton must be posed before its boxes are read, because they come from its current world
// transforms.
const std::string kAnims = std::string(KUNOICHI_SOURCE_DIR) + "/assets/anims";
constexpr float kSpineScale = 0.56f;
constexpr float kRangeScale = 0.8f; // range rectangles are scaled by this on the first active frame
// Sampling step for finding blows; an attack box that is up for less than 1/120 s can fall between
// two samples and go uncounted.
constexpr float kStep = 1.0f / 120.0f;

// A file that cannot be opened gives an empty string here, so the problem only shows in what the
// parser makes of it. Binary mode keeps the bytes free of line-end translation.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The skeleton loader gets the atlas as a raw pointer, so both are held together to keep the atlas
// alive as long as the data.
struct Loaded {
    std::shared_ptr<eng::Atlas> atlas;
    std::shared_ptr<const eng::SkeletonData> data;
};

// The cache key is the name alone, so a name must not be used in two sets. References returned
// earlier stay valid when more entries are added, because std::map does not move its nodes. A
// failed load is cached too, with null data, which is why the tests assert on data after each
// call.
const Loaded& load(const std::string& set, const std::string& name) {
    static std::map<std::string, Loaded> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    Loaded l;
    std::string error;
    const std::string atlasPath = kAnims + "/" + set + "/" + name + ".atlas";
    l.atlas = eng::loadAtlas(readText(atlasPath), atlasPath, &error);
    EXPECT_TRUE(l.atlas) << error;
    if (l.atlas) {
        const std::string skelPath = kAnims + "/" + set + "/" + name + ".skel";
        l.data = eng::loadSkeletonData(readText(skelPath), skelPath, l.atlas.get(), kSpineScale, &error);
        EXPECT_TRUE(l.data) << error;
    }
    return cache[name] = l;
}

void poseAt(eng::SkeletonInstance& s, const eng::Animation& a, float t) {
    // The reset comes first so that nothing from the previously sampled pose carries over into
    // this one, which lets callers jump to times in any order.
    s.setToSetupPose();
    eng::applyAnimation(a, t, s);
    s.updateWorldTransform();
}

struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float width() const { return x1 - x0; }
    // The comparisons are strict, so boxes that merely touch do not overlap: 0..10 against 10..20
    // fails on 10 < 10.
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// A missing slot, or one without a bounding box at this moment, gives an all-zero box. Its width
// of 0 is what callers read as "not up".
Box boxOf(const eng::SkeletonInstance& s, const char* slotName) {
    const eng::Slot* slot = s.findSlot(slotName);
    std::vector<float> v;
    Box b;
    if (!slot || !s.getBoundingBoxWorldVertices(*slot, v) || v.empty()) return b;
    // The bounds start from the first vertex, not from zero, which would stretch the box to the
    // origin.
    b = {v[0], v[1], v[0], v[1]};
    for (size_t i = 0; i + 1 < v.size(); i += 2) {
        b.x0 = std::min(b.x0, v[i]); b.x1 = std::max(b.x1, v[i]);
        b.y0 = std::min(b.y0, v[i + 1]); b.y1 = std::max(b.y1, v[i + 1]);
    }
    return b;
}

// Times at which the attack box is up (a whole point wide), and the number of separate appearances.
int countBlows(eng::SkeletonInstance& s, const eng::Animation& a, std::vector<float>* upTimes = nullptr) {
    int blows = 0;
    bool shown = false;
    // The half step of slack makes up for rounding in the summed t. With a duration of 0.5 s, step
    // 60 may land just above 0.5 and would be skipped by a plain limit; here the limit is about
    // 0.504, and the clamp brings the pose back to 0.5.
    for (float t = 0; t <= a.duration + kStep / 2; t += kStep) {
        poseAt(s, a, std::min(t, a.duration));
        const bool now = int(boxOf(s, "attack_box").width()) > 0;
        // Only the change from hidden to up counts, so a box held up for many samples is one blow.
        // A box already up at time 0 counts as well, because shown starts false.
        if (now && !shown) ++blows;
        if (now && upTimes) upTimes->push_back(std::min(t, a.duration));
        shown = now;
    }
    return blows;
}

// The blow count must match exactly, while the duration is a lower bound that may be met or
// exceeded.
struct AnimCase {
    const char* name;
    int blows;
    float minDuration; // what the states' time windows need
};
struct KindCase {
    const char* file;
    std::vector<AnimCase> animations;
};

// Every kind plays the shared states' animations; falls must outlast the kind's slide window.
std::vector<AnimCase> common(float fallEnd) {
    return {{"idle", 0, 0.5f},        {"move", 0, 0.4f},          {"back", 0, 0.4f},     {"attacked", 0, 0.3f},
            {"block_attack", 0, 0.3f}, {"fall01", 0, fallEnd + 0.2f}, {"fall02", 0, fallEnd + 0.2f},
            {"die01", 0, 0.5f},       {"die02", 0, 0.5f}};
}
std::vector<AnimCase> plus(std::vector<AnimCase> v, std::vector<AnimCase> more) {
    v.insert(v.end(), more.begin(), more.end());
    return v;
}

const std::vector<KindCase>& kinds() {
    // Worked through for the elemental: its slide window ends at 0.7 s, so both falls must last at
    // least 0.9 s, and its attack at least 0.96 + 0.4 = 1.36 s. Kinds without an "appear" row are
    // not asked to have that animation.
    static const std::vector<KindCase> k = {
        // The elemental's strike lands 0.96 s in; its attack must last until the ice box is down.
        {"elemental", plus(common(0.7f), {{"appear", 0, 0.5f}, {"attack", 1, 0.96f + 0.4f}})},
        {"hog", plus(common(0.73f), {{"appear", 0, 0.5f}, {"attack", 1, 0.3f}, {"attack_charge", 1, 0.3f},
                                     {"attack_counter", 1, 1.36f}})},
        {"ice-lizard", plus(common(0.73f), {{"attack", 1, 0.3f}, {"attack_medium", 1, 1.16f},
                                            {"attack_far", 1, 1.23f}, {"attack_charge", 1, 0.3f}})},
        {"orge", plus(common(0.43f), {{"attack", 1, 0.3f}, {"attack_charge", 1, 0.3f}, {"attack_counter", 1, 0.3f}})},
    };
    return k;
}

TEST(BruteEnemyContent, AnimationsBlowsAndDurations) {
    for (const KindCase& k : kinds()) {
        SCOPED_TRACE(k.file);
        const Loaded& l = load("game", k.file);
        ASSERT_TRUE(l.data);
        eng::SkeletonInstance s(l.data);
        for (const AnimCase& c : k.animations) {
            SCOPED_TRACE(c.name);
            const eng::Animation* a = l.data->findAnimation(c.name);
            // A missing animation ends the whole test, since the lines below dereference it; a
            // wrong duration or count is reported and the loop goes on.
            ASSERT_NE(a, nullptr);
            EXPECT_GE(a->duration, c.minDuration);
            EXPECT_EQ(countBlows(s, *a), c.blows);
        }
    }
}

TEST(BruteEnemyContent, SkinsAndBoxSlots) {
    for (const KindCase& k : kinds()) {
        SCOPED_TRACE(k.file);
        const Loaded& l = load("game", k.file);
        ASSERT_TRUE(l.data);
        // On the shared data findSlot gives an index, negative when the slot is absent; on an
        // instance it gives a pointer.
        ASSERT_GE(l.data->findSlot("body_box"), 0);
        ASSERT_GE(l.data->findSlot("attack_box"), 0);
        // Each skin dresses the torso in its own picture.
        std::vector<std::string> torsos;
        for (const char* skin : {"normal", "upgraded"}) {
            // A new instance for each skin keeps the first skin's attachments from lingering and
            // hiding a picture the second one lacks.
            eng::SkeletonInstance s(l.data);
            ASSERT_TRUE(s.setSkin(skin)) << skin;
            const eng::Slot* torso = s.findSlot("torso");
            ASSERT_TRUE(torso && torso->attachment) << skin;
            // The cast is unchecked, so the torso must hold a region attachment in both skins.
            torsos.push_back(static_cast<const eng::RegionAttachment*>(torso->attachment)->path);
        }
        EXPECT_NE(torsos[0], torsos[1]);
        eng::SkeletonInstance s(l.data);
        // This walks every animation in the skeleton, not just those in the table, and no skin is
        // chosen on the instance, so the body box has to be present without one.
        for (const eng::Animation& a : l.data->animations)
            for (float t = 0; t <= a.duration; t += 0.05f) {
                poseAt(s, a, t);
                // The elemental grows from an ember in "appear", so only presence is required.
                ASSERT_GE(boxOf(s, "body_box").width(), 5.0f) << a.name << " at " << t;
            }
    }
}

TEST(BruteEnemyContent, IceEffectShowsNothingOutsideItsStrike) {
    const Loaded& l = load("game", "effect-special");
    ASSERT_TRUE(l.data);
    const eng::Animation* a = l.data->findAnimation("special_attack");
    ASSERT_NE(a, nullptr);
    eng::SkeletonInstance s(l.data);
    EXPECT_EQ(countBlows(s, *a), 1);
    // Counts the slots that would draw something: a region attachment with alpha above 0.01. It
    // reads s by reference, so the result belongs to whichever pose was applied last.
    auto visible = [&] {
        int n = 0;
        float q[8];
        for (const eng::Slot& slot : s.getSlots())
            if (s.getRegionWorldVertices(slot, q, nullptr) && slot.color.a > 0.01f) ++n;
        return n;
    };
    // countBlows leaves the skeleton in the last pose it sampled, so the setup pose has to be
    // restored before checking that nothing shows ahead of the strike.
    s.setToSetupPose();
    s.updateWorldTransform();
    EXPECT_EQ(visible(), 0);
    poseAt(s, *a, 0.2f);
    EXPECT_GT(visible(), 0);
    poseAt(s, *a, a->duration);
    EXPECT_EQ(visible(), 0);
}

// An unparsable file or a missing key gives 0, which the reach test then takes as no slide at all.
double stat(int type, const std::string& key) {
    const std::string path = std::string(KUNOICHI_SOURCE_DIR) + "/assets/configs/monsters.plist";
    const std::string text = readText(path);
    std::string error;
    auto v = eng::parsePlist(eng::Bytes(text.begin(), text.end()), path, &error);
    if (!v) return 0;
    const auto& m = v->asVector().at(type).asMap();
    auto it = m.find(key);
    return it == m.end() ? 0 : it->second.asDouble();
}

struct ReachCase {
    const char* file;
    const char* animation;
    float rectX, rectW; // the kind's range rectangle (x, width) before scaling
    int statsType = -1; // slide speed from this stats entry's key, forward/backward windows
    const char* speedKey = "";
    // A negative start means there is no such window. Zero cannot serve for that, because the
    // hog's backward slide really begins at 0.
    float fwdFrom = -1, fwdTo = -1, backFrom = -1, backTo = -1;
};

// Player's body box in idle, facing left (towards the enemy), with its centre at x.
Box playerAt(float x) {
    const Loaded& l = load("menu", "kunoichi");
    eng::SkeletonInstance s(l.data);
    poseAt(s, *l.data->findAnimation("idle"), 0);
    Box b = boxOf(s, "body_box");
    const float w = b.width();
    // Only the width and height of the posed box are kept, and it is centred on x: a box 40 points
    // wide with x = 60 becomes 40..80. Turning her around would not change that.
    return {x - w / 2, b.y0, x + w / 2, b.y1};
}

TEST(BruteEnemyContent, AttacksReachTheirWholeRange) {
    const ReachCase cases[] = {
        {"hog", "attack", 75, 150},
        {"hog", "attack_charge", 75, 150},
        {"hog", "attack_counter", 75, 150, 12, "CounterAttackMove", 1.1f, 1.36f, 0, 0.33f},
        {"ice-lizard", "attack", 75, 150},
        {"ice-lizard", "attack_charge", 75, 150},
        {"ice-lizard", "attack_medium", 225, 150, 13, "MediumAttackMove", 0.83f, 1.16f},
        {"ice-lizard", "attack_far", 375, 150, 13, "FarAttackMove", 1.0f, 1.23f},
        {"orge", "attack", 100, 200},
        {"orge", "attack_charge", 100, 200},
        {"orge", "attack_counter", 100, 200, 14, "CounterAttackMove", -1, -1, 0.1f, 0.3f},
        {"elemental", "attack", 300, 200},
    };
    for (const ReachCase& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.animation);
        const Loaded& l = load("game", c.file);
        ASSERT_TRUE(l.data);
        const eng::Animation* a = l.data->findAnimation(c.animation);
        ASSERT_NE(a, nullptr);
        std::vector<float> upTimes;
        std::vector<Box> boxes;
        const bool elemental = std::string(c.file) == "elemental";
        const double speed = c.statsType >= 0 ? stat(c.statsType, c.speedKey) : 0;
        auto slid = [&](float t) {
            // Gives the time spent inside a window up to t. For the hog's counter at t = 1.2, the
            // forward part is 1.2 - 1.1 = 0.1 s and the backward part is its full 0.33 s, so the
            // enemy stands 0.23 s worth of speed behind its start.
            auto part = [t](float from, float to) { return from < 0 ? 0.0f : std::clamp(t, from, to) - from; };
            return float(speed * (part(c.fwdFrom, c.fwdTo) - part(c.backFrom, c.backTo)));
        };
        if (elemental) {
            // The game tests the ice effect's box, placed 400 points ahead, from 0.96 s on.
            const Loaded& ice = load("game", "effect-special");
            const eng::Animation* strike = ice.data->findAnimation("special_attack");
            eng::SkeletonInstance s(ice.data);
            // These times run on the effect's own clock, which starts 0.96 s into the elemental's
            // attack; hence the sum in the check below.
            ASSERT_EQ(countBlows(s, *strike, &upTimes), 1);
            for (float t : upTimes) {
                poseAt(s, *strike, t);
                Box b = boxOf(s, "attack_box");
                b.x0 += 400; b.x1 += 400;
                boxes.push_back(b);
                EXPECT_LE(0.96f + t, a->duration) << "the attack ends before the ice box";
            }
        } else {
            eng::SkeletonInstance s(l.data);
            // Requiring exactly one blow also ensures that boxes is not empty when its front and
            // back are printed below.
            ASSERT_EQ(countBlows(s, *a, &upTimes), 1);
            for (float t : upTimes) {
                poseAt(s, *a, t);
                Box b = boxOf(s, "attack_box");
                b.x0 += slid(t); b.x1 += slid(t);
                boxes.push_back(b);
            }
        }
        // For the hog's 75 and 150 the edges are 75 * 0.8 = 60 and 225 * 0.8 = 180. Each edge
        // needs an overlap at just one sampled moment, and the two may be hit at different
        // moments.
        for (float edge : {c.rectX * kRangeScale, (c.rectX + c.rectW) * kRangeScale}) {
            const Box target = playerAt(edge);
            const bool hit = std::any_of(boxes.begin(), boxes.end(), [&](const Box& b) { return b.overlaps(target); });
            EXPECT_TRUE(hit) << "misses a player centred at x = " << edge << " (box " << boxes.front().x0 << ".."
                             << boxes.front().x1 << " first, " << boxes.back().x0 << ".." << boxes.back().x1 << " last)";
        }
    }
}

} // namespace
