// SaveNotice: tells the player, in the game's own dialog, when progress stops being saved
// and when it is saved again (SaveManager::takeNotice). Main thread only.
#pragma once

namespace SaveNotice {

// Installed as the screen stack's change hook: commits what could not be saved before,
// then tells the player what changed.
void onScreenChanged();
// After a commit whose result the caller has checked: tells the player what changed.
void afterCommit();
// The dialog goes up on the next frame, over whatever is on top once the stack has
// settled, and waits while the main menu, a loading screen or a fight is on top: those
// are never interrupted, and the next screen change shows it.

} // namespace SaveNotice
