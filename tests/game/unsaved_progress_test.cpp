// Progress that cannot be saved is never lost quietly: a full disk or a save file held
// by another program keeps the change in memory, the player is told in the game's
// dialog, the change is committed by the next commit or screen change, and the player is
// told again once it is saved. What a relaunch finds on disk shows which of it held.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <optional>
#include <string>

#include "engine/core/kv_store.h"
#include "game/screen_test_util.h"
#include "screens/victory_layer.h"
#include "test_support/test_vfs.h"

using namespace screen_test;

namespace {

constexpr const char* kNotSaving = "Your progress is not being saved: ";

// The saves of one folder, opened the way the game opens them, through the test disk.
struct FullDiskGame {
    test_support::TestVfs& vfs = test_support::TestVfs::install();
    test_support::TempDir saves;
    FullDiskGame() {
        vfs.reset();
        eng::KeyValueStore::getInstance().useVfsForTests(test_support::TestVfs::kName);
    }
    ~FullDiskGame() {
        eng::KeyValueStore::getInstance().useVfsForTests("");
        vfs.reset();
    }
};

// The level reached that a fresh launch on the folder reads.
int levelReachedAfterRelaunch(const std::string& saveDir) {
    eng::KeyValueStore::getInstance().useVfsForTests("");
    LaunchedGame relaunch(LaunchedGame::launchOptions(saveDir));
    EXPECT_TRUE(relaunch.h.isReady()) << relaunch.h.getError();
    return SaveManager::getInstance().getInt(SaveKey::LevelReached, -1);
}

void winLevelZero(test_support::HeadlessHarness& h) {
    ASSERT_TRUE(LevelManager::getInstance().setCurrentZone(0));
    ASSERT_TRUE(LevelManager::getInstance().getCurrentZone()->setCurrentLevel(0));
    LayerManager::getInstance().setLayer(FakeFight::make());
    h.stepFrames(1);
    LayerManager::getInstance().pushLayer(VictoryLayer::create());
    h.stepFrames(2);
}

} // namespace

