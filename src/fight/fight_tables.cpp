#include "fight/fight_tables.h"

#include <algorithm>
#include <array>
#include <map>

namespace {

constexpr int kDefaultWaveGate = 1;
const std::map<int, int> kWaveGates = {{0, 1}, {1, 1}, {2, 1}};

const std::array<std::vector<std::string>, kKillWordRows> kKillWords = {{
    {"great", "splendid", "wonderful"},
    {"doublekill"},
    {"triplekill"},
    {"marvelous"},
    {"rampage"},
}};

} // namespace

int getWaveGate(int zoneIndex) {
    const auto it = kWaveGates.find(zoneIndex);
    return it == kWaveGates.end() ? kDefaultWaveGate : it->second;
}

const std::vector<std::string>& getKillWords(int streak) {
    const int row = std::clamp(streak, 1, kKillWordRows);
    return kKillWords[static_cast<std::size_t>(row - 1)];
}
