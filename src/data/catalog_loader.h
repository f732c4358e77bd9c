// Loads the data catalogs at launch in their fixed order: zones and levels, then stats,
// then the shop (the stats and the shop read the saved progress later, so order only
// matters for what each one reads at load).
#pragma once

#include <string>

// Runs LevelManager::load, StatsManager::load(false) and ShopManager::load. Returns ""
// when all loaded and the shipped shape holds (player stats present, every monster
// entry present); otherwise the message of the first failure, naming file and key.
std::string loadDataCatalogs();
