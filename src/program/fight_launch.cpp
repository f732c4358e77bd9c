/*
 * Starts a fight directly: picks the zone and level in LevelManager, loads the save, refreshes the
 * shop, reads in the fight's assets and then makes the game layer the current screen. The order
 * matters, because the asset step looks up the current level, the worn costume and the costume
 * catalog. A record's starting state goes another way: its texts are checked and written over the
 * loaded progress, and launching is left to the caller. Both entry points report a failure by
 * returning false and filling error, which may be null.
 */
#include "program/fight_launch.h"

#include <charconv>
#include <filesystem>
#include <set>

#include "app/layer_manager.h"
#include "app/sound_utils.h"
#include "app/utils.h"
#include "data/level_manager.h"
#include "data/save_manager.h"
#include "data/shop_manager.h"
#include "data/skeleton_manager.h"
#include "engine/core/file_utils.h"
#include "engine/core/kv_store.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/memory.h"
#include "engine/core/task_pool.h"
#include "fight/game_layer.h"
#include "screens/area_assets.h"

namespace {

constexpr const char* kSoundFolder = "sounds/game";
constexpr const char* kMusicPrefix = "bgm"; // music is streamed when it plays, never preloaded

constexpr SaveKey kNumberFields[] = {SaveKey::ZoneReached, SaveKey::LevelReached, SaveKey::Experience,
                                     SaveKey::Gold, SaveKey::PlayerLevel, SaveKey::WornCostume};
constexpr SaveKey kListFields[] = {SaveKey::BoughtPowerUps, SaveKey::VideoPowerUps};

// Accepts only a whole string that is one int: "12" passes, while "", "+12", " 12" and a number
// too large for int fail. For "12a" out already holds 12 although the result is false, so use out
// only after true.
bool parseInt(const std::string& text, int& out) {
    const auto res = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && res.ec == std::errc() && res.ptr == text.data() + text.size();
}

// The pool is emptied first, so that what its tasks queued for the main thread is there when the
// queue runs.
void finishPendingLoads() {
    eng::TaskPool::getInstance().waitIdle();
    eng::MainThreadQueue::getInstance().runPending();
}

} // namespace

void loadFightAssets() {
    namespace fs = std::filesystem;
    auto& files = eng::FileUtils::getInstance();
    // As behind the loading screen: every picture and page the fight draws is in before it starts.
    AreaAssets::prepareFight();

    std::set<std::string> effects;
    // The test is on the bare file name, not the folder, and is case-sensitive.
    for (const std::string& path : files.listFiles(kSoundFolder))
        if (!fs::path(path).filename().string().starts_with(kMusicPrefix)) effects.insert(path);
    SoundUtils::loadList(effects, {}, true);
    finishPendingLoads();
    eng::releaseFreeMemory();
}

bool launchFight(int zoneIndex, int levelIndex, std::string* error) {
    LevelManager& levels = LevelManager::getInstance();
    const int zoneCount = static_cast<int>(levels.getZones().size());
    // The sign is tested before the cast, since -1 as unsigned would become a huge index. With
    // three zones, asking for zone 3 gives "there is no zone 3 (zones 0 to 2)".
    if (zoneIndex < 0 || zoneIndex >= zoneCount || !levels.setCurrentZone(static_cast<unsigned>(zoneIndex))) {
        if (error) *error = "there is no zone " + std::to_string(zoneIndex) + " (zones 0 to " + std::to_string(zoneCount - 1) + ")";
        return false;
    }
    Zone* zone = levels.getCurrentZone();
    const int levelCount = static_cast<int>(zone->getLevels().size());
    // The upper bound is left to setCurrentLevel; levelCount serves only the message. The zone has
    // already been switched here, and a refusal does not switch it back.
    if (levelIndex < 0 || !zone->setCurrentLevel(static_cast<unsigned>(levelIndex))) {
        if (error)
            *error = "there is no level " + std::to_string(levelIndex) + " in zone " + std::to_string(zoneIndex) + " '" +
                     zone->getName() + "' (levels 0 to " + std::to_string(levelCount - 1) + ")";
        return false;
    }
    // The save and the shop come before the assets, because the skin to decode is found by looking
    // up the save's worn costume among the shop's costumes.
    SaveManager::getInstance().loadData(PlayerType::Kunoichi);
    ShopManager::getInstance().reload();
    loadFightAssets();
    LayerManager::getInstance().setLayer(GameLayer::create());
    return true;
}

// Fields are written as they are read, so a failure part way leaves the earlier ones in the store.
bool applyFightStart(const FightStart& start, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    SaveManager& save = SaveManager::getInstance();
    save.loadData(PlayerType::Kunoichi);
    for (SaveKey key : kNumberFields) {
        const auto& text = start.save[static_cast<std::size_t>(key)];
        // A field the record lacks keeps the value that loadData brought in.
        if (!text) continue;
        int v = 0;
        if (!parseInt(*text, v)) return fail("save " + std::to_string(static_cast<int>(key)) + ": '" + *text + "' is not a whole number");
        save.setInt(key, v);
    }
    for (SaveKey key : kListFields) {
        const auto& text = start.save[static_cast<std::size_t>(key)];
        if (!text) continue;
        // Ids are added one by one: "3,5" adds 3, then 5, while "3,x" has already added 3 when it
        // fails.
        for (const std::string& piece : Utils::parseString(*text, ',')) {
            int id = 0;
            if (!parseInt(piece, id))
                return fail("save " + std::to_string(static_cast<int>(key)) + ": '" + *text + "' is not a list of whole numbers");
            save.addInt(key, id);
        }
    }
    eng::KeyValueStore& store = eng::KeyValueStore::getInstance();
    store.setBool(GameLayer::kKeyFirstGame, start.firstGame);
    store.setInt(GameLayer::kKeySequenceDead, start.sequenceDead);
    FightResults::_currentRage = start.rage;
    return true;
}
