#include "data/catalog_loader.h"

#include "data/data_reader.h"
#include "data/enemy_stats_type.h"
#include "data/level_manager.h"
#include "data/shop_manager.h"
#include "data/stats_manager.h"

std::string loadDataCatalogs() {
    try {
        LevelManager::getInstance().load();
        StatsManager& stats = StatsManager::getInstance();
        stats.load(false);
        // Missing stats files load as empty tables; the first fight would then fail a
        // lookup, so the launch hears about it here instead.
        if (stats.getPlayerLevelCount(PlayerType::Kunoichi) == 0)
            return std::string(StatsManager::getPlayerFileName(PlayerType::Kunoichi)) + ": missing or empty";
        if (stats.getEnemyStatsCount() < kEnemyStatsTypeCount)
            return std::string(StatsManager::kMonsterFile) + ": " + std::to_string(stats.getEnemyStatsCount()) +
                   " entries, expected " + std::to_string(kEnemyStatsTypeCount);
        ShopManager::getInstance().load();
    } catch (const DataError& e) {
        return e.what();
    }
    return "";
}
