// The shipped layouts against what the menu screens look up: every widget name,
// picture, sheet frame and click sound must be found through the game's search
// paths, and regenerating the content must give the committed files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/ui_manager.h"
#include "app/uie_button.h"
#include "app/uie_image.h"
#include "engine/core/file_utils.h"
#include "engine/render/sprite_frame_cache.h"
#include "test_support/headless_harness.h"
#include "test_support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The widgets each screen finds by name in its layout.
const std::map<std::string, std::vector<std::string>> kWidgets{
    {"Loading", {"loading-text"}},
    {"Main", {"bg-main", "versionText", "start", "settings", "rate", "moreapp", "quit", "loading-bar00", "loading-bar01",
              "loading-status", "shuriken"}},
    {"SelectZone", {"zone-beach01", "zone-forest", "zone-beach02", "zone-desert", "zone-darkness", "zone-lava",
                    "zone-forest-locked", "zone-beach02-locked", "zone-desert-locked", "zone-darkness-locked",
                    "zone-lava-locked", "zone-desert-comingsoon", "zone-darkness-comingsoon", "zone-lava-comingsoon",
                    "cloud01", "cloud02"}},
    {"beach01", {"back", "level00-normal"}},
    {"forest", {"back"}},
    {"beach02", {"back"}},
    {"Pause", {"music-on", "music-off", "sound-on", "sound-off", "map", "restart", "help", "resume"}},
    {"Settings", {"music-on", "music-off", "sound-on", "sound-off", "back", "music-volume", "music-volume-text",
                  "sound-volume", "sound-volume-text", "vibration-on", "vibration-off", "vibration-none", "controls"}},
    {"Controls", {"bind-left", "left-key", "left-pad", "bind-right", "right-key", "right-pad", "bind-jump", "jump-key",
                  "jump-pad", "bind-attack", "attack-key", "attack-pad", "bind-special", "special-key", "special-pad",
                  "bind-skill1", "skill1-key", "skill1-pad", "bind-skill2", "skill2-key", "skill2-pad", "bind-skill3",
                  "skill3-key", "skill3-pad", "bind-skill4", "skill4-key", "skill4-pad", "bind-pause", "pause-key",
                  "pause-pad", "status", "reset", "back"}},
    {"Help", {"back", "key0-0", "key0-0-text", "key0-1", "key0-1-text", "key1-0", "key1-0-text", "pad0", "pad1"}},
    {"Dialog", {"yes", "no", "ok", "msg"}},
    {"RateDialog", {"dislike", "later", "rate", "msg"}},
    {"Waiting", {}},
    {"Reward", {"monsterText", "monsterNode", "bossNode", "expText", "goldText", "item-slot", "unlockNowItem", "fight", "map"}},
    {"Save", {"goldText", "saveTimeText", "goldButton", "goldButtonText", "freeSaveButton", "next"}},
    {"Victory", {"level-up", "expText", "goldText", "unlockText", "map", "next", "rate", "upgrade"}},
    {"Defeated", {"level-up", "expText", "goldText", "item-slot", "unlockNowItem", "map", "upgrade", "retry"}},
    {"Shop", {"playerLevel", "playerExp", "playerGold", "playerHp", "playerAtk", "playerDef", "playerSpeed",
              "playerHpBonus", "playerAtkBonus", "playerDefBonus", "playerSpeedBonus", "itemName", "itemGold", "itemDesc",
              "max-level01", "max-level02", "max-exp", "desc-slot", "desc-gold", "costume-list-bg", "purchase",
              "unlockNow", "change-costume", "back"}},
};

// Per zone: level count and boss levels; a level's button is "levelNN-boss" on a
// boss level, else "-big" or "-normal", each with its "-locked" overlay.
struct ZoneLevels {
    const char* name;
    int levels;
    std::set<int> bosses;
};
const ZoneLevels kZones[] = {{"beach01", 5, {4}}, {"forest", 8, {7}}, {"beach02", 9, {4, 8}}};

// Buttons that are invisible tap areas (the screens stretch them), so no pressed look.
const std::set<std::string> kTapAreas{"start", "blank"};

