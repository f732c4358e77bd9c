// UIManager: every screen's layout, read once from "scenes.plist" (found through the
// search paths), and the builder that turns a layout into widgets on a screen.
// Process-wide singleton; main thread only.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/ui_scene.h"

namespace eng {
class Node;
}

class UIManager {
public:
    static constexpr const char* kFileName = "scenes.plist";

    static UIManager& getInstance();

    // Reads the layouts. Runs once: after a successful load later calls return true at
    // once. A broken file (a missing "name", "elements", "type" or "pos", a "pos" that
    // is not two numbers, a "type" outside 0..3, a malformed colour) loads nothing and
    // returns false with error such as
    // "scenes.plist: scene 'Main': elements[3]: missing key 'pos'".
    bool load(std::string* error = nullptr);
    bool isLoaded() const { return loaded_; }

    // Adds the widgets of the first layout named name to parent, in element order, under
    // their element names, adapted to the director's visible height. Does nothing when
    // parent is null, nothing is loaded, or no layout has that name; the last says so on
    // stderr, once per name. The layout's sprite sheet, if any, is in the frame cache
    // only while its widgets are made.
    void loadScene(const std::string& name, eng::Node* parent) const;

    // The first layout of that name; null if none.
    const UIScene* getScene(const std::string& name) const;
    const std::vector<std::unique_ptr<UIScene>>& getScenes() const { return scenes_; }

    // Forgets every layout so load() reads the file again (tests).
    void unload();

private:
    UIManager() = default;
    std::vector<std::unique_ptr<UIScene>> scenes_;
    mutable std::set<std::string> reportedMissing_; // unknown names already reported
    bool loaded_ = false;
};
