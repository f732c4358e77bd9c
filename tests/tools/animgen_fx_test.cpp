// Generated effects, pick-ups, banners and the fighter's attack table: the lengths
// the game's timers rely on, attack boxes of the bolt and the ice, the items' body
// box, and an attack table whose hit counts are the blows the animations deal.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "animgen/attack_specs.h"
#include "engine/core/plist.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/atlas.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_json.h"

namespace {

// Loads each generated skeleton with its atlas, samples its animations at fixed steps and compares
// lengths, attack-box appearances and body-box widths with a table of expectations. The last test
// applies the same blow counter to the fighter's animations and holds the result against both the
// shipped attack plist and the generator's own attack specs. All box measurements go through one
// function that poses the skeleton itself, so samples do not depend on the order in which they are
// taken.
const std::string kAssets = std::string(KUNOICHI_SOURCE_DIR) + "/assets";
constexpr float kSpineScale = 0.56f;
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

// The atlas has its own name because several skeletons can share one, as the banners, stage titles
// and praise texts do. When the atlas fails to load, data stays null, so both expectations report
// and the caller's assertion stops the test.
Loaded load(const std::string& set, const std::string& name, const std::string& atlasName) {
    Loaded l;
    std::string error;
    const std::string dir = kAssets + "/anims/" + set + "/";
    l.atlas = eng::loadAtlas(readText(dir + atlasName + ".atlas"), atlasName, &error);
    EXPECT_TRUE(l.atlas) << error;
    if (l.atlas) l.data = eng::loadSkeletonData(readText(dir + name + ".skel"), name, l.atlas.get(), kSpineScale, &error);
    EXPECT_TRUE(l.data) << error;
    return l;
}

// Poses the skeleton at t and measures the slot's horizontal extent only. A missing slot or a slot
// with no box at that time gives 0, so "absent" and "too narrow" fail a width check alike.
float boxWidth(eng::SkeletonInstance& s, const eng::Animation& a, float t, const char* slotName) {
    s.setToSetupPose();
    eng::applyAnimation(a, t, s);
    s.updateWorldTransform();
    const eng::Slot* slot = s.findSlot(slotName);
    std::vector<float> v;
    if (!slot || !s.getBoundingBoxWorldVertices(*slot, v) || v.empty()) return 0;
    float lo = v[0], hi = v[0];
    // Vertices are stored as x, y pairs, so stepping by two visits the x values alone.
    for (size_t i = 0; i < v.size(); i += 2) { lo = std::min(lo, v[i]); hi = std::max(hi, v[i]); }
    return hi - lo;
}

// Separate appearances of the attack box at least one whole point wide.
int countBlows(eng::SkeletonInstance& s, const eng::Animation& a) {
    int blows = 0;
    bool shown = false;
    // The limit lies half a step past the end so that rounding in the summed t cannot drop the
    // final sample; the clamp below keeps the pose within the animation.
    for (float t = 0; t <= a.duration + kStep / 2; t += kStep) {
        // Truncating to int ignores slivers: a width of 0.9 counts as hidden, 1.0 as up.
        const bool now = int(boxWidth(s, a, std::min(t, a.duration), "attack_box")) > 0;
        if (now && !shown) ++blows;
        shown = now;
    }
    return blows;
}

// One row covers one skeleton, and its two limits apply to all animations listed in it, so the
// shortest of them decides minSeconds.
struct Case {
    const char* set;
    const char* name;
    const char* atlas;
    std::vector<std::string> animations;
    float minSeconds; // every listed one-shot lasts at least this long
    int blowsEach;    // attack-box appearances in each listed animation
};

// Lengths: the blow effect ends the enemy's life when it ends; the bolt and the ice must hit
// well inside the 0.93 s and 0.8 s between bolts and waves; banners outlast their sounds.
const Case kCases[] = {
    {"game", "effect-blow", "effects", {"blow"}, 1.2f, 0},
    {"game", "effect-lightning", "effect-lightning", {"lighting"}, 0.5f, 1},
    {"game", "effect-special", "effect-special", {"special_attack"}, 0.5f, 1},
    {"menu", "effect-shop", "effect-shop", {"changecostume"}, 0.8f, 0},
    {"game", "collectible-item", "collectible-item", {"appear", "idle", "collected", "disappear"}, 0.4f, 0},
    {"game", "banner-defeated", "banners", {"defeated"}, 2.0f, 0},
    {"game", "banner-victory", "banners", {"victory"}, 2.0f, 0},
    {"game", "banner-warning", "banners", {"warning"}, 2.5f, 0},
    {"game", "stage-title", "banners",
     {"stage01", "stage02", "stage03", "stage04", "stage05", "stage06", "stage07", "stage08", "stage09"}, 2.0f, 0},
    {"game", "praise-text", "banners",
     {"great", "splendid", "wonderful", "doublekill", "triplekill", "marvelous", "rampage"}, 1.0f, 0},
    {"menu", "level-map", "level-map", {"selectmap"}, 0.5f, 0},
    {"menu", "zone-marker", "zone-marker", {"idle"}, 0.5f, 0},
    {"menu", "flying-ship", "flying-ship", {"animation"}, 0.5f, 0},
    {"game", "sos-kit", "sos-kit", {"appear", "idle", "disappear"}, 0.4f, 0},
    {"game", "sos-item", "sos-item", {"item_blood", "item_heal", "item_blessing", "item_berserk"}, 1.0f, 0},
    {"game", "effect-sos", "effect-sos", {"effect_heal", "effect_heal02", "effect_blessing", "effect_berserk"}, 0.5f, 0},
};

TEST(FxContent, AnimationsLastLongEnoughAndHitAsOften) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Loaded l = load(c.set, c.name, c.atlas);
        ASSERT_TRUE(l.data);
        eng::SkeletonInstance s(l.data);
        for (const std::string& name : c.animations) {
            SCOPED_TRACE(name);
            const eng::Animation* a = l.data->findAnimation(name);
            ASSERT_NE(a, nullptr);
            EXPECT_GE(a->duration, c.minSeconds);
            // The match is exact, so a row with 0 also proves that no attack box ever shows in an
            // effect that must not hit.
            EXPECT_EQ(countBlows(s, *a), c.blowsEach);
        }
    }
}

