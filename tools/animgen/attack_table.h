// The fighter's attack table ("kunoichi.plist"): moves, damage and knock-downs of
// the 17 attacks, with blow counts taken from the Kunoichi figure so the table
// cannot drift from what the animations show.
#pragma once

#include <string>
#include <vector>

#include "animgen/attack_specs.h"
#include "animgen/content.h"

namespace animgen {

// Writes the table to path, numHits of each attack = the most blows any of its
// animations deals in the figure. False with *error (naming the attack) when an
// animation is missing from the figure or the file cannot be written.
bool writeAttackTable(const Content& c, const std::string& path, std::string* error);

} // namespace animgen
