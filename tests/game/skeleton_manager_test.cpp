// SkeletonManager: the catalog files and their defaults, preloading on the task pool
// with its progress reports, unloading, and bad catalog entries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "data/save_manager.h"
#include "data/skeleton_manager.h"
#include "engine/core/file_utils.h"
#include "app/game_identity.h"
#include "engine/core/kv_store.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/plist.h"
#include "engine/core/task_pool.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_node.h"
#include "test_support/skeleton_fixture.h"
#include "test_support/temp_dir.h"

namespace fs = std::filesystem;
namespace fx = skelfixture;
using eng::Value;
using eng::ValueMap;
using eng::ValueVector;

namespace {

// Catalog of the fixture: type 0 has no files; 1 the hero with two skins; 2 and 3
// share the "enemies" atlas at scale 0.5; 4 uses the default scale.
constexpr SkeletonType kHero = SkeletonType::Kunoichi;
constexpr SkeletonType kGoblin = SkeletonType::ZombiePirate01;
constexpr SkeletonType kOrc = SkeletonType::ZombiePirate02;
constexpr SkeletonType kBanner = SkeletonType::Goblin;
constexpr float kEnemyScale = 0.5f;
constexpr float kHeroScale = 1.0f;
const std::set<std::string> kAllFiles = {"hero.skel", "goblin.skel", "orc.skel", "banner.skel"};

// Progress as reported, with whether each report came from the test's (main) thread.
struct ProgressLog {
    std::mutex mutex;
    std::vector<float> values;
    std::vector<bool> onMain;
    std::thread::id main = std::this_thread::get_id();

    SkeletonManager::ProgressCallback callback() {
        return [this](float v) {
            std::lock_guard<std::mutex> lock(mutex);
            values.push_back(v);
            onMain.push_back(std::this_thread::get_id() == main);
        };
    }
};

class SkeletonManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedRoot_ = files().getDefaultRoot();
        savedPaths_ = files().getSearchPaths();
        files().setDefaultRoot(dir_.path());
        for (const char* p : {"anims", "anims/menu", "anims/game"}) {
            fs::create_directories(dir_.file(p));
            files().addSearchPath(p);
        }
        ASSERT_TRUE(eng::KeyValueStore::getInstance().open(dir_.file("store"), game_identity::kStoreFileName));
        SaveManager::getInstance().resetForTests();
        manager().resetForTests();

        writeSkeleton("anims/hero", "hero.png", {"plain", "gold"});
        writeSkeleton("anims/game/goblin", "", {});
        writeSkeleton("anims/game/orc", "", {});
        writeAtlas("anims/game/enemies", "enemies.png", {});
        writeSkeleton("anims/menu/banner", "banner.png", {});
        writeParams({ValueMap{{"name", "dummy"}},
                     ValueMap{{"name", "hero"}, {"skins", ValueVector{"plain", "gold"}}},
                     ValueMap{{"name", "goblin"}, {"atlasName", "enemies"}},
                     ValueMap{{"name", "orc"}, {"atlasName", "enemies"}},
                     ValueMap{{"name", "banner"}}});
        writeAtlases({ValueMap{{"name", "hero"}, {"scale", static_cast<double>(kHeroScale)}},
                      ValueMap{{"name", "enemies"}, {"scale", static_cast<double>(kEnemyScale)}},
                      ValueMap{{"name", "banner"}}});
    }
    void TearDown() override {
        finishLoads();
        manager().resetForTests();
        SaveManager::getInstance().resetForTests();
        eng::KeyValueStore::getInstance().close();
        files().setDefaultRoot(savedRoot_);
        for (size_t i = 1; i < savedPaths_.size(); ++i) files().addSearchPath(savedPaths_[i]);
    }

    static eng::FileUtils& files() { return eng::FileUtils::getInstance(); }
    static SkeletonManager& manager() { return SkeletonManager::getInstance(); }

    // base: path without extension under the temp root. atlasPage empty: no atlas of its own.
    void writeSkeleton(const std::string& base, const std::string& atlasPage, const std::vector<std::string>& skins) {
        fx::Options o;
        o.skins = skins;
        std::ofstream(dir_.file(base + ".skel")) << fx::makeSkeleton(o).toString();
        if (!atlasPage.empty()) writeAtlas(base, atlasPage, skins);
    }
    void writeAtlas(const std::string& base, const std::string& page, const std::vector<std::string>& regions) {
        std::ofstream(dir_.file(base + ".atlas")) << fx::makeAtlas(page, regions);
        ASSERT_TRUE(fx::writePage((fs::path(dir_.file(base)).parent_path() / page).string()));
    }
    void writePlist(const std::string& name, const Value& root) {
        std::ofstream(dir_.file(name)) << eng::toXmlPlist(root);
    }
    void writeParams(const ValueVector& entries) { writePlist(SkeletonManager::kParamFile, entries); }
    void writeAtlases(const ValueVector& entries) { writePlist(SkeletonManager::kAtlasFile, entries); }

    void loadCatalog() {
        std::string error;
        ASSERT_TRUE(manager().load(&error)) << error;
    }
    // Lets queued loadList tasks finish and runs their completions, as the next frame would.
    static void finishLoads() {
        eng::TaskPool::getInstance().waitIdle();
        eng::MainThreadQueue::getInstance().runPending();
    }
    static float bodyBoxWidth(eng::SkeletonNode& node) {
        auto rect = node.getBoundingBoxRect(node.findSlot("body_box"), &node);
        return rect ? rect->size.width : -1.0f;
    }

    test_support::TempDir dir_;
    std::string savedRoot_;
    std::vector<std::string> savedPaths_;
};

