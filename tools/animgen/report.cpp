// Reads the generated files back through the runtime: the content table is
// measured from what the game will load, and the contact sheet shows it posed.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "animgen/content.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/atlas.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_json.h"

namespace animgen {
namespace {

constexpr float kSampleStep = 1.0f / 240.0f; // finer than any frame the game draws

bool readText(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

struct Loaded {
    std::shared_ptr<eng::Atlas> atlas;
    std::shared_ptr<const eng::SkeletonData> data;
};

bool load(const Figure& f, const std::string& animsDir, float scale, Loaded& out, std::string* error) {
    const std::string dir = animsDir + "/" + f.set + "/";
    std::string atlasText, json;
    const std::string atlasFile = dir + f.rig->book().name() + ".atlas", skelFile = dir + f.name + ".skel";
    if (!readText(atlasFile, atlasText) || !readText(skelFile, json)) {
        if (error) *error = "cannot read " + skelFile + " or " + atlasFile;
        return false;
    }
    out.atlas = eng::loadAtlas(atlasText, atlasFile, error);
    if (!out.atlas) return false;
    out.data = eng::loadSkeletonData(json, skelFile, out.atlas.get(), scale, error);
    return out.data != nullptr;
}

void poseAt(eng::SkeletonInstance& s, const eng::Animation& a, float t) {
    s.setToSetupPose();
    eng::applyAnimation(a, t, s);
    s.updateWorldTransform();
}

float boxWidth(const eng::SkeletonInstance& s, const eng::Slot* slot) {
    std::vector<float> v;
    if (!slot || !s.getBoundingBoxWorldVertices(*slot, v) || v.empty()) return 0;
    float lo = v[0], hi = v[0];
    for (size_t i = 0; i < v.size(); i += 2) { lo = std::min(lo, v[i]); hi = std::max(hi, v[i]); }
    return hi - lo;
}

struct BoxWindow {
    float from, to;
};

// Appearances of a box wider than zero whole points, as the game's hit counter sees them.
std::vector<BoxWindow> attackWindows(eng::SkeletonInstance& s, const eng::Animation& a) {
    std::vector<BoxWindow> out;
    const eng::Slot* slot = s.findSlot("attack_box");
    if (!slot) return out;
    bool shown = false;
    const int steps = int(std::ceil(a.duration / kSampleStep));
    for (int i = 0; i <= steps; ++i) {
        const float t = std::min(a.duration, i * kSampleStep);
        poseAt(s, a, t);
        const bool now = int(boxWidth(s, s.findSlot("attack_box"))) > 0;
        if (now && !shown) out.push_back({t, t});
        if (now) out.back().to = t;
        shown = now;
    }
    return out;
}

std::string fixed(double v, int digits) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

} // namespace

bool writeContentDoc(const Content& c, const std::string& animsDir, const std::string& docPath, std::string* error) {
    std::ostringstream md;
    md << "# Generated animation content\n\n"
       << "Written by `animgen --doc` from the files it generates (`build/*/animgen` regenerates them:\n"
       << "`animgen --out assets/anims --doc docs/content.md`). Do not edit by hand.\n\n"
       << "Durations and attack-box appearances are measured by loading each skeleton with the runtime\n"
       << "at scale 0.56 and posing it every 1/240 s. An appearance is a run of frames whose attack box is\n"
       << "at least one whole point wide; each one is a blow the hit counter numbers.\n\n";
    md << "## Skeleton catalog (`skel-param.plist`, `skel-atlas.plist`)\n\n| Type | Skeleton | Atlas | Skins | Folder |\n"
          "|---|---|---|---|---|\n";
    const auto catalog = skeletonCatalog();
    for (size_t i = 0; i < catalog.size(); ++i) {
        const auto& e = catalog[i];
        std::string skins;
        for (const auto& s : e.skins) skins += (skins.empty() ? "" : ", ") + s;
        const Figure* f = c.findFigure(e.name);
        md << "| " << i << " | " << e.name << " | " << e.atlas << " | " << (skins.empty() ? "-" : skins) << " | "
           << (i == 0 ? "placeholder, never created" : f ? "anims/" + f->set : "not generated yet") << " |\n";
    }
    for (const Figure& f : c.figures()) {
        Loaded l;
        if (!load(f, animsDir, 0.56f, l, error)) return false;
        eng::SkeletonInstance inst(l.data);
        md << "\n## " << f.name << " (anims/" << f.set << "/" << f.name << ".skel)\n\n";
        std::string skins;
        for (const auto& s : l.data->skins) skins += (skins.empty() ? "" : ", ") + s->name;
        md << "Skins: " << skins << ".\n\n";
        for (const std::string& note : f.notes) md << "- " << note << "\n";
        if (!f.notes.empty()) md << "\n";
        const bool fighter = l.data->findSlot("attack_box") >= 0;
        md << (fighter ? "| Animation | Duration (s) | Blows | Attack box shown (s) |\n|---|---|---|---|\n"
                       : "| Animation | Duration (s) |\n|---|---|\n");
        for (const eng::Animation& a : l.data->animations) {
            md << "| " << a.name << " | " << fixed(a.duration, 3);
            if (fighter) {
                const auto windows = attackWindows(inst, a);
                std::string shown;
                for (const auto& w : windows)
                    shown += (shown.empty() ? "" : ", ") + fixed(w.from, 3) + "-" + fixed(w.to, 3);
                md << " | " << windows.size() << " | " << (shown.empty() ? "-" : shown);
                auto planned = f.blows.find(a.name);
                const int expected = planned == f.blows.end() ? 0 : planned->second;
                if (int(windows.size()) != expected) {
                    if (error)
                        *error = f.name + ": animation '" + a.name + "' shows its attack box " +
                                 std::to_string(windows.size()) + " times, written for " + std::to_string(expected);
                    return false;
                }
            }
            md << " |\n";
        }
    }
    std::ofstream out(docPath, std::ios::binary);
    out << md.str();
    if (!out) {
        if (error) *error = docPath + ": cannot write";
        return false;
    }
    return true;
}

namespace {

// Paints every region of the posed skeleton into img with its origin at (ox, oy) (pixels,
// y down), sampling its atlas page nearest-neighbour.
void paintSkeleton(const eng::SkeletonInstance& s, const std::vector<artkit::Image>& pages, artkit::Image& img,
                   double ox, double oy) {
    for (int index : s.getDrawOrder()) {
        const eng::Slot& slot = s.getSlots()[size_t(index)];
        float q[8], uv[8];
        if (!s.getRegionWorldVertices(slot, q, uv)) continue;
        const auto& region = static_cast<const eng::RegionAttachment&>(*slot.attachment);
        if (!region.region || region.region->page < 0 || size_t(region.region->page) >= pages.size()) continue;
        const artkit::Image& page = pages[size_t(region.region->page)];
        const double alpha = slot.color.a * region.color.a;
        // Corners BL, TL, TR, BR: p = BL + u (BR - BL) + v (TL - BL).
        const double ex = q[6] - q[0], ey = q[7] - q[1], fx = q[2] - q[0], fy = q[3] - q[1];
        const double det = ex * fy - ey * fx;
        if (std::abs(det) < 1e-9) continue;
        double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
        for (int i = 0; i < 4; ++i) {
            x0 = std::min<double>(x0, q[i * 2]); x1 = std::max<double>(x1, q[i * 2]);
            y0 = std::min<double>(y0, q[i * 2 + 1]); y1 = std::max<double>(y1, q[i * 2 + 1]);
        }
        for (int py = int(std::floor(oy - y1)); py <= int(std::ceil(oy - y0)); ++py)
            for (int px = int(std::floor(ox + x0)); px <= int(std::ceil(ox + x1)); ++px) {
                if (px < 0 || py < 0 || px >= img.width || py >= img.height) continue;
                const double wx = px + 0.5 - ox - q[0], wy = oy - py - 0.5 - q[1];
                const double u = (wx * fy - wy * fx) / det, v = (ex * wy - ey * wx) / det;
                if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
                // Texture coordinate by the same blend of the corner UVs.
                const double tu = uv[0] + u * (uv[6] - uv[0]) + v * (uv[2] - uv[0]);
                const double tv = uv[1] + u * (uv[7] - uv[1]) + v * (uv[3] - uv[1]);
                const int sx = std::clamp(int(tu * page.width), 0, page.width - 1);
                const int sy = std::clamp(int(tv * page.height), 0, page.height - 1);
                const std::uint8_t* t = page.at(sx, sy);
                const artkit::Color col{std::uint8_t(t[0] * slot.color.r), std::uint8_t(t[1] * slot.color.g),
                                        std::uint8_t(t[2] * slot.color.b), t[3]};
                img.blend(px, py, col, alpha);
            }
    }
}

void paintBox(const eng::SkeletonInstance& s, const char* slotName, artkit::Color col, artkit::Image& img, double ox,
              double oy) {
    const eng::Slot* slot = s.findSlot(slotName);
    std::vector<float> v;
    if (!slot || !s.getBoundingBoxWorldVertices(*slot, v)) return;
    for (size_t i = 0; i < v.size(); i += 2) {
        const size_t j = (i + 2) % v.size();
        const double dx = v[j] - v[i], dy = v[j + 1] - v[i + 1];
        const int n = int(std::max(std::abs(dx), std::abs(dy))) + 1;
        for (int k = 0; k <= n; ++k)
            img.blend(int(ox + v[i] + dx * k / n), int(oy - v[i + 1] - dy * k / n), col, 1);
    }
}

} // namespace

bool writeContactSheet(const Content& c, const std::string& animsDir, const std::string& pngPath,
                       const std::vector<std::string>& focus, std::string* error) {
    struct Cell {
        std::string figure, skin, anim;
        float t;
    };
    // One row of cells per figure, each row sized to its figure (bosses are larger than
    // the 440 x 560 default). Without a focus: every figure, at four of its animations
    // spread over its list, halfway through each.
    struct Row {
        std::vector<Cell> cells;
        int cellW = 440, cellH = 560;
        double leftmost = 0;
        bool wide = false;
    };
    constexpr int kColumns = 4;
    std::vector<Row> rows;
    auto rowFor = [&](const std::string& figure) -> Row& {
        if (rows.empty() || rows.back().cells.empty() || rows.back().cells.front().figure != figure ||
            rows.back().cells.size() >= kColumns)
            rows.emplace_back();
        return rows.back();
    };
    if (focus.empty()) {
        for (const Figure& f : c.figures()) {
            Loaded l;
            if (!load(f, animsDir, 1.0f, l, error)) return false;
            const auto& anims = l.data->animations;
            const std::string skin = f.skins.empty() ? "" : f.skins.front();
            const size_t n = std::min<size_t>(kColumns, anims.size());
            for (size_t k = 0; k < n; ++k) {
                const eng::Animation& a = anims[k * anims.size() / n];
                rowFor(f.name).cells.push_back({f.name, skin, a.name, a.duration * 0.5f});
            }
        }
    } else {
        // figure:animation[:skin] entries, each shown at four evenly spaced moments.
        for (const std::string& item : focus) {
            std::vector<std::string> parts;
            std::stringstream ss(item);
            for (std::string p; std::getline(ss, p, ':');) parts.push_back(p);
            if (parts.size() < 2) continue;
            const Figure* f = c.findFigure(parts[0]);
            Loaded l;
            if (!f || !load(*f, animsDir, 1.0f, l, error)) return false;
            const eng::Animation* a = l.data->findAnimation(parts[1]);
            if (!a) continue;
            rows.emplace_back();
            for (int k = 0; k < kColumns; ++k)
                rows.back().cells.push_back(
                    {parts[0], parts.size() > 2 ? parts[2] : "", parts[1], a->duration * (k + 0.5f) / kColumns});
        }
    }
    int sheetW = 0, sheetH = 0;
    for (Row& row : rows) {
        const Figure* f = c.findFigure(row.cells.front().figure);
        Loaded l;
        if (f && load(*f, animsDir, 1.0f, l, error)) {
            if (l.data->width + 40 > row.cellW) {
                row.cellW = int(std::ceil(l.data->width)) + 40;
                row.leftmost = std::min<double>(0, l.data->x);
                row.wide = true;
            }
            row.cellH = std::max(row.cellH, int(std::ceil(l.data->height)) + 80);
        }
        sheetW = std::max(sheetW, row.cellW * kColumns);
        sheetH += row.cellH;
    }
    artkit::Image sheet(std::max(sheetW, 1), std::max(sheetH, 1));
    std::map<std::string, std::vector<artkit::Image>> pageImages; // per atlas, its page pictures
    int top = 0;
    for (const Row& row : rows) {
        for (int y = top; y < top + row.cellH; ++y)
            for (int x = 0; x < row.cellW * kColumns; ++x) {
                const bool alt = ((x / row.cellW) + (top / row.cellH)) % 2;
                const std::uint8_t g = alt ? 0xc8 : 0xd8;
                sheet.blend(x, y, {g, std::uint8_t(g + 6), std::uint8_t(g + 14), 255}, 1);
            }
        for (size_t i = 0; i < row.cells.size(); ++i) {
            const Cell& cell = row.cells[i];
            const Figure* f = c.findFigure(cell.figure);
            if (!f) continue;
            Loaded l;
            if (!load(*f, animsDir, 1.0f, l, error)) return false;
            eng::SkeletonInstance inst(l.data);
            if (!cell.skin.empty()) inst.setSkin(cell.skin);
            const eng::Animation* a = l.data->findAnimation(cell.anim);
            if (!a) {
                if (error) *error = f->name + ": no animation '" + cell.anim + "' for the contact sheet";
                return false;
            }
            poseAt(inst, *a, cell.t);
            const double ox = i * row.cellW + (row.wide ? 20 - row.leftmost : row.cellW * 0.45);
            const double oy = top + row.cellH - 40;
            for (int x = int(i * row.cellW); x < int((i + 1) * row.cellW); ++x) sheet.blend(x, int(oy), {90, 90, 110, 255}, 1);
            std::vector<artkit::Image>& pages = pageImages[f->rig->book().name()];
            for (int p = int(pages.size()); p < f->rig->book().packer().pageCount(); ++p)
                pages.push_back(f->rig->book().packer().page(p));
            paintSkeleton(inst, pages, sheet, ox, oy);
            paintBox(inst, "body_box", {30, 160, 60, 255}, sheet, ox, oy);
            paintBox(inst, "attack_box", {220, 30, 30, 255}, sheet, ox, oy);
        }
        top += row.cellH;
    }
    if (!eng::saveRGBAToPNG(pngPath, sheet.width, sheet.height, sheet.rgba.data())) {
        if (error) *error = pngPath + ": cannot write";
        return false;
    }
    // The same sheet at the size the game draws it (skeletons load at 0.56).
    const std::string gamePath = pngPath.substr(0, pngPath.rfind('.')) + "-game.png";
    const artkit::Image small = artkit::downscale(sheet, 0.56);
    if (!eng::saveRGBAToPNG(gamePath, small.width, small.height, small.rgba.data())) {
        if (error) *error = gamePath + ": cannot write";
        return false;
    }
    return true;
}

} // namespace animgen
