// FightHandOvers: the screens the fight hands over to and the popups it opens: the
// victory and defeat screens, the revive offer, the first fight's help, the pause
// screen and the rating prompt. Each is set where that screen lives; until it is, the
// slot is empty and the fight simply stays on its end state (or goes on, for help and
// pause). Process-wide; main thread only.
#pragma once

#include <functional>

struct FightHandOvers {
    std::function<void()> showVictory;  // push the victory screen over the fight
    std::function<void()> showDefeat;   // push the defeat screen
    std::function<void()> showRevive;   // push the revive offer (it calls FightScreen::savePlayer)
    std::function<void()> showHelp;     // push the help screen (the very first fight)
    std::function<void()> showPause;    // push the pause screen
    std::function<void()> askForRating; // after a result: may push the rating prompt

    static FightHandOvers& get();
    // Calls fn when it is set.
    static void call(const std::function<void()>& fn) {
        if (fn) fn();
    }
};
