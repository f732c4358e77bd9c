// ScreenRegistry: makers of the screens that the screens here lead to but that live in
// other parts of the game (the fight, the shop, settings, the rating prompt),
// registered by scene name at launch. A screen nobody registered makes nothing, and the
// stack operations ignore nothing, so a button leading to it does nothing at all.
// Process-wide; main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/ref.h"

class BaseLayer;

class ScreenRegistry {
public:
    // The scene names the screens here ask for.
    static constexpr const char* kFight = "Game";
    static constexpr const char* kShop = "Shop";
    static constexpr const char* kSettings = "Settings";
    static constexpr const char* kRateDialog = "RateDialog";

    // Makes a new screen, or null when its set-up fails (or it agrees not to show).
    using Maker = std::function<eng::RefPtr<BaseLayer>()>;

    // Registers (or, with an empty maker, forgets) the maker of sceneName.
    static void setMaker(const std::string& sceneName, Maker maker);
    static bool hasMaker(const std::string& sceneName);
    // A new screen from the registered maker; null when none is registered.
    static eng::RefPtr<BaseLayer> make(const std::string& sceneName);
};