TEST_F(SkeletonManagerTest, CatalogDefaultsAndFirstSkin) {
    loadCatalog();
    struct Case {
        SkeletonType type;
        float scale;
        std::vector<std::string> skins;
    };
    const Case cases[] = {
        {kHero, kHeroScale, {"plain", "gold"}},
        {kGoblin, kEnemyScale, {}},                // atlas named by "atlasName"
        {kBanner, SkeletonManager::kSpineScale, {}}, // atlas entry without "scale"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_EQ(manager().getSkins(c.type), c.skins);
        auto node = manager().newSkeleton(c.type);
        ASSERT_TRUE(node);
        EXPECT_EQ(node->getParent(), nullptr);
        EXPECT_NEAR(bodyBoxWidth(*node), fx::kBodyW * c.scale, 1e-4);
        const eng::Skin* skin = node->getSkeleton().getSkin();
        if (c.skins.empty()) {
            EXPECT_EQ(skin, nullptr);
        } else {
            ASSERT_NE(skin, nullptr);
            EXPECT_EQ(skin->name, c.skins.front());
        }
    }
    EXPECT_TRUE(manager().load()) << "a second load keeps the catalog";
    EXPECT_EQ(manager().getSkins(kHero).size(), 2u);
}

TEST_F(SkeletonManagerTest, LoadListReportsProgressInSteps) {
    loadCatalog();
    struct Case {
        const char* name;
        std::set<std::string> preloaded;
        std::set<std::string> list;
        std::vector<float> worker; // reports from the worker, in order
    };
    const Case cases[] = {
        {"four types, none cached", {}, kAllFiles, {0.24f, 0.49f, 0.74f, 0.99f}},
        {"second type cached", {"goblin.skel"}, kAllFiles, {0.24f, 0.74f, 0.99f}},
        {"two types", {}, {"orc.skel", "hero.skel"}, {0.49f, 0.99f}},
        {"all cached", kAllFiles, kAllFiles, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager().unloadList(kAllFiles);
        if (!c.preloaded.empty()) {
            manager().loadList(c.preloaded, {});
            finishLoads();
        }
        ProgressLog log;
        manager().loadList(c.list, log.callback());
        eng::TaskPool::getInstance().waitIdle();
        ASSERT_EQ(log.values.size(), c.worker.size()) << "the final report waits for the main thread";
        for (size_t i = 0; i < c.worker.size(); ++i) {
            EXPECT_FLOAT_EQ(log.values[i], c.worker[i]) << i;
            EXPECT_FALSE(log.onMain[i]) << i;
        }
        eng::MainThreadQueue::getInstance().runPending();
        ASSERT_EQ(log.values.size(), c.worker.size() + 1);
        EXPECT_FLOAT_EQ(log.values.back(), 1.0f);
        EXPECT_TRUE(log.onMain.back());
        const std::pair<const char*, SkeletonType> byFile[] = {
            {"hero.skel", kHero}, {"goblin.skel", kGoblin}, {"orc.skel", kOrc}, {"banner.skel", kBanner}};
        for (const auto& [file, type] : byFile) EXPECT_EQ(manager().isCached(type), c.list.count(file) == 1) << file;
    }
}

TEST_F(SkeletonManagerTest, LoadListWithoutMatchesCompletesAtOnce) {
    loadCatalog();
    ProgressLog log;
    // File names need their ending; unknown names match nothing.
    manager().loadList({"hero", "nothing.skel", "banner.atlas"}, log.callback());
    ASSERT_EQ(log.values, std::vector<float>{1.0f});
    EXPECT_TRUE(log.onMain[0]);
    manager().loadList({}, {}); // no callback: nothing to call
    finishLoads();
    EXPECT_EQ(log.values.size(), 1u);
    EXPECT_FALSE(manager().isCached(kHero));
}

TEST_F(SkeletonManagerTest, CachedDataIsSharedUntilUnloaded) {
    loadCatalog();
    manager().loadList({"goblin.skel", "orc.skel"}, {});
    finishLoads();
    ASSERT_TRUE(manager().isCached(kGoblin));
    auto first = manager().newSkeleton(kGoblin);
    auto second = manager().newSkeleton(kGoblin);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->getData(), second->getData());
    EXPECT_NEAR(bodyBoxWidth(*first), fx::kBodyW * kEnemyScale, 1e-4);

    // With the files gone only the cache can make nodes; after unloading, newSkeleton
    // reads the files itself, so it now fails (and says which file).
    fs::remove(dir_.file("anims/game/goblin.skel"));
    EXPECT_TRUE(manager().newSkeleton(kGoblin));
    manager().unloadList({"goblin.skel", "banner.skel"}); // banner was never cached
    EXPECT_FALSE(manager().isCached(kGoblin));
    EXPECT_TRUE(manager().isCached(kOrc));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(manager().newSkeleton(kGoblin));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("goblin.skel"), std::string::npos);

    // Nodes made earlier keep their share of the unloaded data.
    first->setAnimation("attack", false);
    first->update(fx::kAttackShow + 0.01f);
    EXPECT_TRUE(first->getBoundingBoxRect(first->findSlot("attack_box"), first.get()));

    // A type that was never preloaded goes the slow way and gets a data set of its own.
    auto banner = manager().newSkeleton(kBanner);
    ASSERT_TRUE(banner);
    EXPECT_FALSE(manager().isCached(kBanner));
}

