// Checks the generated animation content as the game will load it: names the
// player's states play, skins the costumes wear, boxes the hit code reads, timing
// windows the states rely on, and the catalog that ties files to skeleton types.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/plist.h"
#include "engine/core/value.h"
#include "engine/render/image_file.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/atlas.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_json.h"
#include "test_support/temp_dir.h"

namespace {

const std::string kAnims = std::string(KUNOICHI_SOURCE_DIR) + "/assets/anims";
constexpr float kSpineScale = 0.56f;
constexpr float kStep = 1.0f / 240.0f;

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

eng::Value readPlist(const std::string& path) {
    const std::string text = readText(path);
    std::string error;
    auto v = eng::parsePlist(eng::Bytes(text.begin(), text.end()), path, &error);
    EXPECT_TRUE(v) << error;
    return v ? *v : eng::Value();
}

struct Loaded {
    std::shared_ptr<eng::Atlas> atlas;
    std::shared_ptr<const eng::SkeletonData> data;
};

Loaded loadGenerated(const std::string& set, const std::string& name, const std::string& atlasName) {
    Loaded l;
    std::string error;
    const std::string atlasPath = kAnims + "/" + set + "/" + atlasName + ".atlas";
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

// Width of the slot's bounding box in world points, 0 when it shows none.
float boxWidth(const eng::SkeletonInstance& s, const char* slotName) {
    const eng::Slot* slot = s.findSlot(slotName);
    std::vector<float> v;
    if (!slot || !s.getBoundingBoxWorldVertices(*slot, v) || v.empty()) return 0;
    float lo = v[0], hi = v[0];
    for (size_t i = 0; i < v.size(); i += 2) { lo = std::min(lo, v[i]); hi = std::max(hi, v[i]); }
    return hi - lo;
}

// Separate appearances of the attack box, counted the way the hit counter does
// (a whole point of width turns a blow on).
int countBlows(eng::SkeletonInstance& s, const eng::Animation& a) {
    int blows = 0;
    bool shown = false;
    for (float t = 0; t <= a.duration + kStep / 2; t += kStep) {
        poseAt(s, a, std::min(t, a.duration));
        const bool now = int(boxWidth(s, "attack_box")) > 0;
        if (now && !shown) ++blows;
        shown = now;
    }
    return blows;
}

class KunoichiContent : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loaded_ = new Loaded(loadGenerated("menu", "kunoichi", "kunoichi")); }
    static void TearDownTestSuite() { delete loaded_; }
    const eng::SkeletonData& data() const { return *loaded_->data; }
    void SetUp() override { ASSERT_TRUE(loaded_->data); }
    static Loaded* loaded_;
};
Loaded* KunoichiContent::loaded_ = nullptr;

// Every animation the player's states play, with the blows it is written to deal
// (docs/content.md lists the same; the attack table is built from these counts).
struct AnimCase {
    const char* name;
    int blows;
};
const AnimCase kAnimations[] = {
    {"idle", 0}, {"idle_to_move", 0}, {"move", 0}, {"move_to_idle", 0}, {"jump", 0}, {"fall01", 0},
    {"fall02", 0}, {"die", 0}, {"win01", 0}, {"win02", 0},
    {"right_attack", 1}, {"right_attack02", 1}, {"left_attack", 1}, {"left_attack02", 2},
    {"attack03", 1}, {"attack04", 2}, {"attack05", 1},
    {"charge_attack01", 2}, {"charge_attack02", 3}, {"charge_attack03", 1}, {"charge_attack04", 4},
    {"charge_attack05", 2}, {"jump_attack01", 1}, {"jump_attack02", 2}, {"special_attack01", 12},
    {"counter_attack", 1}, {"skill03", 3},
    {"skill04", 1}, // one long appearance; the game numbers its seven blows by time
};

TEST_F(KunoichiContent, EveryStateAnimationExistsWithItsBlowCount) {
    eng::SkeletonInstance s(loaded_->data);
    for (const AnimCase& c : kAnimations) {
        SCOPED_TRACE(c.name);
        const eng::Animation* a = data().findAnimation(c.name);
        ASSERT_NE(a, nullptr);
        EXPECT_GT(a->duration, 0.1f);
        EXPECT_EQ(countBlows(s, *a), c.blows);
    }
}

TEST_F(KunoichiContent, BoxSlotsExistAndTheBodyBoxNeverVanishes) {
    ASSERT_GE(data().findSlot("body_box"), 0);
    ASSERT_GE(data().findSlot("attack_box"), 0);
    eng::SkeletonInstance s(loaded_->data);
    for (const eng::Animation& a : data().animations) {
        SCOPED_TRACE(a.name);
        for (float t = 0; t <= a.duration; t += 0.05f) {
            poseAt(s, a, t);
            ASSERT_GE(boxWidth(s, "body_box"), 20.0f) << "at " << t;
        }
    }
}

