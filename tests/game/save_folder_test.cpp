// One game per save folder, and a folder the game may read but not write: a second
// launch on a folder in use stops before it touches the save, a killed game leaves no
// lock behind, and a read-only folder plays on in memory, telling the player so, with the
// save on disk left exactly as it was.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>

#include "engine/core/kv_store.h"
#include "game/game_process.h"
#include "game/screen_test_util.h"
#include "test_support/temp_dir.h"

namespace fs = std::filesystem;
using namespace screen_test;

namespace {

// Names only, in a set, so two listings compare equal whatever order the directory gives them in.
// A change inside a file does not show here; bytesOf is for that.
std::set<std::string> filesIn(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

// A file that cannot be opened gives an empty string.
std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Looks before it checks the time, so a file already there counts even with no time left. False
// means that the time ran out.
bool waitFor(const std::string& path, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!fs::exists(path)) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A save folder that the game may read and not write: its permissions say so, and when
// the tests run as root (whom permissions do not stop) the game runs as nobody.
struct ReadOnlyFolder {
    test_support::TempDir dir;
    // Built from dir, so it must stay declared after it.
    std::string saves = dir.file("saves");
    // Lets another user pass through the outer folder to reach the saves.
    ReadOnlyFolder() { chmod(dir.path().c_str(), 0755); }
    // Call it once the save exists, as it seals the files it finds. 0444 stops writing to those
    // files, and 0555 on the folder stops new ones from being made beside them.
    void seal() const {
        for (const auto& entry : fs::directory_iterator(saves)) chmod(entry.path().c_str(), 0444);
        chmod(saves.c_str(), 0555);
    }
    // Gives the write permissions back before dir, destroyed after this body, removes the folder.
    ~ReadOnlyFolder() {
        chmod(saves.c_str(), 0755);
        for (const auto& entry : fs::directory_iterator(saves)) chmod(entry.path().c_str(), 0644);
    }
};

// This process as nobody while it lives (permissions then hold for it even under root).
class AsNobody {
public:
    // The group changes first, because once the user is nobody the process may no longer change
    // its group. After this, was_ is 0 only if the process was root and the switch worked, which
    // is the one case the destructor has to undo.
    AsNobody() : was_(geteuid()) {
        if (was_ == 0 && (setegid(game_process::kNobody) != 0 || seteuid(game_process::kNobody) != 0)) was_ = 1;
    }
    // The reverse order: the process must be root again before it may take the root group back.
    ~AsNobody() {
        if (was_ == 0) {
            seteuid(0);
            setegid(0);
        }
    }
    // Asks for the user in force now, so it is true for an ordinary user as well, and false only
    // while the process is still root.
    bool permissionsHold() const { return geteuid() != 0; }

private:
    uid_t was_;
};

} // namespace

TEST(SaveFolder, ASecondGameOnAFolderInUseSaysSoAndStopsAndAKilledGameLeavesNoLock) {
    test_support::TempDir dir;
    const std::string saves = dir.file("saves");
    // No frame count is given, so this game goes on until it is killed. The second one has a count
    // and would end with status 0 if it got the folder, so status 1 is a refusal.
    game_process::Child first = game_process::start({"--headless", "--save-dir", saves});
    ASSERT_GT(first.pid, 0);
    // The log exists once the store is open; then the menu writes nothing more.
    ASSERT_TRUE(waitFor(saves + "/kunoichi.db-wal", 60.0)) << "the first game opened its store";
    // Time for the first game to finish its start-up writes, so that the list taken next changes
    // only if the second game adds to it.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::set<std::string> before = filesIn(saves);

    const auto second = game_process::run({"--headless", "--frames", "5", "--save-dir", saves});
    EXPECT_EQ(second.status, 1) << second.output;
    EXPECT_NE(second.output.find("the save folder " + saves + " is in use by another copy of the game"), std::string::npos)
        << second.output;
    EXPECT_EQ(filesIn(saves), before) << "the second game made no file of its own";

    game_process::kill(first);
    // The killed game's files are still in the folder, and none of them may count as a lock.
    const auto after = game_process::run({"--headless", "--frames", "5", "--save-dir", saves});
    EXPECT_EQ(after.status, 0) << "the kill took the lock with it: " << after.output;
}

TEST(SaveFolder, AReadOnlyFolderPlaysOnNamingTheFolderAndLeavesTheSaveAsItWas) {
    ReadOnlyFolder folder;
    // An ordinary run first, so that there is a save to seal and read.
    ASSERT_EQ(game_process::run({"--headless", "--frames", "5", "--save-dir", folder.saves}).status, 0);
    folder.seal();
    const std::set<std::string> before = filesIn(folder.saves);
    const std::string storeBefore = bytesOf(folder.saves + "/kunoichi.db");

    const auto r = game_process::run({"--headless", "--frames", "30", "--save-dir", folder.saves}, true);
    // Unlike a folder in use, a read-only one does not stop the game.
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("the save folder " + folder.saves + " is read-only: progress is kept in memory only"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(filesIn(folder.saves), before);
    EXPECT_EQ(bytesOf(folder.saves + "/kunoichi.db"), storeBefore);
}

TEST(SaveFolder, InAReadOnlyFolderThePlayerIsToldAtTheStartAndTheChangesOfTheRunStayInMemory) {
    ReadOnlyFolder folder;
    {
        // The block closes this game and its store before the folder is sealed and its bytes are
        // read.
        LaunchedGame game(LaunchedGame::launchOptions(folder.saves));
        ASSERT_TRUE(game.h.isReady()) << game.h.getError();
        ASSERT_TRUE(SaveManager::getInstance().setInt(SaveKey::Gold, 500));
    }
    folder.seal();
    const std::string storeBefore = bytesOf(folder.saves + "/kunoichi.db");
    {
        // Declared after the folder, so the process has its own user back before the folder's
        // permissions are restored.
        AsNobody nobody;
        if (!nobody.permissionsHold()) GTEST_SKIP() << "cannot make a folder read-only for this process";
        resetScreens();
        test_support::HeadlessHarness h(LaunchedGame::launchOptions(folder.saves));
        ASSERT_TRUE(h.isReady()) << h.getError();
        ASSERT_TRUE(stepUntil(h, [] { return MainLayer::isMenuLoaded(); }));
        ASSERT_TRUE(tapWidget(h, "start"));
        ASSERT_EQ(topName(), "Dialog") << "told over the first screen of the game";
        EXPECT_NE(textOf("msg").find("the save folder " + folder.saves + " is read-only"), std::string::npos)
            << textOf("msg");
        SaveManager& save = SaveManager::getInstance();
        EXPECT_EQ(save.getInt(SaveKey::Gold), 500) << "the save is read";
        // False means that the value did not reach the disk. The store still takes it, as the next
        // line shows.
        EXPECT_FALSE(save.setInt(SaveKey::Gold, 900));
        EXPECT_EQ(save.getInt(SaveKey::Gold), 900) << "and the run plays on with its changes";
        ASSERT_TRUE(tapWidget(h, "ok"));
        // Some frames for a second notice to appear, if there were one.
        h.stepFrames(3);
        EXPECT_EQ(topName(), "SelectZone") << "told once";
    }
    EXPECT_EQ(bytesOf(folder.saves + "/kunoichi.db"), storeBefore);
    // A fresh launch has only the disk to read from, so 500 shows that the 900 was never written.
    LaunchedGame relaunch(LaunchedGame::launchOptions(folder.saves));
    EXPECT_EQ(SaveManager::getInstance().getInt(SaveKey::Gold), 500);
}

TEST(SaveFolder, AReadOnlyFolderAfterAKillIsReadWithTheLogTheKilledGameLeft) {
    struct Case {
        const char* what;
        bool indexLeft; // the log's index file is there too (as a kill leaves it)
        // -1 is the default handed to getInt below, so it means that the key was not found.
        int volume;     // what the store reads
    };
    const Case cases[] = {
        {"log and index", true, 37},
        {"a log without its index: the file as of its last fold", false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReadOnlyFolder folder;
        test_support::TempDir live;
        // A game that committed to its log and was killed before folding it in.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(live.file("kunoichi.db").c_str(), &db), SQLITE_OK);
        // With automatic checkpoints off, the table and its row stay in the log and the main file
        // has neither. Read without the log, the store therefore has no volume to give.
        for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA wal_autocheckpoint=0",
                                "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)",
                                "INSERT INTO kv VALUES ('KEY_MUSIC_VOLUME', 2, 37)"})
            ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        fs::create_directories(folder.saves);
        // Copied while the database is still open: closing its last connection would fold the log
        // into the main file and delete it, and there would be no killed game's folder to test.
        for (const char* name : {"kunoichi.db", "kunoichi.db-wal", "kunoichi.db-shm"})
            if (c.indexLeft || std::string(name) != "kunoichi.db-shm") fs::copy_file(live.file(name), folder.saves + "/" + name);
        sqlite3_close(db);
        folder.seal();
        const std::set<std::string> before = filesIn(folder.saves);

        AsNobody nobody;
        if (!nobody.permissionsHold()) GTEST_SKIP() << "cannot make a folder read-only for this process";
        auto& store = eng::KeyValueStore::getInstance();
        // Opening succeeds although nothing can be written; getSaveProblem is where the store says
        // so.
        ASSERT_TRUE(store.open(folder.saves, "kunoichi.db")) << store.getLastError();
        EXPECT_EQ(store.getInt("KEY_MUSIC_VOLUME", -1), c.volume);
        EXPECT_NE(store.getSaveProblem().find("is read-only"), std::string::npos) << store.getSaveProblem();
        EXPECT_TRUE(store.getRecoveryNotice().empty()) << "nothing is taken for damage";
        EXPECT_FALSE(store.setInt("KEY_MUSIC_VOLUME", 80));
        EXPECT_EQ(store.getInt("KEY_MUSIC_VOLUME", -1), 80);
        // The store is a single shared object, so it is closed before the next case opens it on
        // another folder.
        store.close();
        // Reading a log usually makes SQLite create an index file beside it, and none may appear
        // here.
        EXPECT_EQ(filesIn(folder.saves), before);
    }
}
