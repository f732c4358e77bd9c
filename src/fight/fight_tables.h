// The fight's fixed tables: the wave gate of each zone and the kill words.
#pragma once

#include <string>
#include <vector>

// The most enemies (alive or dying) the field may hold for the next wave to come in.
// Zones 0 to 2 have 1; later zones, which the map does not offer but the victory
// screen's "next" can reach, use the same.
int getWaveGate(int zoneIndex);

// Rows of kill words: a streak of n kills (1 .. kKillWordRows) plays one of row n.
constexpr int kKillWordRows = 5;
// The animations of the kill-word skeleton for a streak, clamped to 1 .. kKillWordRows.
const std::vector<std::string>& getKillWords(int streak);
