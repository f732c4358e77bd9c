// The fighter's 17 attacks as designed: which animations each plays, its forward
// slide, damage and knock-down. Header-only so tests read the same table.
#pragma once

#include <vector>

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
inline const std::vector<AttackSpec>& kunoichiAttacks() {
    // Combo steps push a little forward so a chain keeps its target in reach; charge
    // forms and skills hit harder, and every chain's last step knocks down.
    static const std::vector<AttackSpec> table = {
        {"Attack01", {"right_attack", "right_attack02"}, 0.05, 160, 0.2, 100, false, 0, 0},
        {"Attack02", {"left_attack", "left_attack02"}, 0.05, 160, 0.2, 90, false, 0, 0},
        {"Attack03", {"attack03"}, 0.08, 180, 0.25, 110, false, 0, 0},
        {"Attack04", {"attack04"}, 0.06, 140, 0.3, 70, false, 0, 0},
        {"Attack05", {"attack05"}, 0.1, 220, 0.35, 160, true, 0, 0},
        {"AttackCharge01", {"charge_attack01"}, 0.1, 200, 0.4, 90, false, 0, 0},
        {"AttackCharge02", {"charge_attack02"}, 0.1, 180, 0.45, 70, false, 0, 0},
        {"AttackCharge03", {"charge_attack03"}, 0.12, 260, 0.35, 190, false, 0, 0},
        {"AttackCharge04", {"charge_attack04"}, 0.1, 150, 0.6, 60, false, 0, 0},
        {"AttackCharge05", {"charge_attack05"}, 0.15, 240, 0.5, 120, true, 180, 0},
        {"AttackJump01", {"jump_attack01"}, 0, 120, 0.3, 110, false, 0, 0},
        {"AttackJump02", {"jump_attack02"}, 0, 120, 0.35, 80, true, 120, 0},
        {"AttackSpecial", {"special_attack01"}, 0, 0, 10, 60, true, 300, 0},
        {"AttackSkill01", {"counter_attack"}, 0, 0, 10, 200, true, 0, 0},
        {"AttackSkill02", {"charge_attack04"}, 0.1, 200, 0.6, 90, true, 130, 0},
        {"AttackSkill03", {"skill03"}, 0.1, 160, 0.7, 110, true, 160, 0},
        {"AttackSkill04", {"skill04"}, 0, 0, 10, 45, true, 120, 7},
    };
    return table;
}

// Points skill 1 carries her forward.
constexpr int kCounterDistance = 260;

} // namespace animgen
