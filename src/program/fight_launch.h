// Starting a fight without the menus, for --fight and --replay: the progress of the
// fighter is loaded, the fight's skeletons and sounds are read in (as the loading
// screen would), and the fight becomes the only screen. Main thread only, after launch.
#pragma once

#include <string>

#include "fight/fight_script.h"

// The fight of zone, level. False, with error naming what is missing ("there is no
// level 9 in zone 0 'beach01' (levels 0 to 4)"), when the data has no such level.
bool launchFight(int zone, int level, std::string* error);

// Puts a record's starting state into the save store (meant for a scratch store): the
// progress fields, the first-fight and defeat counters and the carried rage. False,
// with error naming the field, when a field's text is not what it must be.
bool applyFightStart(const FightStart& start, std::string* error);

// Reads in every skeleton and sound effect a fight uses and waits until they are in.
void loadFightAssets();
