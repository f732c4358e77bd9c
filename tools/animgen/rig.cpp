#include "animgen/rig.h"

#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace animgen {

const PartBook::Placement& PartBook::paint(const std::string& path, const Window& w, const Painter& painter) {
    if (auto it = placements_.find(path); it != placements_.end()) return it->second;
    Canvas canvas(w.x0, w.y0, w.x1, w.y1);
    painter(canvas);
    const artkit::PixelRect r = artkit::opaqueBounds(canvas.image());
    if (r.w == 0) throw std::runtime_error(name_ + ": part '" + path + "' paints nothing inside its window");
    Placement p;
    p.w = r.w;
    p.h = r.h;
    p.cx = canvas.minX() + r.x + r.w / 2.0;
    p.cy = canvas.maxY() - r.y - r.h / 2.0;
    packer_.add(path, artkit::crop(canvas.image(), r));
    return placements_[path] = p;
}

std::string PartBook::pageFile(int page) const {
    return name_ + (page == 0 ? std::string() : std::to_string(page + 1)) + ".png";
}

bool PartBook::write(const std::string& dir, int pageWidth, int maxPageHeight, std::string* error) {
    if (!packer_.pack(pageWidth, error, maxPageHeight)) {
        if (error) *error = name_ + ": " + *error;
        return false;
    }
    std::vector<std::string> pages;
    for (int p = 0; p < packer_.pageCount(); ++p) {
        pages.push_back(pageFile(p));
        if (!packer_.writePng(p, dir + "/" + pages.back())) {
            if (error) *error = dir + "/" + pages.back() + ": cannot write";
            return false;
        }
    }
    // Pages a larger earlier version had would linger beside the new ones.
    std::error_code ignored;
    for (int p = packer_.pageCount(); std::filesystem::remove(dir + "/" + pageFile(p), ignored); ++p) {
    }
    skelauthor::AtlasAuthor atlas;
    packer_.addTo(atlas, pages);
    return atlas.writeFile(dir + "/" + name_ + ".atlas", error);
}

void Rig::bone(const std::string& name, const std::string& parent, double x, double y, double worldDegrees,
               double length) {
    Vec local{x, y};
    double rotation = worldDegrees;
    if (!parent.empty()) {
        const BoneInfo& p = bones_.at(parent);
        local = artkit::rotated(Vec{x, y} - p.world, -p.rotation);
        rotation = worldDegrees - p.rotation;
    }
    // Rounded so the file does not carry floating-point dust from the rotation.
    auto tidy = [](double v) { return std::round(v * 1000.0) / 1000.0; };
    author_.bone(name, parent).at(tidy(local.x), tidy(local.y)).rotated(tidy(rotation)).withLength(length);
    bones_[name] = {{x, y}, worldDegrees};
}

skelauthor::SlotDef& Rig::slot(const std::string& name, const std::string& bone) {
    slotBones_[name] = bone;
    return author_.slot(name, bone);
}

Vec Rig::toBoneSpace(const std::string& bone, Vec worldOffset) const {
    return artkit::rotated(worldOffset, -bones_.at(bone).rotation);
}

void Rig::part(const std::string& slot, const std::string& key, const std::string& skin, const std::string& path,
               const Window& w, const Painter& painter) {
    const std::string& bone = slotBones_.at(slot);
    const PartBook::Placement& p = book_.paint(path, w, painter);
    const Vec at = toBoneSpace(bone, {p.cx, p.cy});
    auto tidy = [](double v) { return std::round(v * 100.0) / 100.0; };
    skelauthor::RegionOptions o;
    o.x = tidy(at.x);
    o.y = tidy(at.y);
    o.rotation = tidy(-bones_.at(bone).rotation);
    o.path = path;
    author_.region(slot, key, p.w, p.h, o, skin);
}

void Rig::worldBox(const std::string& slot, const std::string& key, double x0, double y0, double x1, double y1,
                   const std::string& skin) {
    const std::string& bone = slotBones_.at(slot);
    const Vec origin = bones_.at(bone).world;
    std::vector<std::pair<double, double>> pts;
    for (Vec c : {Vec{x0, y0}, Vec{x1, y0}, Vec{x1, y1}, Vec{x0, y1}}) {
        Vec b = toBoneSpace(bone, c - origin);
        pts.push_back({std::round(b.x * 100) / 100, std::round(b.y * 100) / 100});
    }
    author_.polygon(slot, key, pts, skin);
}

} // namespace animgen