TEST_F(KunoichiContent, CostumeSkinsExistAndEachChangesTheLook) {
    std::vector<std::string> skins = {"costume00", "costume01", "costume02", "costume03", "costume04"};
    // When the shop catalog is present, its Kunoichi costumes name the skins to provide.
    const std::string costumes = std::string(KUNOICHI_SOURCE_DIR) + "/assets/configs/costumes.plist";
    if (std::filesystem::exists(costumes)) {
        const eng::Value root = readPlist(costumes);
        const auto& list = root.asVector().at(1).asMap().at("costumes").asVector();
        for (const auto& c : list) skins.push_back(c.asMap().at("skin").asString());
    }
    std::set<std::string> torsoRegions;
    for (const std::string& name : skins) {
        SCOPED_TRACE(name);
        const eng::Skin* skin = data().findSkin(name);
        ASSERT_NE(skin, nullptr);
        eng::SkeletonInstance s(loaded_->data);
        ASSERT_TRUE(s.setSkin(name));
        const eng::Slot* torso = s.findSlot("torso");
        ASSERT_TRUE(torso && torso->attachment);
        torsoRegions.insert(static_cast<const eng::RegionAttachment*>(torso->attachment)->path);
    }
    EXPECT_EQ(torsoRegions.size(), std::set<std::string>(skins.begin(), skins.end()).size());
}

TEST_F(KunoichiContent, StandsOnTheGroundLineInIdle) {
    eng::SkeletonInstance s(loaded_->data);
    const eng::Animation* idle = data().findAnimation("idle");
    ASSERT_NE(idle, nullptr);
    for (float t = 0; t <= idle->duration; t += 0.1f) {
        poseAt(s, *idle, t);
        float lowest = 1e9f, highest = -1e9f;
        for (const eng::Slot& slot : s.getSlots()) {
            float q[8];
            if (!s.getRegionWorldVertices(slot, q, nullptr)) continue;
            for (int i = 1; i < 8; i += 2) { lowest = std::min(lowest, q[i]); highest = std::max(highest, q[i]); }
        }
        // Trimmed parts end on their outline, so the soles sit on y = 0 within a few points.
        EXPECT_NEAR(lowest, 0.0f, 3.0f) << "at " << t;
        // About 200 points tall on a 720-point screen.
        EXPECT_GT(highest, 180.0f);
        EXPECT_LT(highest, 225.0f);
    }
}

TEST_F(KunoichiContent, TimingWindowsTheStatesRelyOn) {
    eng::SkeletonInstance s(loaded_->data);
    const eng::Animation* special = data().findAnimation("special_attack01");
    ASSERT_NE(special, nullptr);
    EXPECT_GE(special->duration, 4.5f); // steerable until 4.33 s
    // skill04's blows are timed from 1.0 to 1.85 s: its box must be up all along.
    const eng::Animation* skill = data().findAnimation("skill04");
    ASSERT_NE(skill, nullptr);
    EXPECT_GT(skill->duration, 1.85f);
    for (float t = 1.0f; t <= 1.85f + 1e-4f; t += kStep) {
        poseAt(s, *skill, t);
        ASSERT_GE(int(boxWidth(s, "attack_box")), 1) << "at " << t;
    }
    // Jump attacks may replace the jump up to 0.55 s in; the jump must still be airborne.
    const eng::Animation* jump = data().findAnimation("jump");
    ASSERT_NE(jump, nullptr);
    EXPECT_GT(jump->duration, 0.6f);
}

struct EffectCase {
    const char* file;
    std::vector<std::string> animations;
};

TEST(EffectContent, AnimationsExistAndShowNothingBeforeOrAfter) {
    const EffectCase cases[] = {
        {"effect-blood", {"blood_01", "blood_02", "blood_03", "blood_04"}},
        {"effect-block", {"def_01", "def_02"}},
        {"effect-critical", {"critical"}},
        {"effect-player", {"hurt01", "hurt02", "hurt03"}},
        {"effect-counter",
         {"counter_attack", "counter_attack_costume01", "counter_attack_costume02", "counter_attack_costume03",
          "counter_attack_costume04"}},
    };
    for (const EffectCase& c : cases) {
        SCOPED_TRACE(c.file);
        Loaded l = loadGenerated("game", c.file, "effects");
        ASSERT_TRUE(l.data);
        eng::SkeletonInstance s(l.data);
        auto visibleRegions = [&] {
            int n = 0;
            float q[8];
            for (const eng::Slot& slot : s.getSlots())
                if (s.getRegionWorldVertices(slot, q, nullptr) && slot.color.a > 0.01f) ++n;
            return n;
        };
        s.setToSetupPose();
        EXPECT_EQ(visibleRegions(), 0) << "setup pose";
        for (const std::string& name : c.animations) {
            SCOPED_TRACE(name);
            const eng::Animation* a = l.data->findAnimation(name);
            ASSERT_NE(a, nullptr);
            poseAt(s, *a, a->duration * 0.3f);
            EXPECT_GT(visibleRegions(), 0);
            poseAt(s, *a, a->duration);
            EXPECT_EQ(visibleRegions(), 0) << "after the end";
        }
    }
}

