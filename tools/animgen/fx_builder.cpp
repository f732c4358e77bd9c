#include "animgen/fx_builder.h"

#include <stdexcept>

namespace animgen {

FxBuilder::FxBuilder(Figure& fig, const ImageSet& images, double artScale)
    : fig_(fig), images_(images), artScale_(artScale) {
    fig_.rig->bone("root", "", 0, 0, 0);
}

void FxBuilder::makeSlot(const std::string& slot) {
    if (slots_.count(slot)) return;
    fig_.rig->bone(slot, "root", 0, 0, 0);
    fig_.rig->slot(slot, slot);
    slots_.insert(slot);
}

void FxBuilder::define(const std::string& slot, const std::string& key, const std::string& skin,
                       const std::string& image) {
    makeSlot(slot);
    auto it = images_.find(image);
    if (it == images_.end()) throw std::runtime_error(fig_.name + ": no image '" + image + "'");
    const auto& [w, painter] = it->second;
    const double k = artScale_;
    const Painter p = painter;
    fig_.rig->part(slot, key, skin, image, {w.x0 * k, w.y0 * k, w.x1 * k, w.y1 * k}, [p, k](Canvas& c) {
        c.setZoom(k);
        p(c);
    });
    defined_.insert({slot, key});
}

void FxBuilder::add(const std::string& name, const std::vector<FxPart>& parts) {
    auto& a = fig_.rig->author().animation(name);
    const double grow = 1 / artScale_;
    for (const FxPart& part : parts) {
        makeSlot(part.slot);
        if (!defined_.count({part.slot, part.key})) define(part.slot, part.key, "default", part.key);
        if (part.keys.empty()) throw std::runtime_error(fig_.name + ":" + name + ": part without keys");
        for (const FxKey& k : part.keys) {
            a.translate(part.slot, k.t, k.at.x, k.at.y);
            a.scale(part.slot, k.t, k.sx * grow, k.sy * grow);
            a.rotate(part.slot, k.t, k.turn);
            a.alpha(part.slot, k.t, k.alpha);
        }
        a.show(part.slot, part.key, part.from, part.to);
    }
}

void FxBuilder::box(const std::string& slot, double x0, double y0, double x1, double y1, bool shownInSetup) {
    skelauthor::SlotDef& s = fig_.rig->slot(slot, "root");
    if (shownInSetup) s.shows(slot);
    fig_.rig->worldBox(slot, slot, x0, y0, x1, y1);
}

} // namespace animgen