// Sounds the menu screens play by name besides the layouts' click sounds.
const char* const kScreenSounds[] = {"u1.mp3", "u2.mp3", "u5.mp3", "u8.mp3", "u10.mp3", "u14.mp3",
                                     "u17.mp3", "u19.mp3", "bgm1.mp3", "bgm3.mp3", "bgm10.mp3"};

class LayoutsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(harness_.isReady()) << harness_.getError();
        UIManager::getInstance().unload();
        std::string error;
        ASSERT_TRUE(UIManager::getInstance().load(&error)) << error;
    }
    void TearDown() override { UIManager::getInstance().unload(); }

    static bool hasPicture(const std::string& name) {
        if (eng::SpriteFrameCache::getInstance().getSpriteFrameByName(name)) return true;
        std::string path = name;
        UIElement::getFilePath(path);
        return !path.empty();
    }
    // Loads sheet, returns the names of wanted that it lacks, then unloads it.
    static std::vector<std::string> missingFrames(const std::string& sheet, const std::vector<std::string>& wanted) {
        auto& cache = eng::SpriteFrameCache::getInstance();
        std::string error;
        EXPECT_TRUE(cache.addSpriteFramesWithFile(sheet, &error)) << sheet << ": " << error;
        std::vector<std::string> missing;
        for (const auto& w : wanted)
            if (!cache.getSpriteFrameByName(w)) missing.push_back(sheet + ": " + w);
        cache.removeSpriteFramesFromFile(sheet);
        return missing;
    }
    static std::vector<int> catalogIds(const std::string& file, bool costumesOfKunoichi) {
        auto root = eng::FileUtils::getInstance().readPlist(file);
        EXPECT_TRUE(root.has_value()) << file;
        std::vector<int> ids;
        if (!root) return ids;
        const eng::ValueVector* list = &root->asVector();
        if (costumesOfKunoichi) list = &list->at(1).asMap().at("costumes").asVector(); // player type 1
        for (const auto& item : *list) ids.push_back(item.asMap().at("id").asInt());
        return ids;
    }

    test_support::HeadlessHarness harness_;
};

