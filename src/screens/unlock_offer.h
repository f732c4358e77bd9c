// The power-ups a level unlocks that are still locked, and the row that shows them on
// the briefing and the defeat screen with the offer to unlock them at once by watching
// a rewarded video. Main thread only.
#pragma once

#include <vector>

class BaseLayer;
class Level;

namespace UnlockOffer {

constexpr const char* kItemName = "item";            // every picture of the row
constexpr const char* kSlotName = "item-slot";       // the row's frame, from the layout
constexpr const char* kOfferName = "unlockNowItem";  // the video button, from the layout
constexpr const char* kLabelName = "unlock-label";   // the row's caption, from the layout: goes with the slot

// The ids of the level's unlocks, ascending, whose power-up is still locked in the shop
// now. Ids the shop does not know are left out.
std::vector<int> getStillLocked(const Level& level);

// Shows the row of ids on screen along "item-slot", or hides the slot and the offer when
// there are none (with its caption). The offer, while it shows: with a video loaded its tap plays the video
// and, when watched to the end, unlocks every id (saved) and hides the row; it hides
// itself in every case. With no video it hides at once and a video is asked for.
void show(BaseLayer& screen, const std::vector<int>& ids);

// Hides the row, its caption and the offer (the ids were unlocked elsewhere meanwhile).
void hide(BaseLayer& screen);

} // namespace UnlockOffer
