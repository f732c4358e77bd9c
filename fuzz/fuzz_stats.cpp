// The stats catalog on any bytes: each input is read once as the fighter's stats file
// and once as "monsters.plist", the other file being the shipped one, and every
// record that loads is read back the way the fight reads it.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "data/data_reader.h"
#include "data/stats_manager.h"
#include "engine/core/file_utils.h"
#include "support.h"

namespace {

struct Variant {
    std::string root;  // an asset folder: a copy of the shipped configs
    std::string input; // the file of it that each input replaces
};
Variant gVariants[2];

void useRoot(const std::string& root) {
    eng::FileUtils& files = eng::FileUtils::getInstance();
    files.setDefaultRoot(root);
    files.addSearchPath("configs"); // as at launch
}

void readRecords(const Stats& stats) {
    for (const auto& [key, text] : stats.getValues()) {
        (void)text;
        (void)stats.getInt(key, 0);
        (void)stats.getFloat(key, 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* files[] = {StatsManager::getPlayerFileName(PlayerType::Kunoichi), StatsManager::kMonsterFile};
    for (int i = 0; i < 2; ++i) {
        gVariants[i].root = fuzz::makeScratchDir("kunoichi-fuzz-stats");
        fuzz::copyFolder(fuzz::sourceAssets() + "/configs", gVariants[i].root + "/configs");
        gVariants[i].input = gVariants[i].root + "/configs/" + files[i];
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StatsManager& stats = StatsManager::getInstance();
    for (const Variant& v : gVariants) {
        fuzz::writeFile(v.input, data, size);
        useRoot(v.root);
        try {
            stats.load(true);
        } catch (const DataError&) {
            continue; // refused with a message: what bad content should get
        }
        for (int level = 1; level <= stats.getPlayerLevelCount(PlayerType::Kunoichi); ++level)
            readRecords(stats.getPlayerStats(PlayerType::Kunoichi, level));
        for (int type = 0; type < kEnemyStatsTypeCount; ++type) {
            try {
                readRecords(stats.getEnemyStats(static_cast<EnemyStatsType>(type)));
            } catch (const std::out_of_range&) {
                // A short file; the launch refuses it, the fuzzer goes on.
            }
        }
    }
    return 0;
}
