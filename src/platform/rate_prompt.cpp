#include "platform/rate_prompt.h"

#include <limits>

#include "engine/core/kv_store.h"

namespace {

eng::KeyValueStore& store() {
    return eng::KeyValueStore::getInstance();
}

} // namespace

void RatePrompt::setPlace(bool fromGame) {
    store().setString(kKeyPlace, fromGame ? kKeyGame : kKeyMain);
}

std::string RatePrompt::getPlaceKey() {
    // The place is stored text that names the key to write: anything but the two
    // counters (a damaged or edited store) could point at the progress itself.
    const std::string place = store().getString(kKeyPlace, "");
    return place == kKeyGame || place == kKeyMain ? place : std::string();
}

bool RatePrompt::takeTurn() {
    const std::string key = getPlaceKey();
    if (key.empty()) return false;
    const int count = store().getInt(key, kDefaultCount);
    if (count == kRated) return false;
    // A count the game never reaches (an edited store) must not overflow.
    const int next = count < std::numeric_limits<int>::max() ? count + 1 : count;
    store().setInt(key, next);
    return next >= 0;
}

void RatePrompt::setCount(int count) {
    const std::string key = getPlaceKey();
    if (!key.empty()) store().setInt(key, count);
}

int RatePrompt::getCount() {
    const std::string key = getPlaceKey();
    return key.empty() ? kDefaultCount : store().getInt(key, kDefaultCount);
}