// Another program holding the save file's write lock, as a second sqlite3 would.
class HeldFile {
public:
    explicit HeldFile(const std::string& path) {
        if (sqlite3_open(path.c_str(), &db_) == SQLITE_OK)
            held_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~HeldFile() { release(); }
    bool isHeld() const { return held_; }
    void release() {
        if (db_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
        held_ = false;
    }

private:
    sqlite3* db_ = nullptr;
    bool held_ = false;
};

TEST(UnsavedProgress, AWinThatCannotBeSavedIsToldKeptInPlayAndSavedOnceTheStoreTakesIt) {
    struct Case {
        const char* what;
        bool heldFile;        // another program holds the file; else the disk is full
        bool healed;          // the disk gets room, or the file is let go, before the next screen
        const char* reason;   // what the first dialog names
        int levelOnDisk;      // level reached that the relaunch finds
        const char* lastTold; // what the last dialog said
    };
    const Case cases[] = {
        {"the disk stays full", false, false, "the disk is full", 0, kNotSaving},
        {"room is made before the next screen", false, true, "the disk is full", 1, SaveManager::kSavedAgainNotice},
        {"the file stays held", true, false, "another program is using the save file", 0, kNotSaving},
        {"the file is let go before the next screen", true, true, "another program is using the save file", 1,
         SaveManager::kSavedAgainNotice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FullDiskGame disk;
        {
            std::optional<HeldFile> held; // outlives the game: its store closes while held
            LaunchedGame game(LaunchedGame::launchOptions(disk.saves.path()));
            ASSERT_TRUE(game.h.isReady()) << game.h.getError();
            if (c.heldFile) {
                held.emplace(disk.saves.file("kunoichi.db"));
                ASSERT_TRUE(held->isHeld());
            } else {
                disk.vfs.setWriteBudget(0);
            }
            winLevelZero(game.h);
            ASSERT_EQ(topName(), "Dialog") << "the player is told at once";
            EXPECT_EQ(textOf("msg").rfind(kNotSaving, 0), 0u) << textOf("msg");
            EXPECT_NE(textOf("msg").find(c.reason), std::string::npos) << textOf("msg");
            EXPECT_EQ(SaveManager::getInstance().getInt(SaveKey::LevelReached), 1) << "the win counts in this run";
            EXPECT_TRUE(eng::KeyValueStore::getInstance().hasUnsavedChanges());

            if (c.healed) {
                disk.vfs.setWriteBudget(-1);
                if (held) held->release();
            }
            ASSERT_TRUE(tapWidget(game.h, "ok"));
            game.h.stepFrames(3);
            if (c.healed) {
                ASSERT_EQ(topName(), "Dialog") << "the screen change saved it, and the player hears so";
                EXPECT_EQ(textOf("msg"), c.lastTold);
                EXPECT_FALSE(eng::KeyValueStore::getInstance().hasUnsavedChanges());
                ASSERT_TRUE(tapWidget(game.h, "ok"));
                game.h.stepFrames(3);
            }
            EXPECT_EQ(topName(), "Victory") << "told once, not at every screen change";
            // The game ends with the file still held or the disk still full: the last try
            // at closing fails too, and the relaunch shows what the disk kept.
        }
        EXPECT_EQ(levelReachedAfterRelaunch(disk.saves.path()), c.levelOnDisk);
    }
}

TEST(UnsavedProgress, ASaveFileHeldByAnotherProgramFailsTheCommitAtOnceAndTheNextCommitSavesBoth) {
    test_support::TempDir saves;
    auto& store = eng::KeyValueStore::getInstance();
    ASSERT_TRUE(store.open(saves.path(), "held.db"));
    ASSERT_TRUE(store.setInt("KEY_A", 1));

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(saves.file("held.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    EXPECT_FALSE(store.setInt("KEY_A", 2)) << "busy: not waited on, retried later";
    EXPECT_EQ(store.getInt("KEY_A"), 2) << "the change lives in memory meanwhile";
    EXPECT_EQ(store.takeSaveChange(), eng::KeyValueStore::SaveChange::Stopped);
    EXPECT_NE(store.getSaveProblem().find("another program is using the save file"), std::string::npos)
        << store.getSaveProblem();
    EXPECT_FALSE(store.setInt("KEY_B", 3));
    EXPECT_EQ(store.takeSaveChange(), eng::KeyValueStore::SaveChange::None) << "told once";

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(store.setInt("KEY_C", 4)) << "the next commit carries the waiting changes";
    EXPECT_FALSE(store.hasUnsavedChanges());
    EXPECT_EQ(store.takeSaveChange(), eng::KeyValueStore::SaveChange::Resumed);

    store.close();
    ASSERT_TRUE(store.open(saves.path(), "held.db"));
    EXPECT_EQ(store.getInt("KEY_A"), 2);
    EXPECT_EQ(store.getInt("KEY_B"), 3);
    EXPECT_EQ(store.getInt("KEY_C"), 4);
    store.close();
}

TEST(UnsavedProgress, ARemovalThatCannotBeSavedReadsAsRemovedAndAStopNobodyHeardOfIsNotTold) {
    test_support::TestVfs& vfs = test_support::TestVfs::install();
    vfs.reset();
    test_support::TempDir saves;
    auto& store = eng::KeyValueStore::getInstance();
    store.useVfsForTests(test_support::TestVfs::kName);
    ASSERT_TRUE(store.open(saves.path(), "full.db"));
    ASSERT_TRUE(store.setInt("KEY_GONE", 7));
    vfs.setWriteBudget(0);
    EXPECT_FALSE(store.remove("KEY_GONE"));
    EXPECT_FALSE(store.has("KEY_GONE"));
    vfs.setWriteBudget(-1);
    EXPECT_TRUE(store.retryPending());
    EXPECT_EQ(store.takeSaveChange(), eng::KeyValueStore::SaveChange::None)
        << "stopped and saved again before anyone was told: nothing to say";
    store.close();
    store.useVfsForTests("");
    ASSERT_TRUE(store.open(saves.path(), "full.db"));
    EXPECT_FALSE(store.has("KEY_GONE"));
    store.close();
    vfs.reset();
}
