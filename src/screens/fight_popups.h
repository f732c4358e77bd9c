// FightPopups: connects the fight screen's hand-overs that this part of the game
// serves: its pause screen ("pause" button and back key), the help screen of the very
// first fight, the rating prompt after a result, and the rewarded videos of its
// emergency kit (through AppUtils). Called once at launch.
#pragma once

namespace FightPopups {

// True when the fight screen is part of the build and its slots were set.
bool connect();

} // namespace FightPopups
