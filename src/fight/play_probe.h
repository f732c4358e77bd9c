// What a driver outside the game needs to play it with real input: the screen on top,
// where its tappable widgets are drawn (frame pixels, origin top-left), and in a fight
// where she stands against the nearest enemy. The desktop's --probe FILE rewrites it a
// few times a second; the browser build hands it to the page as kunoichi_probe().
// Read-only: it never changes what it describes, so a probed run plays the same.
#pragma once

#include <string>

// The running game as one line of JSON.
std::string describePlay();

// Rewrites path with describePlay() every few steps (atomically: a reader never sees
// half a file). False, with why, if the file cannot be written.
bool startPlayProbe(const std::string& path, std::string* error);
