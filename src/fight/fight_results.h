// FightResults: what the last finished fight hands over to the screens after it and to
// the next fight. The fight screen derives from it, so the values read as
// GameLayer::_currentGold and so on; the result screens read them here, which needs no
// part of the fight in the build. Main thread only.
#pragma once

struct FightResults {
    // Gold of the last finished fight (won: every kill's gold; lost: 30 % of it),
    // credited by the victory and defeat screens. >= 0.
    static inline int _currentGold = 0;
    // Experience of the last lost fight, credited by the defeat screen. >= 0.
    static inline int _currentExp = 0;
    // Rage, in percent 0..100, carried from a won fight into the next one; the next fight
    // screen adds it to its fighter and sets it back to 0.
    static inline int _currentRage = 0;
};
