#include "data/level_manager.h"
#include "app/warning.h"

#include <cstdio>
#include <cstdlib>

#include "app/utils.h"
#include "data/data_reader.h"
#include "engine/core/file_utils.h"
#include "engine/core/random.h"

namespace {

constexpr int kDefaultMaxType = 4;     // the default level uses the kinds 0..4
constexpr int kDefaultMaxPosition = 1; // and enters them from outside, left or right

EnemyParam readEnemy(const DataReader& r) {
    EnemyParam p;
    p.type = r.requireInt("type");
    p.position = r.requireInt("position");
    p.delay = r.requireFloat("delay");
    // An enemy cannot become active before its wave starts.
    if (p.delay < 0.f) r.fail("key 'delay' is " + r.getDict().at("delay").asString() + ", expected 0 or more");
    p.isUpgrade = r.getBool("isUpgrade", false);
    p.dropItem = r.getInt("dropItem", 0);
    return p;
}

Level readLevel(const DataReader& r) {
    Level level;
    // Rewards are added to the player's saved experience and gold.
    level.exp = r.requireInt("exp", kNonNegative);
    level.gold = r.requireInt("gold", kNonNegative);
    level.nextExp = r.getInt("nextExp", level.exp, kNonNegative);
    level.nextGold = r.getInt("nextGold", 0, kNonNegative);
    level.bossType = static_cast<BossType>(r.getInt("bossType", 0));
    const std::string ids = r.getString("unlockedItemIds", "");
    for (const std::string& piece : Utils::parseString(ids, ',')) level.unlockedItemIds.insert(std::atoi(piece.c_str()));

    const eng::ValueVector& waves = r.requireArray("waves");
    for (std::size_t w = 0; w < waves.size(); ++w) {
        const std::string waveName = "waves[" + std::to_string(w) + "]";
        const DataReader waveReader = r.child(requireDictAt(waves, w, r.getFile(), "waves"), waveName);
        const eng::ValueVector& enemies = waveReader.requireArray("enemies");
        Wave wave;
        for (std::size_t e = 0; e < enemies.size(); ++e) {
            const auto& dict = requireDictAt(enemies, e, r.getFile(), waveName + ".enemies");
            wave.addParam(readEnemy(waveReader.child(dict, "enemies[" + std::to_string(e) + "]")));
        }
        level.waves.push_back(std::move(wave));
    }
    // A fight without enemies or boss would be won on its first frame. Entries of
    // unknown kinds count: they are part of the level's enemy total.
    if (level.getEnemyTotal() == 0 && !isBossLevel(level.bossType))
        r.fail("key 'waves' holds no enemy and key 'bossType' names no boss");
    return level;
}

// The zone name becomes a folder name; anything that could leave "configs/zones/" is refused.
bool isSafeFolderName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name != "." && name != "..";
}

constexpr int kMaxLevelsPerZone = 100; // level00 to level99

Zone readZone(const DataReader& r) {
    const std::string name = r.requireString("name");
    if (!isSafeFolderName(name)) r.fail("key 'name' is \"" + name + "\", expected a plain folder name");
    Zone zone(name);
    const eng::ValueVector& sounds = r.requireArray("sounds");
    if (sounds.empty()) r.fail("key 'sounds' is empty, expected at least one music name");
    for (const eng::Value& s : sounds) zone.addSound(s.asString() + ".mp3");
    // Level files are numbered with two digits; a typo of millions would otherwise try
    // to build that many levels and exhaust memory instead of reporting the file.
    const int numLevel = r.requireInt("numLevel", IntRange{0, kMaxLevelsPerZone});
    for (int j = 0; j < numLevel; ++j)
        zone.addLevel(LevelManager::loadLevel(LevelManager::getLevelFileName(name, static_cast<std::size_t>(j))));
    return zone;
}

} // namespace

LevelManager& LevelManager::getInstance() {
    static LevelManager instance;
    return instance;
}

std::string LevelManager::getLevelFileName(const std::string& zone, std::size_t index) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%02zu", index);
    return "configs/zones/" + zone + "/level" + digits + ".plist";
}

