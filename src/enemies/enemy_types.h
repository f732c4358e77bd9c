// The small enumerations of the enemies: which attack an enemy performs, which of its
// sounds a state asks for, and how far away its target stands. The numbers of the
// first two are fixed (plans and sound tables are written in them); never renumber.
#pragma once

// The attack an enemy is performing (Enemy::getCurrentAttack).
enum class EnemyAttackType : int {
    None = 0,
    Near = 1,
    Medium = 2,
    Far = 3,
    Charge = 4,
    Counter = 5,
};

// The argument of Enemy::getSFX: one sound of a kind. 10 is never asked for.
enum class EnemySFXType : int {
    Attack = 0, // near attack, both variants
    AttackMedium = 1,
    AttackFar = 2,
    AttackCharge = 3,
    AttackCounter = 4,
    Attacked = 5,
    Fall = 6,
    Die01 = 7,
    Die02 = 8,
    Defend = 9,
    Appear = 11,
};

// Where the target stands, judged by the enemy's range rectangles (Enemy::getTargetDistance).
enum class TargetZone : int {
    Contact = 0,    // too close: inside the contact rectangle
    Near = 1,       // the near rectangle or its mirror behind the enemy
    Medium = 2,
    Far = 3,
    OutOfReach = 4,
};
