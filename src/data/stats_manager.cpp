#include "data/stats_manager.h"

#include <charconv>
#include <stdexcept>
#include <string>
#include <utility>

#include "data/data_reader.h"
#include "data/save_manager.h"
#include "engine/core/file_utils.h"
#include "engine/core/real_chars.h"

namespace {

struct PlayerFile {
    PlayerType type;
    const char* name;
};
constexpr PlayerFile kPlayerFiles[] = {
    {PlayerType::Kunoichi, "stats-kunoichi.plist"},
};

// Reals in plain decimals: the shortest text of a whole real such as 100000 is "1e+05",
// which the records' integer read would take for 1.
std::string recordText(const eng::Value& value) {
    if (value.getType() != eng::Value::Type::Double) return value.asString();
    char buffer[512]; // the longest fixed text of a double is about 330 characters
    const auto res = eng::realToCharsFixed(buffer, buffer + sizeof buffer, value.asDouble());
    return res.ec == std::errc() ? std::string(buffer, res.ptr) : value.asString();
}

// A missing file is an empty table; a file that is there but cannot be read as an
// array of dictionaries is bad content and is reported.
std::vector<Stats> readStatsFile(const std::string& name) {
    std::vector<Stats> out;
    auto& files = eng::FileUtils::getInstance();
    if (!files.isFileExist(name)) return out;
    std::string error;
    auto root = files.readPlist(name, &error);
    if (!root) throw DataError(error.empty() ? name + ": cannot be read" : error);
    if (root->getType() != eng::Value::Type::Vector)
        throw DataError(name + ": root is " + eng::Value::typeName(root->getType()) + ", expected an array");
    const eng::ValueVector& array = root->asVector();
    for (std::size_t i = 0; i < array.size(); ++i) {
        const DataReader reader(requireDictAt(array, i, name, ""), name, "[" + std::to_string(i) + "]");
        Stats stats;
        for (const auto& [key, value] : reader.getDict()) {
            // The records have no schema, but every number in them is read as an int by
            // some reader, which would clamp one beyond the int range without a word.
            // Text that is not a number stays as it is and reads as 0.
            if (reader.holdsNumber(key)) reader.requireInt(key);
            stats.addValue(key, recordText(value));
        }
        // A fighter set up with no hit points is dead before the fight starts, or with
        // fewer than none cannot die at all. A record without the key, or with text that
        // is not a number, still reads 0.
        if (reader.holdsNumber("HP")) reader.requireInt("HP", kPositive);
        out.push_back(std::move(stats));
    }
    return out;
}

} // namespace

StatsManager& StatsManager::getInstance() {
    static StatsManager instance;
    return instance;
}

const char* StatsManager::getPlayerFileName(PlayerType type) {
    for (const auto& f : kPlayerFiles)
        if (f.type == type) return f.name;
    return "";
}

void StatsManager::load(bool force) {
    if (!force && loaded_) return;
    decltype(players_) players;
    decltype(monsters_) monsters;
    for (const auto& f : kPlayerFiles) {
        auto& list = players[f.type];
        for (Stats& s : readStatsFile(f.name)) {
            // The walking speed is the same at every level, whatever the file says.
            s.addValue("MoveSpeed", std::to_string(kPlayerMoveSpeed));
            list.push_back(std::move(s));
        }
    }
    std::vector<Stats> monsterList = readStatsFile(kMonsterFile);
    for (std::size_t n = 0; n < monsterList.size(); ++n)
        monsters[static_cast<EnemyStatsType>(n)] = std::move(monsterList[n]);
    players_ = std::move(players);
    monsters_ = std::move(monsters);
    loaded_ = true;
}

const Stats& StatsManager::getPlayerStatsByLevel(int level) const {
    return getPlayerStats(SaveManager::getInstance().getPlayerType(), level);
}

const Stats& StatsManager::getPlayerStats(PlayerType type, int level) const {
    auto it = players_.find(type);
    if (it == players_.end() || level < 1 || level > static_cast<int>(it->second.size()))
        throw std::out_of_range("player stats: no level " + std::to_string(level) + " for fighter " +
                                std::to_string(static_cast<int>(type)));
    return it->second[static_cast<std::size_t>(level - 1)];
}

int StatsManager::getPlayerLevelCount(PlayerType type) const {
    auto it = players_.find(type);
    return it == players_.end() ? 0 : static_cast<int>(it->second.size());
}

const Stats& StatsManager::getEnemyStats(EnemyStatsType type) const {
    auto it = monsters_.find(type);
    if (it == monsters_.end())
        throw std::out_of_range(std::string(kMonsterFile) + ": no entry " + std::to_string(static_cast<int>(type)));
    return it->second;
}