Level LevelManager::makeDefaultLevel() {
    auto& random = eng::Random::getInstance();
    Wave wave;
    for (int i = 0; i < kDefaultWaveSize; ++i) {
        EnemyParam p;
        p.type = random.range(0, kDefaultMaxType);
        p.position = random.range(0, kDefaultMaxPosition);
        p.delay = static_cast<float>(random.range(0, kDefaultMaxDelay));
        wave.addParam(p);
    }
    Level level;
    level.waves.push_back(std::move(wave));
    return level;
}

namespace {

// The generated level keeps the game playable; the file is named so the gap is seen.
Level makeFallbackLevel(const std::string& fileName, const char* why) {
    warn(fileName, "", std::string(why) + "; playing a generated level instead");
    return LevelManager::makeDefaultLevel();
}

} // namespace

Level LevelManager::loadLevel(const std::string& fileName) {
    auto& files = eng::FileUtils::getInstance();
    if (!files.isFileExist(fileName)) return makeFallbackLevel(fileName, "not found");
    std::string error;
    auto bytes = files.readBytes(fileName, &error);
    if (!bytes) throw DataError(error.empty() ? fileName + ": cannot be read" : error);
    if (bytes->empty()) return makeFallbackLevel(fileName, "empty");
    auto root = files.readPlist(fileName, &error);
    if (!root) throw DataError(error.empty() ? fileName + ": cannot be read" : error);
    if (root->getType() != eng::Value::Type::Map)
        throw DataError(fileName + ": root is " + eng::Value::typeName(root->getType()) + ", expected a dictionary");
    if (root->asMap().empty()) return makeFallbackLevel(fileName, "empty");
    return readLevel(DataReader(root->asMap(), fileName));
}

void LevelManager::load() {
    if (loaded_) return;
    auto& files = eng::FileUtils::getInstance();
    std::string error;
    auto root = files.readPlist(kZonesFile, &error);
    if (!root) throw DataError(error.empty() ? std::string(kZonesFile) + ": cannot be read" : error);
    if (root->getType() != eng::Value::Type::Vector)
        throw DataError(std::string(kZonesFile) + ": root is " + eng::Value::typeName(root->getType()) +
                        ", expected an array");
    const eng::ValueVector& array = root->asVector();
    // The maps and the fight all start from zone 0.
    if (array.empty()) throw DataError(std::string(kZonesFile) + ": root array is empty, expected at least one zone");
    std::vector<Zone> zones;
    for (std::size_t i = 0; i < array.size(); ++i)
        zones.push_back(readZone(DataReader(requireDictAt(array, i, kZonesFile, ""), kZonesFile, "[" + std::to_string(i) + "]")));
    zones_ = std::move(zones);
    currentZone_ = 0;
    loaded_ = true;
}

void LevelManager::unload() {
    zones_.clear();
    currentZone_ = 0;
    loaded_ = false;
}

bool LevelManager::setCurrentZone(unsigned index) {
    if (index >= zones_.size() || !zones_[index].setCurrentLevel(0)) return false;
    currentZone_ = static_cast<int>(index);
    return true;
}

Zone* LevelManager::getCurrentZone() {
    if (currentZone_ < 0 || currentZone_ >= static_cast<int>(zones_.size())) return nullptr;
    return &zones_[static_cast<std::size_t>(currentZone_)];
}

std::set<int> LevelManager::getUnlockedItemIds(int zone, int level) const {
    std::set<int> ids;
    const int zoneCount = static_cast<int>(zones_.size());
    for (int z = 0; z < zone && z < zoneCount; ++z)
        for (const Level& l : zones_[static_cast<std::size_t>(z)].getLevels()) ids.insert(l.unlockedItemIds.begin(), l.unlockedItemIds.end());
    if (zone >= 0 && zone < zoneCount) {
        const auto& levels = zones_[static_cast<std::size_t>(zone)].getLevels();
        for (int l = 0; l < level && l < static_cast<int>(levels.size()); ++l)
            ids.insert(levels[static_cast<std::size_t>(l)].unlockedItemIds.begin(), levels[static_cast<std::size_t>(l)].unlockedItemIds.end());
    }
    return ids;
}
