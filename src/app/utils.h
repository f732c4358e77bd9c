// Utils: stateless helpers shared by the data loaders, the fighters and the fight.
#pragma once

#include <string>
#include <vector>

#include "engine/core/value.h"
#include "engine/scene/geometry.h"
#include "engine/scene/ref.h"

namespace eng {
struct Rect;
class Node;
} // namespace eng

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

    // The guiding arrow "ic-arrow.png" (top-left anchor) at position, turned by rotation
    // degrees, moving by bob and back every second, forever.
    static eng::RefPtr<eng::Node> makeArrowIcon(eng::Vec2 position, eng::Vec2 bob, float rotation);
};
