// RatePrompt: when the rating prompt may show. Each place that asks for it (after a
// fight, from the main menu) has a counter in the store; "KEY_RATE_COUNT_PLACE" names
// the counter of the place that asked last. Shared by AppUtils::rate and the prompt's
// screen (RateDialogLayer). Main thread only.
//
// The rule: a counter (default -2) of kRated never shows again; otherwise each request
// adds 1 and the prompt shows once the result is 0 or more. The prompt's buttons set
// the counter back: "later" to kAfterLater, "no" to kAfterDislike, "rate" to kRated.
// So a place asks on its second request, on the third after "later", on the seventh
// after "no", and never after "rate".
#pragma once

#include <string>

namespace RatePrompt {

constexpr const char* kKeyPlace = "KEY_RATE_COUNT_PLACE";
constexpr const char* kKeyGame = "KEY_RATE_COUNT_GAME"; // requests made after a fight
constexpr const char* kKeyMain = "KEY_RATE_COUNT_MAIN"; // requests made from the main menu
constexpr int kDefaultCount = -2;
constexpr int kRated = 1;
constexpr int kAfterLater = -3;
constexpr int kAfterDislike = -7;

// Records which place asks next: kKeyGame when fromGame, else kKeyMain.
void setPlace(bool fromGame);
// The counter key "KEY_RATE_COUNT_PLACE" names, or "" when it names neither of the two
// (nothing set, or a value the game never writes: no other key is ever touched).
std::string getPlaceKey();
// One request from the current place, by the rule above: true when the prompt is due.
// Stores the new count unless the place is unknown or has rated.
bool takeTurn();
// Sets the current place's counter (a prompt button); nothing for an unknown place.
void setCount(int count);
// The current place's counter (kDefaultCount when unset or the place is unknown).
int getCount();

} // namespace RatePrompt
