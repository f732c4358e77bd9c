// Every skeleton type as the game makes it: through SkeletonManager, with the shipped
// catalog and files, then checked for the animations, skins and slots the game plays.
// Types whose files are not generated yet are skipped (and listed) until they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "data/skeleton_manager.h"
#include "engine/core/file_utils.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_data.h"
#include "engine/skeleton/skeleton_node.h"

namespace {

const std::string kAssets = std::string(KUNOICHI_SOURCE_DIR) + "/assets";

struct TypeCase {
    int type;
    std::vector<std::string> animations, skins, slots;
};

std::vector<std::string> numbered(const char* format, int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) {
        char buf[32];
        std::snprintf(buf, sizeof buf, format, i);
        out.push_back(buf);
    }
    return out;
}

std::vector<TypeCase> cases() {
    const std::vector<std::string> boxes = {"body_box", "attack_box"};
    const std::vector<std::string> upgraded = {"normal", "upgraded"};
    // The shared enemy states every regular kind goes through.
    const std::vector<std::string> enemy = {"idle", "move", "back", "attacked", "fall01", "fall02", "die01", "die02",
                                            "attack"};
    std::vector<TypeCase> t = {
        {1,
         {"idle", "idle_to_move", "move", "move_to_idle", "jump", "fall01", "fall02", "die", "win01", "win02",
          "right_attack", "right_attack02", "left_attack", "left_attack02", "attack03", "attack04", "attack05",
          "charge_attack01", "charge_attack02", "charge_attack03", "charge_attack04", "charge_attack05",
          "jump_attack01", "jump_attack02", "special_attack01", "counter_attack", "skill03", "skill04"},
         numbered("costume%02d", 0, 4),
         boxes},
        {6, {"appear", "idle"}, upgraded, boxes},
        {7, {"appear", "idle"}, upgraded, boxes},
        {12, {"appear", "idle", "idle_to_move", "idle_to_back"}, {"normal"}, boxes},
        {13, {"appear", "idle"}, {"normal"}, boxes},
        {14, numbered("blood_%02d", 1, 4), {}, {}},
        {15, {"def_01", "def_02"}, {}, {}},
        {16, {"blow"}, {}, {}},
        {17, {"counter_attack", "counter_attack_costume01", "counter_attack_costume02", "counter_attack_costume03",
              "counter_attack_costume04"}, {}, {}},
        {18, {"lighting"}, {}, {"attack_box"}},
        {19, {"special_attack"}, {}, {"attack_box"}},
        {20, {"critical"}, {}, {}},
        {21, numbered("hurt%02d", 1, 3), {}, {}},
        {22, {"changecostume"}, {}, {}},
        {23, {"appear", "idle", "collected", "disappear"},
         {"gold-item01", "gold-item02", "gold-item03", "food-item01", "food-item02", "food-item03"},
         {"body_box"}},
        {24, {"defeated"}, {}, {}},
        {25, {"selectmap"}, {}, {}},
        {26, numbered("stage%02d", 1, 9), numbered("zone%02d", 1, 3), {}},
        {27, {"victory"}, {}, {}},
        {28, {"warning"}, {}, {}},
        {29, {"great", "splendid", "wonderful", "doublekill", "triplekill", "marvelous", "rampage"}, {}, {}},
        {30, {"idle"}, {}, {}},
        {31, {"animation"}, {}, {}},
    };
    for (int type : {2, 3, 4, 5, 8, 9, 10, 11}) t.push_back({type, enemy, upgraded, boxes});
    return t;
}

class ShippedSkeletons : public ::testing::Test {
protected:
    void SetUp() override {
        auto& files = eng::FileUtils::getInstance();
        files.setDefaultRoot(kAssets);
        for (const char* p : {"anims", "anims/menu", "anims/game", "configs"}) files.addSearchPath(p);
        SkeletonManager::getInstance().resetForTests();
        std::string error;
        ASSERT_TRUE(SkeletonManager::getInstance().load(&error)) << error;
    }
    void TearDown() override {
        SkeletonManager::getInstance().resetForTests();
        eng::FileUtils::getInstance().setDefaultRoot(std::filesystem::current_path().string());
    }
};

TEST_F(ShippedSkeletons, EveryTypeHasWhatTheGamePlays) {
    const eng::ValueVector params = eng::FileUtils::getInstance().readValueVector(SkeletonManager::kParamFile);
    ASSERT_EQ(params.size(), 32u);
    std::vector<int> missing;
    for (const TypeCase& c : cases()) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        const auto type = static_cast<SkeletonType>(c.type);
        const auto& skins = SkeletonManager::getInstance().getSkins(type);
        // Files not generated yet (another kind's content still in the works) skip the type;
        // files that exist must make a node.
        const auto& files = eng::FileUtils::getInstance();
        const std::string name = params.at(size_t(c.type)).asMap().at("name").asString();
        if (!files.isFileExist(name + SkeletonManager::kSkeletonExtension)) {
            missing.push_back(c.type);
            continue;
        }
        auto node = SkeletonManager::getInstance().newSkeleton(type);
        ASSERT_TRUE(node) << name;
        for (const std::string& a : c.animations) EXPECT_TRUE(node->hasAnimation(a)) << "animation " << a;
        // Skins the game sets by name must exist; those the catalog lists too, the first worn.
        for (const std::string& s : c.skins) EXPECT_NE(node->getData()->findSkin(s), nullptr) << "skin " << s;
        for (const std::string& s : skins) EXPECT_NE(node->getData()->findSkin(s), nullptr) << "catalog skin " << s;
        for (const std::string& s : c.slots) EXPECT_NE(node->findSlot(s), nullptr) << "slot " << s;
        if (!skins.empty()) {
            ASSERT_NE(node->getSkeleton().getSkin(), nullptr);
            EXPECT_EQ(node->getSkeleton().getSkin()->name, skins.front()) << "the first skin is put on";
        }
    }
    if (!missing.empty()) {
        std::string list;
        for (int t : missing) list += " " + std::to_string(t);
        GTEST_SKIP() << "types not generated yet:" << list;
    }
}

// The emergency kit's three skeletons are made from their files directly, at the catalog scale.
TEST_F(ShippedSkeletons, EmergencyKitFilesLoadFromTheSearchPaths) {
    const struct {
        const char* name;
        std::vector<std::string> animations;
    } kit[] = {{"sos-kit", {"appear", "idle", "disappear"}},
               {"sos-item", {"item_blood", "item_heal", "item_blessing", "item_berserk"}},
               {"effect-sos", {"effect_heal", "effect_heal02", "effect_blessing", "effect_berserk"}}};
    for (const auto& k : kit) {
        SCOPED_TRACE(k.name);
        auto node = eng::SkeletonNode::createWithFiles(std::string(k.name) + ".skel", std::string(k.name) + ".atlas",
                                                       SkeletonManager::kSpineScale);
        ASSERT_TRUE(node);
        for (const std::string& a : k.animations) EXPECT_TRUE(node->hasAnimation(a)) << a;
    }
}

} // namespace