TEST_F(LayoutsTest, EveryWidgetTheScreensLookUpIsInItsLayout) {
    std::vector<std::string> missing;
    auto has = [](const UIScene& s, const std::string& name) {
        for (const auto& e : s.elements)
            if (e->getName() == name) return true;
        return false;
    };
    for (const auto& [sceneName, widgets] : kWidgets) {
        const UIScene* s = UIManager::getInstance().getScene(sceneName);
        if (!s) {
            missing.push_back("layout " + sceneName);
            continue;
        }
        for (const auto& w : widgets)
            if (!has(*s, w)) missing.push_back(sceneName + ": " + w);
    }
    for (const ZoneLevels& z : kZones) {
        const UIScene* s = UIManager::getInstance().getScene(z.name);
        ASSERT_NE(s, nullptr) << z.name;
        for (int i = 0; i < z.levels; ++i) {
            const std::string base = std::string(i < 10 ? "level0" : "level") + std::to_string(i) + "-";
            std::string found;
            for (const char* kind : {"normal", "big", "boss"})
                if (found.empty() && has(*s, base + std::string(kind))) found = base + std::string(kind);
            if (found.empty()) {
                missing.push_back(std::string(z.name) + ": no button for level " + std::to_string(i));
                continue;
            }
            // The screen reads a boss level from the button's name.
            EXPECT_EQ(found.ends_with("-boss"), z.bosses.count(i) == 1) << z.name << " " << found;
            if (!has(*s, found + "-locked")) missing.push_back(std::string(z.name) + ": " + found + "-locked");
        }
        char extra[16];
        std::snprintf(extra, sizeof extra, "level%02d-normal", z.levels);
        EXPECT_FALSE(has(*s, extra)) << z.name << " has a button beyond its last level";
    }
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

TEST_F(LayoutsTest, EveryPictureAndClickSoundOfTheLayoutsIsFound) {
    std::vector<std::string> missing;
    auto& files = eng::FileUtils::getInstance();
    auto& cache = eng::SpriteFrameCache::getInstance();
    for (const auto& s : UIManager::getInstance().getScenes()) {
        const std::string sheet = s->plistName.empty() ? "" : s->plistName + ".plist";
        if (!sheet.empty()) {
            EXPECT_TRUE(cache.addSpriteFramesWithFile(sheet)) << s->name << ": " << sheet;
        }
        for (const auto& e : s->elements) {
            const std::string where = s->name + ": " + e->getName() + ": ";
            if (const auto* img = dynamic_cast<const UIEImage*>(e.get())) {
                if (!hasPicture(img->getFileName())) missing.push_back(where + img->getFileName());
            } else if (const auto* b = dynamic_cast<const UIEButton*>(e.get())) {
                if (!hasPicture(b->getFileName())) missing.push_back(where + b->getFileName());
                if (!kTapAreas.count(b->getFileName()) && !hasPicture(b->getFileName() + "-active"))
                    missing.push_back(where + b->getFileName() + "-active");
                if (!b->getIconName().empty() && !hasPicture(b->getIconName())) missing.push_back(where + b->getIconName());
                if (!b->getSoundPath().empty() && !files.isFileExist(b->getSoundPath()))
                    missing.push_back(where + b->getSoundPath());
            }
        }
        if (!sheet.empty()) cache.removeSpriteFramesFromFile(sheet);
    }
    for (const char* sound : kScreenSounds)
        if (!files.isFileExist(sound)) missing.push_back(sound);
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

TEST_F(LayoutsTest, SheetsAndPicturesTheScreensNameExist) {
    std::vector<std::string> missing;
    char name[32];
    std::vector<std::string> running;
    for (int i = 1; i <= 16; ++i) running.push_back((std::snprintf(name, sizeof name, "%03d", i), name));
    std::vector<std::string> popups;
    // Every picture number of the briefing's enemy table, and the four bosses.
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15})
        popups.push_back((std::snprintf(name, sizeof name, "monster%02d", n), name));
    for (int b = 1; b <= 4; ++b) popups.push_back((std::snprintf(name, sizeof name, "boss%02d", b), name));
    std::vector<std::string> shop{"item-active", "item-normal", "item-equipped", "item-locked", "costume-focus", "equip"};
    const std::vector<int> powerUps = catalogIds("powerups.plist", false);
    ASSERT_FALSE(powerUps.empty());
    for (int id : powerUps) shop.push_back((std::snprintf(name, sizeof name, "item%02d", id), name));

    for (const auto& m : missingFrames("ninja-running.plist", running)) missing.push_back(m);
    for (const auto& m : missingFrames("popups.plist", popups)) missing.push_back(m);
    for (const auto& m : missingFrames("shop.plist", shop)) missing.push_back(m);

    auto& files = eng::FileUtils::getInstance();
    for (const char* file : {"waiting.png", "ic-arrow.png", "ic-shop.png"})
        if (!files.isFileExist(file)) missing.push_back(file);
    const std::vector<int> costumes = catalogIds("costumes.plist", true);
    ASSERT_FALSE(costumes.empty());
    for (int id : costumes)
        for (const char* kind : {"icon", "image"}) {
            std::snprintf(name, sizeof name, "%s-costume%02d", kind, id);
            if (!hasPicture(name)) missing.push_back(name);
        }
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

// Regenerating into a fresh tree gives byte-identical files to the committed ones.
TEST(LayoutsGenerated, RegeneratingGivesTheCommittedFiles) {
    const fs::path uigen = fs::path(KUNOICHI_BINARY_DIR) / "uigen";
    if (!fs::exists(uigen)) GTEST_SKIP() << "uigen is not built";
    test_support::TempDir dir;
    const std::string command = uigen.string() + " --root " + dir.path() + " > " + dir.file("log.txt") + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const fs::path made = fs::path(dir.path()) / "assets";
    const fs::path shipped = fs::path(KUNOICHI_SOURCE_DIR) / "assets";
    auto bytes = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    };
    int compared = 0;
    std::vector<std::string> differ;
    for (const auto& entry : fs::recursive_directory_iterator(made)) {
        if (!entry.is_regular_file()) continue;
        const fs::path rel = fs::relative(entry.path(), made);
        ++compared;
        if (!fs::exists(shipped / rel) || bytes(entry.path()) != bytes(shipped / rel)) differ.push_back(rel.string());
    }
    EXPECT_GT(compared, 50);
    EXPECT_TRUE(differ.empty()) << "regenerate with uigen and commit: " << ::testing::PrintToString(differ);
}

} // namespace