TEST_F(SkeletonManagerTest, CurrentPlayerSkeletonFollowsLoadedProgress) {
    loadCatalog();
    EXPECT_EQ(manager().getCurrentPlayerSkel(), SkeletonType::None);
    ASSERT_TRUE(SaveManager::getInstance().loadData(PlayerType::Kunoichi));
    SaveManager::getInstance().setInt(SaveKey::WornCostume, 2); // the costume is a skin, not a type
    EXPECT_EQ(manager().getCurrentPlayerSkel(), SkeletonType::Kunoichi);
    EXPECT_TRUE(manager().newSkeleton(manager().getCurrentPlayerSkel()));
}

TEST_F(SkeletonManagerTest, MalformedCatalogNamesFileAndItem) {
    struct Case {
        const char* name;
        Value params, atlases; // Null: leave the fixture's file; "remove": delete it
        std::vector<std::string> wantInError;
    };
    const Value good = ValueVector{ValueMap{{"name", "hero"}}};
    const Case cases[] = {
        {"param without name", ValueVector{ValueMap{{"name", "a"}}, ValueMap{{"skins", ValueVector{}}}}, good,
         {"skel-param.plist", "[1]", "'name'"}},
        {"atlas without name", good, ValueVector{ValueMap{{"scale", 1.0}}}, {"skel-atlas.plist", "[0]", "'name'"}},
        {"param root not an array", ValueMap{{"name", "a"}}, good, {"skel-param.plist", "array"}},
        {"param element not a dictionary", ValueVector{"hero"}, good, {"skel-param.plist", "[0]", "dictionary"}},
        {"skins not an array", ValueVector{ValueMap{{"name", "a"}, {"skins", "gold"}}}, good,
         {"skel-param.plist", "[0]", "'skins'"}},
        {"scale not positive", good, ValueVector{ValueMap{{"name", "hero"}, {"scale", -1.0}}},
         {"skel-atlas.plist", "[0]", "'scale'"}},
        {"scale infinite text", good, ValueVector{ValueMap{{"name", "hero"}, {"scale", "inf"}}},
         {"skel-atlas.plist", "[0]", "'scale'"}},
        {"scale beyond a real", good, ValueVector{ValueMap{{"name", "hero"}, {"scale", 1e300}}},
         {"skel-atlas.plist", "[0]", "'scale'"}},
        {"atlas catalog missing", good, "remove", {"skel-atlas.plist"}},
        {"empty param catalog", ValueVector{}, good, {"skel-param.plist", "no entries"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager().resetForTests();
        writeParams(c.params.asVector());
        if (c.params.getType() == Value::Type::Map) writePlist(SkeletonManager::kParamFile, c.params);
        if (c.atlases.asString() == "remove") fs::remove(dir_.file(SkeletonManager::kAtlasFile));
        else writeAtlases(c.atlases.asVector());
        std::string error;
        EXPECT_FALSE(manager().load(&error));
        for (const std::string& part : c.wantInError) EXPECT_NE(error.find(part), std::string::npos) << error;
        EXPECT_FALSE(manager().isLoaded()) << "a failed load leaves nothing half-read";
        EXPECT_FALSE(manager().newSkeleton(kHero));
    }
    // Once the files are fixed the catalog loads.
    writeParams(good.asVector());
    writeAtlases(good.asVector());
    EXPECT_TRUE(manager().load());
}

TEST_F(SkeletonManagerTest, BadEntriesGiveNoNodeAndAWarningNamingThem) {
    std::ofstream(dir_.file("anims/broken.skel")) << "{ \"bones\": [ {\"parent\": \"none\"} ] }";
    writeParams({ValueMap{{"name", "dummy"}},
                 ValueMap{{"name", "hero"}, {"skins", ValueVector{"no-such-skin"}}},
                 ValueMap{{"name", "goblin"}, {"atlasName", "unlisted"}},
                 ValueMap{{"name", "broken"}, {"atlasName", "hero"}},
                 ValueMap{{"name", "orc"}, {"atlasName", "enemies"}}});
    writeAtlases({ValueMap{{"name", "dummy"}}, ValueMap{{"name", "hero"}}, ValueMap{{"name", "enemies"}}});
    loadCatalog();
    struct Case {
        const char* name;
        SkeletonType type;
        bool made;
        std::vector<std::string> wantInWarning;
    };
    const Case cases[] = {
        {"type beyond the catalog", static_cast<SkeletonType>(40), false, {"skel-param.plist", "40"}},
        {"atlas not listed", kGoblin, false, {"skel-atlas.plist", "'unlisted'", "goblin"}},
        {"no files", SkeletonType::None, false, {"dummy.", "not found"}},
        {"malformed skeleton", static_cast<SkeletonType>(3), false, {"broken.skel"}},
        {"first skin missing: default skin stays", kHero, true, {"hero.skel", "no-such-skin"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        auto node = manager().newSkeleton(c.type);
        const std::string warning = testing::internal::GetCapturedStderr();
        EXPECT_EQ(static_cast<bool>(node), c.made);
        for (const std::string& part : c.wantInWarning) EXPECT_NE(warning.find(part), std::string::npos) << warning;
    }
    testing::internal::CaptureStderr();
    EXPECT_TRUE(manager().getSkins(static_cast<SkeletonType>(40)).empty());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("40"), std::string::npos);

    // Preloading a list with bad entries still completes; the sound ones are cached.
    ProgressLog log;
    testing::internal::CaptureStderr();
    manager().loadList({"goblin.skel", "broken.skel", "orc.skel", "hero.skel"}, log.callback());
    finishLoads();
    const std::string warnings = testing::internal::GetCapturedStderr();
    ASSERT_FALSE(log.values.empty());
    EXPECT_FLOAT_EQ(log.values.back(), 1.0f);
    EXPECT_TRUE(manager().isCached(kHero));
    EXPECT_TRUE(manager().isCached(static_cast<SkeletonType>(4)));
    EXPECT_FALSE(manager().isCached(kGoblin));
    EXPECT_FALSE(manager().isCached(static_cast<SkeletonType>(3)));
    EXPECT_NE(warnings.find("broken.skel"), std::string::npos) << warnings;
    EXPECT_NE(warnings.find("'unlisted'"), std::string::npos) << warnings;
}

} // namespace