TEST(FxContent, ItemsKeepTheirBodyBoxInEveryAnimationAndSkin) {
    Loaded l = load("game", "collectible-item", "collectible-item");
    ASSERT_TRUE(l.data);
    for (const char* skin : {"gold-item01", "gold-item02", "gold-item03", "food-item01", "food-item02", "food-item03"}) {
        SCOPED_TRACE(skin);
        eng::SkeletonInstance s(l.data);
        ASSERT_TRUE(s.setSkin(skin));
        // Goes through every animation in the skeleton, not just the four in the table, so an
        // animation added later must keep a body box at least 20 points wide too.
        for (const eng::Animation& a : l.data->animations)
            for (float t = 0; t <= a.duration; t += 0.05f) ASSERT_GE(boxWidth(s, a, t, "body_box"), 20.0f) << a.name << " " << t;
    }
}

TEST(FxContent, StageTitlesCarryOneSkinPerZone) {
    Loaded l = load("game", "stage-title", "banners");
    ASSERT_TRUE(l.data);
    // Only the presence of the skins is checked here, not what they show.
    for (const char* skin : {"zone01", "zone02", "zone03"}) EXPECT_NE(l.data->findSkin(skin), nullptr) << skin;
}

// The attack table's hits per attack equal the blows its animation deals (the larger
// count where the state draws one of two animations); skill 4 numbers seven blows by time.
TEST(AttackTable, HitCountsAreTheBlowsTheAnimationsDeal) {
    const std::string path = kAssets + "/configs/kunoichi.plist";
    const std::string text = readText(path);
    std::string error;
    auto root = eng::parsePlist(eng::Bytes(text.begin(), text.end()), path, &error);
    ASSERT_TRUE(root) << error;
    const auto& m = root->asMap();
    ASSERT_TRUE(m.count("counterDistance"));
    EXPECT_GT(m.at("counterDistance").asInt(), 0);
    const auto& attacks = m.at("attacks").asVector();
    const auto& specs = animgen::kunoichiAttacks();
    // Plist entries and specs are paired by index in the loop below, so both lists must have the
    // same length and the same order. Asserting the sizes first keeps specs[i] within bounds.
    ASSERT_EQ(attacks.size(), 17u);
    ASSERT_EQ(specs.size(), 17u);

    Loaded l = load("menu", "kunoichi", "kunoichi");
    ASSERT_TRUE(l.data);
    eng::SkeletonInstance s(l.data);
    for (size_t i = 0; i < attacks.size(); ++i) {
        SCOPED_TRACE(specs[i].type);
        const auto& a = attacks[i].asMap();
        ASSERT_TRUE(a.count("damage"));
        // An entry without numHits counts as one hit. A hits list can raise that to its highest
        // id, so an entry with no numHits and ids running up to 7 gives 7, however many list items
        // share an id.
        int hits = a.count("numHits") ? a.at("numHits").asInt() : 1;
        if (a.count("hits"))
            for (const auto& h : a.at("hits").asVector()) hits = std::max(hits, h.asMap().at("id").asInt());
        int blows = 0;
        for (const char* anim : specs[i].animations) {
            const eng::Animation* clip = l.data->findAnimation(anim);
            ASSERT_NE(clip, nullptr) << anim;
            // Where an attack has alternative animations, the one with more blows sets the count:
            // 1 and 2 give 2, not 3.
            blows = std::max(blows, countBlows(s, *clip));
        }
        // Timed blows land while the box stays up, so counting its appearances would give too few.
        // The table is compared with the spec's number instead, and the animation only has to
        // raise the box at least once.
        if (specs[i].timedBlows > 0) {
            EXPECT_EQ(hits, specs[i].timedBlows);
            EXPECT_GE(blows, 1) << "the box must be up while the timed blows land";
        } else {
            EXPECT_EQ(hits, blows);
        }
    }
}

} // namespace
