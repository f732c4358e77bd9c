// UIScene: the layout of one screen: its name, an optional sprite sheet that its
// widgets are made from, and its elements in the order they are added.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/ui_element.h"

struct UIScene {
    std::string name;
    std::string plistName;  // sheet base name; ".plist" is appended when loading; may be empty
    std::vector<std::unique_ptr<UIElement>> elements;
};
