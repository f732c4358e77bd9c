// ResultProgress: paying rewards into the saved progress of the current fighter, as the
// victory and defeat screens and the flying ship do. Every change is saved at once.
// Main thread only.
#pragma once

namespace ResultProgress {

constexpr int kMaxPlayerLevel = 15;

// Saved gold += amount, held inside the int range (addClamped); returns the new gold.
int addGold(int amount);

// Adds earned experience to the saved experience and gains at most one player level:
// below kMaxPlayerLevel, once the sum reaches the "EXP" of the current level's stats,
// the level goes up by one and that "EXP" is taken off. Returns true when a level was
// gained. A saved level the stats do not know gains nothing (the experience is kept).
bool addExperience(int earned);

} // namespace ResultProgress
