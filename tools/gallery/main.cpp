// gallery: draws every layout of "scenes.plist" offscreen, as the layout alone
// (no screen code), at three screen shapes, and checks where the widgets land.
//
//   gallery [--out DIR] [--root DIR]
//     --out DIR   where "<scene>-<ratio>.png" and "report.txt" go (default: gallery-out)
//     --root DIR  the source tree whose assets/ are drawn (default: this checkout)
//
// Ratios: "16x9" (1280 x 720 frame), "4x3" (1280 x 960, visible height 960), "2x1"
// (1440 x 720, shown whole with side bars). The report lists every widget's world
// box and flags a widget that leaves the visible area, or that overlaps a sibling of
// the same z-order (layouts put anything laid over another widget on a higher
// z-order). Backgrounds named "bg-..." are exempt. Exit status 1 when anything is
// flagged or a layout cannot be drawn.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "app/game_fonts.h"
#include "app/ui_manager.h"
#include "engine/core/file_utils.h"
#include "engine/platform/headless_backend.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/director.h"
#include "engine/scene/scene.h"
#include "engine/ui/color_layer.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage = "usage: gallery [--out DIR] [--root DIR]";

struct Ratio {
    const char* name;
    eng::Size frame;
};
constexpr Ratio kRatios[] = {{"16x9", {1280, 720}}, {"4x3", {1280, 960}}, {"2x1", {1440, 720}}};

// Popups are drawn over a dim backdrop, as over the screen they belong to.
const std::set<std::string> kPopups{"Loading", "Pause",  "Settings", "Help",    "Dialog", "RateDialog",
                                    "Waiting", "Reward", "Save",     "Victory", "Defeated"};

constexpr float kOverlapSlack = 2.f; // points of touching edges that do not count

bool isBackground(const std::string& name) { return name.rfind("bg-", 0) == 0; }

std::string box(const eng::Rect& r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.0f, %.0f, %.0f x %.0f)", double(r.origin.x), double(r.origin.y),
                  double(r.size.width), double(r.size.height));
    return buf;
}

// Checks the children of one layout; appends lines to report, returns the count flagged.
int checkLayout(const std::string& scene, const char* ratio, eng::Node& layer, eng::Size visible, std::ostream& report) {
    int flagged = 0;
    const auto& kids = layer.getChildren();
    std::vector<eng::Rect> boxes;
    for (const auto& k : kids) boxes.push_back(k->getBoundingBox());
    for (size_t i = 0; i < kids.size(); ++i) {
        const eng::Node& n = *kids[i];
        const eng::Rect& r = boxes[i];
        report << scene << " " << ratio << " " << n.getName() << " z" << n.getLocalZOrder() << " " << box(r) << "\n";
        if (isBackground(n.getName()) || r.size.width <= 0 || r.size.height <= 0) continue;
        if (r.origin.x < -kOverlapSlack || r.origin.y < -kOverlapSlack ||
            r.origin.x + r.size.width > visible.width + kOverlapSlack ||
            r.origin.y + r.size.height > visible.height + kOverlapSlack) {
            report << "  FLAG off-screen: " << scene << " " << ratio << " '" << n.getName() << "'\n";
            ++flagged;
        }
        for (size_t j = i + 1; j < kids.size(); ++j) {
            const eng::Node& m = *kids[j];
            if (m.getLocalZOrder() != n.getLocalZOrder() || isBackground(m.getName())) continue;
            const eng::Rect& q = boxes[j];
            const float w = std::min(r.origin.x + r.size.width, q.origin.x + q.size.width) - std::max(r.origin.x, q.origin.x);
            const float h = std::min(r.origin.y + r.size.height, q.origin.y + q.size.height) - std::max(r.origin.y, q.origin.y);
            if (w > kOverlapSlack && h > kOverlapSlack) {
                report << "  FLAG overlap: " << scene << " " << ratio << " '" << n.getName() << "' and '" << m.getName()
                       << "' at z" << n.getLocalZOrder() << "\n";
                ++flagged;
            }
        }
    }
    return flagged;
}

} // namespace

int main(int argc, char** argv) {
    std::string out = "gallery-out", root = KUNOICHI_SOURCE_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help") {
            std::printf("%s\n", kUsage);
            return 0;
        }
        if (a == "--out" && i + 1 < argc) out = argv[++i];
        else if (a == "--root" && i + 1 < argc) root = argv[++i];
        else {
            std::fprintf(stderr, "%s\n", kUsage);
            return 2;
        }
    }
    std::error_code ec;
    fs::create_directories(out, ec);

    auto& files = eng::FileUtils::getInstance();
    files.setDefaultRoot(root + "/assets");
    for (const char* path : AppDelegate::getSearchPaths()) files.addSearchPath(path);
    game_fonts::setUp(nullptr); // the shipped face, as a player sees it
    std::string error;
    if (!UIManager::getInstance().load(&error)) {
        std::fprintf(stderr, "gallery: %s\n", error.c_str());
        return 1;
    }

    std::ostringstream report;
    int flagged = 0, drawn = 0;
    auto& director = eng::Director::getInstance();
    for (const Ratio& ratio : kRatios) {
        director.reset();
        director.setDesignResolutionSize(AppDelegate::kDesignSize, eng::FitRule{AppDelegate::kShowAllAboveRatio});
        auto backend = eng::HeadlessBackend::create(ratio.frame, &error);
        if (!backend) {
            std::fprintf(stderr, "gallery: %s\n", error.c_str());
            return 1;
        }
        director.setBackend(backend.get());
        director.setFixedDeltaTime(1.0 / 60.0);
        const eng::Size visible = director.getVisibleSize();
        for (const auto& s : UIManager::getInstance().getScenes()) {
            auto scene = eng::Scene::create();
            auto backdrop = eng::ColorLayer::create(eng::Color4B{58, 50, 96, 255});
            scene->addChild(backdrop);
            auto layer = eng::ColorLayer::create(kPopups.count(s->name) ? eng::Color4B{0, 0, 0, 200} : eng::Color4B{0, 0, 0, 0});
            scene->addChild(layer);
            UIManager::getInstance().loadScene(s->name, layer.get());
            director.runWithScene(scene);
            director.runFrames(1);
            const std::string png = (fs::path(out) / (s->name + "-" + ratio.name + ".png")).string();
            if (!backend->saveScreenshot(png, &error)) {
                std::fprintf(stderr, "gallery: %s: %s\n", png.c_str(), error.c_str());
                return 1;
            }
            ++drawn;
            flagged += checkLayout(s->name, ratio.name, *layer, visible, report);
        }
        director.reset();
        eng::SpriteFrameCache::getInstance().removeAllSpriteFrames();
        eng::TextureCache::getInstance().removeAllTextures();
    }
    std::ofstream(fs::path(out) / "report.txt") << report.str();
    std::printf("gallery: %d pictures, %d widgets flagged -> %s\n", drawn, flagged, out.c_str());
    if (flagged) {
        std::istringstream lines(report.str());
        for (std::string line; std::getline(lines, line);)
            if (line.find("FLAG") != std::string::npos) std::printf("%s\n", line.c_str());
    }
    return flagged ? 1 : 0;
}
