// The fighter's attack table ("kunoichi.plist"): moves, damage and knock-downs of
// the 17 attacks, with blow counts taken from the Kunoichi figure so the table
// cannot drift from what the animations show.
#pragma once

#include <string>
#include <vector>

#include "animgen/content.h"

namespace animgen {

struct AttackSpec {
    const char* type;                     // PlayerAttackType enumerator, for the reader
    std::vector<const char*> animations;  // what the attack state plays (one drawn at random)
    double startMove, move, endMove;      // seconds, points per second, seconds
    int damage;                           // percent of atk, every blow
    bool finisherFalls;                   // the last blow knocks the target down
    int finisherDamage;                   // percent for the last blow; 0 = damage
    int timedBlows;                       // > 0: blows numbered by time, not by the box
};

// The 17 attacks in PlayerAttackType order (element i is type i + 1).
const std::vector<AttackSpec>& kunoichiAttacks();
// Points skill 1 carries her forward.
constexpr int kCounterDistance = 260;

// Writes the table to path, numHits of each attack = the most blows any of its
// animations deals in the figure. False with *error (naming the attack) when an
// animation is missing from the figure or the file cannot be written.
bool writeAttackTable(const Content& c, const std::string& path, std::string* error);

} // namespace animgen
