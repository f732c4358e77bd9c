// Power cuts in the middle of fights, results and purchases, in the way of SQLite's own
// crash tests: the store runs on a disk (TestVfs) that keeps every write since the last
// sync apart, and at a cut placed at a random write or sync the sectors those writes
// touched are each kept, put back or garbled. The store reopened on what the disk holds
// must open, hold whole results only, and keep every commit the game was told is saved.
//
// ./test runs kDefaultCuts cuts with a fixed seed; KUNOICHI_POWER_CUTS=N (and
// KUNOICHI_POWER_CUT_SEED=S) runs more, as the README shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/game_identity.h"
#include "data/save_manager.h"
#include "engine/core/kv_store.h"
#include "test_support/temp_dir.h"
#include "test_support/test_vfs.h"

namespace {

constexpr int kDefaultCuts = 300;
constexpr std::uint64_t kDefaultSeed = 20260103;
constexpr const char* kSettingKey = "KEY_MUSIC_VOLUME"; // a setting: its own commit
constexpr int kRounds = 3;          // fight, result, purchase and setting, then a relaunch
constexpr int kPickupsPerFight = 3; // gold picked up during a fight, each saved at once

std::uint64_t envNumber(const char* name, std::uint64_t def) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtoull(v, nullptr, 10) : def;
}

// Everything a relaunch can see of the progress and the setting, as one text.
std::string snapshot() {
    const SaveManager& save = SaveManager::getInstance();
    std::string s;
    for (SaveKey key : {SaveKey::ZoneReached, SaveKey::LevelReached, SaveKey::Experience, SaveKey::Gold,
                        SaveKey::PlayerLevel})
        s += std::to_string(save.getInt(key, -1)) + ",";
    for (int id : save.getInts(SaveKey::BoughtPowerUps)) s += std::to_string(id) + ";";
    return s + "|" + std::to_string(eng::KeyValueStore::getInstance().getInt(kSettingKey, -1));
}

bool launch(const std::string& dir) {
    SaveManager::getInstance().resetForTests();
    if (!eng::KeyValueStore::getInstance().open(dir, game_identity::kStoreFileName)) return false;
    SaveManager::getInstance().loadData(PlayerType::Kunoichi);
    return true;
}

// One play session of several rounds; every commit's expected state and outcome is noted.
struct Session {
    std::vector<std::string> states{}; // states[i]: what the store holds after commit i (0: before any)
    std::vector<bool> saved{};         // saved[i]: commit i was reported saved

    void commit(const std::function<bool()>& change) {
        const bool ok = change();
        states.push_back(snapshot());
        saved.push_back(ok);
    }

    void play(const std::string& dir) {
        SaveManager& save = SaveManager::getInstance();
        eng::KeyValueStore& store = eng::KeyValueStore::getInstance();
        if (!launch(dir)) return;
        states.push_back(snapshot());
        saved.push_back(true);
        for (int round = 1; round <= kRounds; ++round) {
            for (int p = 0; p < kPickupsPerFight; ++p)
                commit([&] { return save.setInt(SaveKey::Gold, save.getInt(SaveKey::Gold) + 10); });
            // A victory: experience, gold and the frontier in one commit.
            commit([&] {
                return save.update([&] {
                    save.setInt(SaveKey::Experience, save.getInt(SaveKey::Experience) + 50);
                    save.setInt(SaveKey::Gold, save.getInt(SaveKey::Gold) + 100);
                    save.setInt(SaveKey::LevelReached, save.getInt(SaveKey::LevelReached) + 1);
                });
            });
            // A purchase: the item and its price in one commit.
            commit([&] {
                return save.update([&] {
                    save.addInt(SaveKey::BoughtPowerUps, round);
                    save.setInt(SaveKey::Gold, save.getInt(SaveKey::Gold) - 30);
                });
            });
            commit([&] { return store.setInt(kSettingKey, round * 10); });
            // Quit and start again: the log is checkpointed into the database on close.
            store.close();
            if (!launch(dir)) return;
        }
        store.close();
    }
};

} // namespace

TEST(PowerCut, EveryCutLeavesAStoreThatOpensWithWholeResultsAndNothingReportedSavedLost) {
    const int cuts = static_cast<int>(envNumber("KUNOICHI_POWER_CUTS", kDefaultCuts));
    const std::uint64_t seed = envNumber("KUNOICHI_POWER_CUT_SEED", kDefaultSeed);
    test_support::TestVfs& vfs = test_support::TestVfs::install();
    eng::KeyValueStore& store = eng::KeyValueStore::getInstance();
    store.useVfsForTests(test_support::TestVfs::kName);

    // A session without a cut: how many writes and syncs there are to cut at.
    long long operations = 0;
    {
        test_support::TempDir dir;
        vfs.reset();
        Session whole;
        whole.play(dir.path());
        operations = vfs.getOperationCount();
        ASSERT_GT(operations, 0);
        for (bool ok : whole.saved) ASSERT_TRUE(ok) << "every commit is saved on a disk that works";
    }

    std::mt19937_64 rng(seed);
    int unopenable = 0, halfApplied = 0, lost = 0;
    for (int cut = 0; cut < cuts; ++cut) {
        test_support::TempDir dir;
        vfs.reset();
        vfs.armCut(static_cast<long long>(rng() % static_cast<std::uint64_t>(operations)) + 1, rng());
        store.useVfsForTests(test_support::TestVfs::kName);
        Session session;
        session.play(dir.path());
        store.close();
        vfs.applyCut();

        // The next boot, on a disk that works.
        store.useVfsForTests("");
        if (!launch(dir.path()) || !store.getRecoveryNotice().empty()) {
            ++unopenable;
            ADD_FAILURE() << "cut " << cut << ": the store did not open as it was: " << store.getLastError()
                          << store.getRecoveryNotice();
            store.close();
            continue;
        }
        const std::string found = snapshot();
        store.close();

        // The last commit reported saved, and the first that was not (it may have reached
        // the disk or not): what the store holds must be one of the states between them.
        std::size_t lastSaved = 0, firstUnsaved = session.states.size();
        for (std::size_t i = 0; i < session.saved.size(); ++i) {
            if (session.saved[i] && firstUnsaved == session.states.size()) lastSaved = i;
            if (!session.saved[i] && firstUnsaved == session.states.size()) firstUnsaved = i;
        }
        if (session.states.empty()) continue; // cut before the first launch got the store open
        const std::size_t upTo = std::min(firstUnsaved, session.states.size() - 1);
        bool whole = false, kept = false;
        for (std::size_t i = 0; i < session.states.size(); ++i) {
            if (session.states[i] != found) continue;
            whole = true;
            if (i >= lastSaved && i <= upTo) kept = true;
        }
        if (!whole) {
            ++halfApplied;
            ADD_FAILURE() << "cut " << cut << ": the store holds " << found << ", a state no commit made";
        } else if (!kept) {
            ++lost;
            ADD_FAILURE() << "cut " << cut << ": the store holds " << found << ", older than the last saved "
                          << session.states[lastSaved];
        }
    }
    store.useVfsForTests("");
    vfs.reset();
    RecordProperty("cuts", cuts);
    RecordProperty("operationsPerSession", static_cast<int>(operations));
    std::printf("power cuts: %d (seed %llu, %lld writes and syncs per session): %d stores that did not open, "
                "%d states no commit made, %d saved commits lost\n",
                cuts, static_cast<unsigned long long>(seed), operations, unopenable, halfApplied, lost);
    EXPECT_EQ(unopenable, 0);
    EXPECT_EQ(halfApplied, 0);
    EXPECT_EQ(lost, 0);
}
