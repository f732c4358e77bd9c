// LevelManager: the zones and their levels, read once at launch from
// "configs/zones/zones.plist" and one level file per level; keeps the zone and level
// being played. Main thread only.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "data/zone.h"

class DataReader;

class LevelManager {
public:
    static constexpr const char* kZonesFile = "configs/zones/zones.plist";
    static constexpr int kDefaultWaveSize = 10;   // entries of the level made for a missing file
    static constexpr int kDefaultMaxDelay = 10;   // s: latest spawn delay in that level

    static LevelManager& getInstance();

    // Reads every file, once. A missing or empty level file gives the default level (one
    // wave of ten random early enemies, no rewards). Throws DataError naming the file,
    // element and key for a missing required key, a wrong type or an unreadable file;
    // the catalog then stays as it was.
    void load();
    bool isLoaded() const { return loaded_; }
    // Forgets everything (zones, current choice, loaded flag); for tests and tools.
    void unload();

    // Makes zone `index` current at its level 0; false (nothing changes) for an index
    // that is not a zone or a zone without levels.
    bool setCurrentZone(unsigned index);
    bool setNextZone() { return setCurrentZone(static_cast<unsigned>(currentZone_ + 1)); }
    int getCurrentZoneIndex() const { return currentZone_; }
    // The current zone; nullptr only before a load that found zones.
    Zone* getCurrentZone();
    const std::vector<Zone>& getZones() const { return zones_; }

    // The power-up ids unlocked by every level before (zone, level): all levels of the
    // zones before `zone` and levels 0..level-1 of `zone`. Indices past the data count
    // whatever exists.
    std::set<int> getUnlockedItemIds(int zone, int level) const;

    // The level file of a zone's level `index`: "configs/zones/<zone>/levelNN.plist".
    static std::string getLevelFileName(const std::string& zone, std::size_t index);
    // Reads one level file; the default level when it is missing or empty, which one
    // line on stderr names.
    static Level loadLevel(const std::string& fileName);
    // The level used when a level file is missing or empty.
    static Level makeDefaultLevel();

private:
    LevelManager() = default;
    std::vector<Zone> zones_;
    int currentZone_ = 0;
    bool loaded_ = false;
};
