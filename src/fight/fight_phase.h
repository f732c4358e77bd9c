// FightPhase: where a fight is, one value in place of the flags that used to say it
// (running, intro playing, game over). The fight model holds it; the screen reads it.
//
//   Intro ------------> BossEntrance ---> Running      (a full boss: she walks in, then
//     (walk of 2 s)      (boss appears)                  the boss makes its entrance)
//   Running ---> Over                                   (victory; the banner follows)
//   Running ---> DefeatPending ---> Over                (her hp ran out; slow motion, banner)
//   DefeatPending ---> ReviveOffered ---> Running       (the revive screen, offer taken)
//                      ReviveOffered ---> Over          (offer left: the banner plays)
#pragma once

enum class FightPhase {
    Intro,         // she walks in from the left edge; the fighters stand still
    BossEntrance,  // the fighters fight while the boss still makes its entrance
    Running,       // the fight proper
    DefeatPending, // her hp ran out: slow motion, then the revive offer or the banner
    ReviveOffered, // the revive screen was asked for; the banner waits under it
    Over,          // won, or lost for good; waiting for the result screens
};

// "intro", "boss-entrance", "running", "defeat-pending", "revive-offered", "over".
const char* getFightPhaseName(FightPhase phase);
// The fighters advance and fight (every phase but the walk-in).
inline bool fightersAdvance(FightPhase p) { return p != FightPhase::Intro; }
// Won or lost: no new waves, no second end, the kit does nothing.
inline bool isFightOver(FightPhase p) {
    return p == FightPhase::DefeatPending || p == FightPhase::ReviveOffered || p == FightPhase::Over;
}
