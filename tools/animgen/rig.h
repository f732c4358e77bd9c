// Building blocks shared by every generated figure: a part book that paints and
// packs one atlas, and a rig that places bones by their setup-pose world position
// so parts can be drawn upright, in the coordinates a viewer sees.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "artkit/canvas.h"
#include "artkit/packer.h"
#include "skelauthor/skel_author.h"

namespace animgen {

using artkit::Canvas;
using artkit::Color;
using artkit::Vec;

// Draws a part into a canvas whose coordinates are setup-pose world axes centred
// on the part's bone (y up, one unit = one point at authoring size).
using Painter = std::function<void(Canvas&)>;

// Window of a painter, relative to the bone; generous is fine (the part is trimmed).
struct Window {
    double x0, y0, x1, y1;
};

// One atlas: the part images painted for it and where they sit after trimming.
class PartBook {
public:
    PartBook(std::string atlasName, std::string set) : name_(std::move(atlasName)), set_(std::move(set)) {}
    const std::string& name() const { return name_; }
    const std::string& set() const { return set_; } // "menu" or "game"

    struct Placement {
        double cx = 0, cy = 0; // trimmed image centre relative to the bone, setup world axes
        int w = 0, h = 0;
    };
    // Paints path once (later calls with the same path reuse the first painting).
    // Throws std::runtime_error if the painter leaves the window fully transparent.
    const Placement& paint(const std::string& path, const Window& w, const Painter& painter);

    // Packs on pages pageWidth wide and at most maxPageHeight tall, then writes the page
    // pictures (<dir>/<name>.png, <name>2.png, ...) and <dir>/<name>.atlas. False with
    // *error on failure.
    bool write(const std::string& dir, int pageWidth, int maxPageHeight, std::string* error);
    std::string pageFile(int page) const; // picture file of page (0 = the first)
    const artkit::AtlasPacker& packer() const { return packer_; }

private:
    std::string name_, set_;
    artkit::AtlasPacker packer_;
    std::map<std::string, Placement> placements_;
};

class Rig {
public:
    explicit Rig(PartBook& book) : book_(book) {}
    skelauthor::SkeletonAuthor& author() { return author_; }
    PartBook& book() { return book_; }

    // Bone whose origin sits at world (x, y) with world rotation worldDegrees in the
    // setup pose (the rig has no setup scale or shear).
    void bone(const std::string& name, const std::string& parent, double x, double y, double worldDegrees,
              double length = 0);
    Vec worldOf(const std::string& bone) const { return bones_.at(bone).world; }
    double worldRotationOf(const std::string& bone) const { return bones_.at(bone).rotation; }

    skelauthor::SlotDef& slot(const std::string& name, const std::string& bone);
    // Region attachment `key` of slot in skin, its image `path` painted upright.
    void part(const std::string& slot, const std::string& key, const std::string& skin, const std::string& path,
              const Window& w, const Painter& painter);
    // Rectangular bounding box given in setup world coordinates, stored in the slot bone's space.
    void worldBox(const std::string& slot, const std::string& key, double x0, double y0, double x1, double y1,
                  const std::string& skin = "default");

private:
    struct BoneInfo {
        Vec world;
        double rotation = 0;
    };
    Vec toBoneSpace(const std::string& bone, Vec worldOffset) const;

    PartBook& book_;
    skelauthor::SkeletonAuthor author_;
    std::map<std::string, BoneInfo> bones_;
    std::map<std::string, std::string> slotBones_;
};

} // namespace animgen