TEST(SkeletonCatalog, CoversEveryTypeAndNamesFilesThatExist) {
    const eng::Value params = readPlist(kAnims + "/skel-param.plist");
    const eng::Value atlases = readPlist(kAnims + "/skel-atlas.plist");
    ASSERT_EQ(params.getType(), eng::Value::Type::Vector);
    ASSERT_EQ(atlases.getType(), eng::Value::Type::Vector);
    const auto& types = params.asVector();
    ASSERT_EQ(types.size(), 32u); // skeleton types 0 to 31
    std::set<std::string> atlasNames, skeletonNames;
    for (const auto& a : atlases.asVector()) {
        const auto& m = a.asMap();
        atlasNames.insert(m.at("name").asString());
        EXPECT_NEAR(m.at("scale").asDouble(), kSpineScale, 1e-6);
    }
    for (size_t i = 0; i < types.size(); ++i) {
        SCOPED_TRACE("type " + std::to_string(i));
        const auto& m = types[i].asMap();
        const std::string name = m.at("name").asString();
        const std::string atlas = m.count("atlasName") ? m.at("atlasName").asString() : name;
        EXPECT_TRUE(skeletonNames.insert(name).second) << name << " is listed twice";
        EXPECT_TRUE(atlasNames.count(atlas)) << atlas << " is not in skel-atlas.plist";
        // Generated skeletons must carry the skins the catalog puts on them.
        for (const char* set : {"menu", "game"}) {
            if (!std::filesystem::exists(kAnims + "/" + set + "/" + name + ".skel")) continue;
            Loaded l = loadGenerated(set, name, atlas);
            ASSERT_TRUE(l.data);
            if (!m.count("skins")) continue;
            for (const auto& skin : m.at("skins").asVector())
                EXPECT_NE(l.data->findSkin(skin.asString()), nullptr) << name << " lacks skin " << skin.asString();
        }
    }
    EXPECT_EQ(types[1].asMap().at("name").asString(), "kunoichi");
}

// Every atlas page fits the 2048 x 2048 texture limit of many phone GPUs, its picture
// is beside the atlas at the size the atlas states, and every region lies on it.
TEST(AtlasContent, EveryPageFitsAPhoneTextureAndExists) {
    constexpr int kMaxPageSide = 2048; // pixels
    int pages = 0;
    for (const char* set : {"menu", "game"}) {
        for (const auto& entry : std::filesystem::directory_iterator(kAnims + "/" + set)) {
            if (entry.path().extension() != ".atlas") continue;
            const std::string atlasPath = entry.path().string();
            SCOPED_TRACE(atlasPath);
            std::string error;
            auto atlas = eng::loadAtlas(readText(atlasPath), atlasPath, &error);
            ASSERT_TRUE(atlas) << error;
            for (const eng::AtlasPage& page : atlas->getPages()) {
                SCOPED_TRACE(page.name);
                ++pages;
                EXPECT_LE(page.width, kMaxPageSide);
                EXPECT_LE(page.height, kMaxPageSide);
                int w = 0, h = 0;
                std::vector<std::uint8_t> rgba;
                ASSERT_TRUE(eng::loadRGBAFromFile((entry.path().parent_path() / page.name).string(), &w, &h, &rgba, &error))
                    << error;
                EXPECT_EQ(w, page.width);
                EXPECT_EQ(h, page.height);
            }
            for (const eng::AtlasRegion& r : atlas->getRegions()) {
                const eng::AtlasPage& page = atlas->getPages().at(static_cast<size_t>(r.page));
                EXPECT_LE(r.x + (r.isRotated() ? r.packedHeight : r.packedWidth), page.width) << r.name;
                EXPECT_LE(r.y + (r.isRotated() ? r.packedWidth : r.packedHeight), page.height) << r.name;
            }
        }
    }
    EXPECT_GE(pages, 20);
}

// The committed files and content table must be what the sources generate (same
// bytes), or a source change was not regenerated.
TEST(AnimgenOutput, MatchesTheCommittedFiles) {
    const std::string tool = std::string(KUNOICHI_BINARY_DIR) + "/animgen";
    if (!std::filesystem::exists(tool)) GTEST_SKIP() << "animgen is not built";
    test_support::TempDir dir;
    const std::string cmd =
        tool + " --out " + dir.path() + " --doc " + dir.file("content.md") + " > " + dir.file("log.txt") + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << readText(dir.file("log.txt"));
    int compared = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
        const std::string leaf = entry.path().filename().string();
        if (!entry.is_regular_file() || leaf == "log.txt" || leaf == "content.md") continue;
        const std::string rel = std::filesystem::relative(entry.path(), dir.path()).string();
        SCOPED_TRACE(rel);
        EXPECT_TRUE(readText(entry.path().string()) == readText(kAnims + "/" + rel)) << "differs from assets/anims";
        ++compared;
    }
    EXPECT_GE(compared, 10);
    EXPECT_TRUE(readText(dir.file("content.md")) == readText(std::string(KUNOICHI_SOURCE_DIR) + "/docs/content.md"))
        << "docs/content.md is out of date";
}

} // namespace
