// CatalogTest: a test fixture for the data catalogs. Points the file search at one
// asset folder (its "configs" subfolder searched too, as at launch), opens a fresh
// save store in a temp folder for the fighter, and forgets every catalog before and after.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/game_identity.h"
#include "data/level_manager.h"
#include "data/save_manager.h"
#include "data/shop_manager.h"
#include "engine/core/file_utils.h"
#include "engine/core/kv_store.h"
#include "test_support/temp_dir.h"

namespace test_support {

class CatalogTest : public ::testing::Test {
protected:
    static std::string fixture(const std::string& name) { return std::string(KUNOICHI_TEST_DATA) + "/catalogs/" + name; }

    void useAssets(const std::string& dir) {
        auto& files = eng::FileUtils::getInstance();
        files.setDefaultRoot(dir);
        files.addSearchPath("configs");
    }
    void SetUp() override {
        previousRoot_ = eng::FileUtils::getInstance().getDefaultRoot();
        ASSERT_TRUE(eng::KeyValueStore::getInstance().open(saveDir_.path(), game_identity::kStoreFileName));
        SaveManager::getInstance().resetForTests();
        ASSERT_TRUE(SaveManager::getInstance().loadData(PlayerType::Kunoichi));
        LevelManager::getInstance().unload();
        ShopManager::getInstance().unload();
    }
    void TearDown() override {
        LevelManager::getInstance().unload();
        ShopManager::getInstance().unload();
        SaveManager::getInstance().resetForTests();
        eng::KeyValueStore::getInstance().close();
        eng::FileUtils::getInstance().setDefaultRoot(previousRoot_.empty() ? std::filesystem::current_path().string()
                                                                           : previousRoot_);
    }

    TempDir saveDir_;

private:
    std::string previousRoot_;
};

} // namespace test_support
