// The drop rule, applied by the fight screen when an enemy is killed: what (if
// anything) it leaves on the ground. Draws from the shared random generator.
#pragma once

#include "fighters/collectible_object_type.h"

// presetType (the enemy's wave entry, > 0) always drops. Otherwise an item drops with
// itemChancePercent (the player's item chance) and its type is drawn: 35 % gold 1,
// 25 % gold 2, 10 % gold 3, 15 % food 1, 10 % food 2, 5 % food 3. None when nothing drops.
CollectibleObjectType rollItemDrop(int presetType, int itemChancePercent);
