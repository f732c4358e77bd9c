// StatsManager: the stats catalog, read once at launch from the player files (one per
// PlayerType) and "monsters.plist"; read-only afterwards. Main thread only.
#pragma once

#include <unordered_map>
#include <vector>

#include "data/enemy_stats_type.h"
#include "data/enum_class_hash.h"
#include "data/player_type.h"
#include "data/stats.h"

class StatsManager {
public:
    static constexpr const char* kMonsterFile = "monsters.plist";
    static constexpr int kPlayerMoveSpeed = 400; // points/s: the fighter walks this fast at every level

    static StatsManager& getInstance();

    // Fills the catalog; with force false, does nothing once loaded. A missing file leaves
    // its table empty. Throws DataError when a file is
    // malformed or an element is not a dictionary; the catalog then stays as it was.
    void load(bool force);
    bool isLoaded() const { return loaded_; }

    // The record of player level `level` (from 1) of the fighter currently loaded in
    // SaveManager. Throws std::out_of_range for a level outside the file or a fighter
    // without a file. The reference stays valid until the next forced load.
    const Stats& getPlayerStatsByLevel(int level) const;
    // The same for a given fighter.
    const Stats& getPlayerStats(PlayerType type, int level) const;
    // Number of levels in the fighter's file (0 when none).
    int getPlayerLevelCount(PlayerType type) const;
    // The player level saved for the fighter loaded in SaveManager, as the nearest level
    // its file has (1 when it has none), so a fight always has its fighter: a damaged
    // save's level outside the file plays at the nearer end, is told once per value on
    // stderr naming the key, and stays in the save as it was (reading writes nothing).
    int getSavedPlayerLevel() const;

    // The monster record; throws std::out_of_range for a type the file has no entry for.
    const Stats& getEnemyStats(EnemyStatsType type) const;
    int getEnemyStatsCount() const { return static_cast<int>(monsters_.size()); }

    // The player stats file of a fighter ("" when it has none).
    static const char* getPlayerFileName(PlayerType type);

private:
    StatsManager() = default;
    std::unordered_map<PlayerType, std::vector<Stats>, EnumClassHash> players_;
    std::unordered_map<EnemyStatsType, Stats, EnumClassHash> monsters_;
    bool loaded_ = false;
};
