// Effects, items and banners built from free-moving parts: each part is a slot on
// its own bone under "root", keyed in position, scale, turn and opacity, and shown
// only between its from and to times. Parts may be painted at a reduced art scale
// (pixels per point) so wide banners fit the atlas page; their keys scale them back.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "animgen/content.h"

namespace animgen {

// Painters by image name, with their windows in points.
using ImageSet = std::map<std::string, std::pair<Window, Painter>>;

struct FxKey {
    double t = 0;           // seconds
    Vec at{};               // points from the node
    double sx = 1, sy = 1;  // size factors (1 = painted size in points)
    double turn = 0;        // degrees, counter-clockwise
    double alpha = 1;       // 0..1
};

struct FxPart {
    std::string slot;        // part slot; made on first use, drawn in order of first use
    std::string key;         // attachment shown: an image name, or a key given by define()
    double from = 0, to = 1; // shown in [from, to) seconds
    std::vector<FxKey> keys; // at least one; the first and last hold before and after
};

class FxBuilder {
public:
    // artScale: image pixels per point for every part of this figure (0 < artScale <= 1).
    FxBuilder(Figure& fig, const ImageSet& images, double artScale = 1);
    Rig& rig() { return *fig_.rig; }
    // Attachment key of slot in skin drawn from image (for parts that change with the skin).
    void define(const std::string& slot, const std::string& key, const std::string& skin, const std::string& image);
    // Keys the parts into animation `name`.
    void add(const std::string& name, const std::vector<FxPart>& parts);
    // A bounding-box slot on root with one rectangle (points, relative to the node).
    void box(const std::string& slot, double x0, double y0, double x1, double y1, bool shownInSetup);
    // Makes the slot now, so it draws under the slots made after it (define() makes
    // its slot at once, before the parts of the animations).
    void makeSlot(const std::string& slot);

private:
    Figure& fig_;
    const ImageSet& images_;
    double artScale_;
    std::set<std::string> slots_;
    std::set<std::pair<std::string, std::string>> defined_;
};

} // namespace animgen
