// The zone and level catalog on any bytes: each input is read as "zones.plist" (over
// the shipped level files) and, on its own, as one level file; what loads is walked
// the way the level map and the fight walk it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "data/data_reader.h"
#include "data/level_manager.h"
#include "engine/core/file_utils.h"
#include "support.h"

namespace {

constexpr const char* kLevelFile = "configs/zones/fuzz/level00.plist";
std::string gZonesPath, gLevelPath;

void walk(Level& level) {
    (void)level.getEnemyTotal();
    level.resetWaves();
    while (level.advanceWave()) (void)level.isLastWave();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string root = fuzz::makeScratchDir("kunoichi-fuzz-levels");
    fuzz::copyFolder(fuzz::sourceAssets() + "/configs", root + "/configs");
    std::filesystem::create_directories(root + "/configs/zones/fuzz");
    gZonesPath = root + "/" + LevelManager::kZonesFile;
    gLevelPath = root + "/" + kLevelFile;
    eng::FileUtils& files = eng::FileUtils::getInstance();
    files.setDefaultRoot(root);
    files.addSearchPath("configs"); // as at launch
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::writeFile(gLevelPath, data, size);
    try {
        Level level = LevelManager::loadLevel(kLevelFile);
        walk(level);
    } catch (const DataError&) {
        // Refused with a message: what bad content should get.
    }

    fuzz::writeFile(gZonesPath, data, size);
    LevelManager& levels = LevelManager::getInstance();
    levels.unload();
    try {
        levels.load();
    } catch (const DataError&) {
        return 0;
    }
    const int zoneCount = static_cast<int>(levels.getZones().size());
    for (int z = 0; z < zoneCount; ++z) {
        if (!levels.setCurrentZone(static_cast<unsigned>(z))) continue;
        Zone* zone = levels.getCurrentZone();
        (void)zone->getSound();
        const int levelCount = static_cast<int>(zone->getLevels().size());
        for (int l = 0; l <= levelCount; ++l) {
            (void)levels.getUnlockedItemIds(z, l);
            if (zone->setCurrentLevel(static_cast<unsigned>(l))) walk(*zone->getCurrentLevel());
        }
    }
    (void)levels.getUnlockedItemIds(zoneCount, 0);
    levels.unload();
    return 0;
}
