// AreaAssets: what each area of the game (the menus, a fight) holds in memory beyond
// what the loading screen's phases read in, in one place: the fight's skeletons get
// their atlas pages decoded before the fight starts, so that no fight frame decodes a
// picture or reads a file, and each area lets go of what only the other one shows.
// Used by the loading screen and by a fight started from the command line. Main thread.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "data/skeleton_type.h"

namespace AreaAssets {

// The layouts of the screens that show during a fight: the fight's own and the popups
// over it. Their pictures stay when a fight loads.
extern const std::vector<std::string> kFightLayouts;

// The skeleton types the current fight (LevelManager's current zone and level, the
// current fighter) shows; empty when there is no current level.
std::vector<SkeletonType> getFightSkeletons();

// The pictures of gameImages a fight of the current zone shows: all but the scenery
// sheets of the other zones (a zone's sheet is named after the zone).
std::vector<std::string> getFightPictures(const std::vector<std::string>& gameImages);

// Before a fight's pictures load: drops from the texture cache every picture of
// menuImages that nothing holds and that no layout of kFightLayouts names.
void releaseMenuOnlyPictures(const std::vector<std::string>& menuImages);

// Once a fight's skeleton data is in: drops the data of the menu skeletons (menuAnims:
// skeleton file names) the fight does not show, decodes the atlas pages of those it
// does and lets go of every other page. onDone runs on the main thread when the pages
// are in (maybe at once).
void loadFightPages(const std::set<std::string>& menuAnims, std::function<void()> onDone);

// What the loading screen reads in for the current fight, done at once on the calling
// thread (the pictures of images/game it needs, the skeleton data of the fight's types
// and of the game folder's, then loadFightPages): for a fight started without a loading
// screen (the result screens' "next" and "retry", the command line), so that the wait
// falls in the frame of the tap and never in the fight's.
void prepareFight();

// When the menus load: lets go of the pages of every skeleton but the menus' own
// (menuAnims: skeleton file names).
void releaseFightPages(const std::set<std::string>& menuAnims);

} // namespace AreaAssets
