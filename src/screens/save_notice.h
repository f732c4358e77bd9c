// SaveNotice: tells the player, in the game's own dialog, when progress stops being saved
// and when it is saved again (SaveManager::takeNotice). The dialog goes up on the next
// frame, over whatever is on top once the stack has settled; while the main menu, a
// loading screen or a fight is on top it waits, and the next screen change shows it.
// Main thread only.
#pragma once

namespace SaveNotice {

// The screen stack's change hook: commits what could not be saved before, then tells the
// player what changed.
void onScreenChanged();
// After a commit whose result the caller checked: tells the player what changed.
void afterCommit();

} // namespace SaveNotice
