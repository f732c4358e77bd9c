// Utils: stateless helpers shared by the data loaders, the fighters and the fight, and
// the screen-building helpers of the menus (defined with the screens, in
// src/screens/screen_helpers.cpp).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/value.h"
#include "engine/scene/geometry.h"
#include "engine/scene/ref.h"

namespace eng {
struct Rect;
class Node;
class SpriteFrame;
class Widget;
} // namespace eng
class BaseButton;

class Utils {
public:
    // Typed reads from a dictionary: the value under key converted loosely, or def when absent.
    static bool getBool(const eng::ValueMap& dict, const std::string& key, bool def);
    static int getInt(const eng::ValueMap& dict, const std::string& key, int def);
    static float getFloat(const eng::ValueMap& dict, const std::string& key, float def);
    static std::string getString(const eng::ValueMap& dict, const std::string& key, const std::string& def);

    // Pieces of text between delimiters, in order. An empty piece between two delimiters
    // is kept; an empty text gives none; a trailing delimiter gives no trailing piece.
    static std::vector<std::string> parseString(const std::string& text, char delimiter);

    // A chance of a in b from the shared generator: false (without drawing) when
    // a <= 0 or b < a; otherwise draws r in [1, b] and returns r <= a.
    static bool isPercentRate(int a, int b);

    // format filled with one integer drawn uniformly from [low, high], e.g. "blood_%02d".
    static std::string getRandomString(const std::string& format, int low, int high);

    // Multiplies the rectangle's origin and size by factor, in place.
    static void scaleRect(eng::Rect& rect, float factor);

    // --- screen helpers; main thread only ---

    // The flying ship of the maps: flies in over 20 s and offers gold (by the furthest
    // zone reached) for a rewarded video. Null while the last rewarded flight
    // ("KEY_BALLOON_SHOW", seconds) is less than an hour ago. The caller adds it.
    static eng::RefPtr<eng::Node> makeFlyingShip();
    // The guiding arrow "ic-arrow.png" (top-left anchor) at position, turned by rotation
    // degrees, moving by bob and back every second, forever.
    static eng::RefPtr<eng::Node> makeArrowIcon(eng::Vec2 position, eng::Vec2 bob, float rotation);
    // The pulsing shop button "ic-shop.png" (top-left anchor, click sound "u2"); a tap
    // runs action (may be empty).
    static eng::RefPtr<BaseButton> makeShopButton(eng::Vec2 position, std::function<void()> action);
    // The cached sprite frames format(1) .. format(count) ("%03d" gives "001" ...), in
    // order; frames the cache lacks are left out.
    static std::vector<std::shared_ptr<eng::SpriteFrame>> getAnimation(const std::string& format, int count);
    // Makes a pair of buttons the switch of music (music true: "KEY_MUSIC_ON") or sound
    // effects ("KEY_SOUND_ON"): shows the stored state, stores the tapped one and, for
    // music, starts the last music or stops the playing one.
    static void toggleSFX(eng::Widget* onButton, eng::Widget* offButton, bool music);
    // Tints the chosen button green and the other grey.
    static void checkSFXStatus(bool on, eng::Node* onButton, eng::Node* offButton);
};
