// balance: prints the per-level balance table of the shipped data (enemies by kind,
// their total HP and ATK, the player's expected level, the gold and experience paid).
// With --write it replaces the table in docs/balance.md, keeping the hand-written part
// above the marker line.
//
//   balance [--write] [--assets DIR] [--doc FILE]
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "data/catalog_loader.h"
#include "data/enemy_param.h"
#include "data/level_manager.h"
#include "data/shop_manager.h"
#include "data/stats_manager.h"
#include "engine/core/file_utils.h"

namespace {

constexpr const char* kUsage = "usage: balance [--write] [--assets DIR] [--doc FILE]";

constexpr const char* kMarker = "<!-- Generated below by `balance --write`; edit only above this line. -->";
constexpr int kMaxPlayerLevel = 15;
constexpr int kHpPerDef = 10; // hit points each point of defence adds in the fight

const char* kBossNames[] = {"", "Sahagin", "Harpy", "Lamia", "Fenrir"};

std::string makeTable() {
    const auto& stats = StatsManager::getInstance();
    std::ostringstream out;
    out << "| Level | Boss | Enemies (count by kind, u = upgraded) | Count | Total HP | Total ATK | "
           "Player level | Player HP / ATK | Gold (level + kills) | Exp | Unlocks | Gold so far |\n";
    out << "|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    int playerLevel = 1;
    int experience = 0;
    long goldSoFar = 0;
    const auto& zones = LevelManager::getInstance().getZones();
    for (std::size_t z = 0; z < zones.size(); ++z) {
        const auto& levels = zones[z].getLevels();
        for (std::size_t l = 0; l < levels.size(); ++l) {
            const Level& level = levels[l];
            std::map<std::string, int> byKind;
            long hp = 0;
            long atk = 0;
            long killGold = 0;
            for (const Wave& wave : level.waves)
                for (const EnemyParam& p : wave.getParams()) {
                    if (!isEnemyParamType(p.type)) continue;
                    const auto type = static_cast<EnemyParamType>(p.type);
                    const Stats& s = stats.getEnemyStats(getEnemyStatsType(type, p.isUpgrade));
                    ++byKind[std::string(getEnemyParamTypeName(p.type)) + (p.isUpgrade ? "u" : "")];
                    hp += s.getInt("HP", 0);
                    atk += s.getInt("ATK", 0);
                    killGold += s.getInt("Gold", 0);
                }
            std::string boss = "-";
            if (isBossLevel(level.bossType)) {
                const Stats& s = stats.getEnemyStats(getBossStatsType(level.bossType));
                boss = std::string(kBossNames[static_cast<int>(level.bossType)]) + " (" +
                       std::to_string(s.getInt("HP", 0)) + " HP)";
                hp += s.getInt("HP", 0);
                atk += s.getInt("ATK", 0);
                killGold += s.getInt("Gold", 0);
            }
            std::string kinds;
            for (const auto& [name, count] : byKind) kinds += (kinds.empty() ? "" : ", ") + name + " " + std::to_string(count);
            std::string unlocks;
            for (int id : level.unlockedItemIds) unlocks += (unlocks.empty() ? "" : ", ") + std::to_string(id);
            const Stats& player = stats.getPlayerStats(PlayerType::Kunoichi, playerLevel);
            const long gold = level.gold + killGold;
            goldSoFar += gold;
            out << "| " << zones[z].getName() << " " << l << " | " << boss << " | " << kinds << " | "
                << level.getEnemyTotal() << " | " << hp << " | " << atk << " | " << playerLevel << " | "
                << player.getInt("HP", 0) + kHpPerDef * player.getInt("DEF", 0) << " / " << player.getInt("ATK", 0)
                << " | " << level.gold << " + " << killGold << " | " << level.exp << " | "
                << (unlocks.empty() ? "-" : unlocks) << " | " << goldSoFar << " |\n";
            // A first win pays the level's experience and gains at most one player level.
            experience += level.exp;
            const int needed = player.getInt("EXP", 0);
            if (playerLevel < kMaxPlayerLevel && experience >= needed) {
                experience -= needed;
                ++playerLevel;
            }
        }
    }
    out << "\nPlayer level after the last level: " << playerLevel << " (experience " << experience << ").\n";
    long shopTotal = 0;
    auto& shop = ShopManager::getInstance();
    for (int id : shop.getPowerUpIds()) shopTotal += shop.getPowerUpById(id).price;
    out << "All " << shop.getPowerUpIds().size() << " power-ups together cost " << shopTotal
        << " gold; the first wins pay " << goldSoFar << " gold without drops.\n";
    return out.str();
}

std::string defaultIntro() {
    return "# Balance\n\n(Rationale goes here.)\n\n";
}

} // namespace

int main(int argc, char** argv) {
    bool write = false;
    std::string assets = std::string(KUNOICHI_SOURCE_DIR) + "/assets";
    std::string doc = std::string(KUNOICHI_SOURCE_DIR) + "/docs/balance.md";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") {
            std::cout << kUsage << "\n";
            return 0;
        }
        if (arg == "--write") write = true;
        else if (arg == "--assets" && i + 1 < argc) assets = argv[++i];
        else if (arg == "--doc" && i + 1 < argc) doc = argv[++i];
        else {
            std::cerr << kUsage << "\n";
            return 2;
        }
    }
    auto& files = eng::FileUtils::getInstance();
    files.setDefaultRoot(assets);
    files.addSearchPath("configs");
    const std::string error = loadDataCatalogs();
    if (!error.empty()) {
        std::cerr << "balance: " << error << "\n";
        return 1;
    }
    const std::string table = makeTable();
    if (!write) {
        std::cout << table;
        return 0;
    }
    std::string intro = defaultIntro();
    if (std::ifstream in(doc); in) {
        std::stringstream text;
        text << in.rdbuf();
        const std::string old = text.str();
        const auto at = old.find(kMarker);
        intro = at == std::string::npos ? old + "\n" : old.substr(0, at);
    }
    std::ofstream out(doc, std::ios::trunc);
    if (!out) {
        std::cerr << "balance: cannot write " << doc << "\n";
        return 1;
    }
    out << intro << kMarker << "\n\n" << table;
    std::cout << "balance: wrote " << doc << "\n";
    return 0;
}
