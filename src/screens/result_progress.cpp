#include "screens/result_progress.h"

#include <climits>
#include <stdexcept>

#include "app/clamped_sum.h"
#include "data/save_manager.h"
#include "data/stats_manager.h"

namespace {

constexpr const char* kExpKey = "EXP";

} // namespace

int ResultProgress::addGold(int amount) {
    SaveManager& save = SaveManager::getInstance();
    const int gold = addClamped(save.getInt(SaveKey::Gold, 0), amount);
    save.setInt(SaveKey::Gold, gold);
    return gold;
}

bool ResultProgress::addExperience(int earned) {
    SaveManager& save = SaveManager::getInstance();
    int experience = addClamped(save.getInt(SaveKey::Experience, 0), earned);
    const int level = save.getInt(SaveKey::PlayerLevel, 1);
    bool levelledUp = false;
    if (level < kMaxPlayerLevel) {
        int needed = INT_MAX;
        try {
            needed = StatsManager::getInstance().getPlayerStatsByLevel(level).getInt(kExpKey, INT_MAX);
        } catch (const std::out_of_range&) {
            // A level outside the stats file (a damaged save): no level to reach.
        }
        if (experience >= needed) {
            experience -= needed;
            levelledUp = true;
        }
    }
    // The level first: were the game killed between the two saves, the player would
    // keep the level-up with the experience from before this result, never lose it.
    if (levelledUp) save.setInt(SaveKey::PlayerLevel, level + 1);
    save.setInt(SaveKey::Experience, experience);
    return levelledUp;
}
