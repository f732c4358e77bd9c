// Builders for layout elements: each returns the element dictionary that
// "scenes.plist" holds, with the keys the game's layout reader knows. Positions
// are design points from the top-left of the 1280 x 720 canvas.
#pragma once

#include <string>

#include "engine/core/value.h"

namespace uigen {

struct Place {
    float x = 0, y = 0;        // from the left and top edges
    bool middle = false;       // anchor at the centre instead of the top-left corner
    int z = 0;
    float scale = 1.f;
    bool addPos = false;       // keep the distance to the top edge on taller screens
    bool halfAddPos = false;   // keep the distance to the vertical centre
    bool scaleSize = false;    // stretch vertically with the screen height
    bool scalePos = false;     // scale the vertical position with the screen height
};

struct Caption {
    std::string text;
    float size = 36.f;
    std::string color = "FFFFFF";   // RRGGBB
    std::string outline = "";       // RRGGBB, empty for none
    std::string font = "";          // empty: the layouts' default font
};

eng::ValueMap image(const std::string& name, const std::string& fileName, const Place& at);
eng::ValueMap button(const std::string& name, const std::string& fileName, const Place& at,
                     const Caption& caption = {}, const std::string& sound = "u1", const std::string& iconName = "");
// color and outline as RRGGBBAA; outline empty for none.
eng::ValueMap text(const std::string& name, const std::string& text, const Place& at, int fontSize,
                   const std::string& color = "FFFFFFFF", const std::string& outline = "");

eng::ValueMap scene(const std::string& name, const std::string& plistName, eng::ValueVector elements);

} // namespace uigen
