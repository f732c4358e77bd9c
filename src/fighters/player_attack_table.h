// The player's attack table: for each attack type its forward slide and the damage of
// each blow, read from the fighter's attack file ("kunoichi.plist").
//
// File layout: a dictionary whose "attacks" array holds the attacks of types 1, 2, ...
// in order. Keys of an element: "damage" (int percent of atk, required), "makeFall"
// (bool, false), "numHits" (int, 1: blows 1..numHits get damage and makeFall),
// "startMove" (real s, 0), "move" (real points/s, 0), "endMove" (real s, 10), "hits"
// (optional array of {"id" required, "damage", "makeFall"}: per-blow overrides, also
// beyond numHits).
#pragma once

#include <string>
#include <unordered_map>

#include "data/enum_class_hash.h"
#include "engine/core/value.h"
#include "fighters/player_attack_type.h"

// One blow of an attack.
struct PlayerAttackHit {
    int damage = 0;        // percent of the player's atk
    bool makeFall = false; // the blow knocks the target down
};

// One attack of the table.
struct PlayerAttackEntry {
    float startMove = 0.0f; // s into the attack when the forward slide starts
    float move = 0.0f;      // points/s of the slide
    float endMove = 10.0f;  // s when it ends (inclusive)
    std::unordered_map<int, PlayerAttackHit> hits; // by hit index, from 1
};

using PlayerAttackTable = std::unordered_map<PlayerAttackType, PlayerAttackEntry, EnumClassHash>;

// Fills table from the file's dictionary (entries of the same type are updated; elements
// past the 17th are not read). Throws DataError naming file, element and key for a
// missing "attacks" or "damage", fewer than 17 attacks, a hit without "id", or a value
// of the wrong kind.
void readPlayerAttackTable(const eng::ValueMap& file, const std::string& fileName, PlayerAttackTable& table);
