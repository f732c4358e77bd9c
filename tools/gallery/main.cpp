// gallery: draws every layout of "scenes.plist" offscreen, as the layout alone
// (no screen code), at four screen shapes, and checks what a player would see.
//
//   gallery [--out DIR] [--root DIR]
//     --out DIR   where "<scene>-<ratio>.png" and "report.txt" go (default: gallery-out)
//     --root DIR  the source tree whose assets/ are drawn (default: this checkout)
//
// Ratios: "16x9" (1280 x 720 frame), "4x3" (1280 x 960, visible height 960), "2x1"
// (1440 x 720) and "2.22x1" (1600 x 720), the last two shown whole with side bars.
// The report lists every widget's world box and flags (checks.h): a widget that
// leaves the visible area or overlaps a sibling of the same z-order (layouts put
// anything laid over another widget on a higher z-order; "bg-..." backgrounds are
// exempt); a text wider than its box or than the screen at its largest zoom; a text
// partly over a picture, an icon over a caption among them; a text under 3:1
// contrast with what is drawn behind it; on "Game", a widget over the fighters'
// band. Exit status 1 when anything is flagged or a layout cannot be drawn.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "program/app_delegate.h"
#include "app/game_fonts.h"
#include "gallery/checks.h"
#include "app/ui_manager.h"
#include "engine/core/file_utils.h"
#include "engine/platform/headless_backend.h"
#include "engine/render/renderer.h"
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
constexpr Ratio kRatios[] = {{"16x9", {1280, 720}}, {"4x3", {1280, 960}}, {"2x1", {1440, 720}}, {"2.22x1", {1600, 720}}};

// Popups are drawn over a dim backdrop, as over the screen they belong to.
const std::set<std::string> kPopups{"Loading", "Pause",  "Settings", "Help",    "Dialog", "RateDialog",
                                    "Waiting", "Reward", "Save",     "Victory", "Defeated"};

std::string box(const eng::Rect& r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.0f, %.0f, %.0f x %.0f)", double(r.origin.x), double(r.origin.y),
                  double(r.size.width), double(r.size.height));
    return buf;
}

// Every widget's box, for the report.
void listWidgets(const std::string& scene, const char* ratio, eng::Node& layer, std::ostream& report) {
    for (const auto& k : layer.getChildren())
        report << scene << " " << ratio << " " << k->getName() << " z" << k->getLocalZOrder() << " "
               << box(k->getBoundingBox()) << "\n";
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
            // First the frame without any text, which the contrast check reads.
            gallery::setTextsVisible(*layer, false);
            director.runFrames(1);
            const std::vector<std::uint8_t> behindTexts = backend->getRenderer().readPixels();
            gallery::setTextsVisible(*layer, true);
            director.runFrames(1);
            const std::string png = (fs::path(out) / (s->name + "-" + ratio.name + ".png")).string();
            if (!backend->saveScreenshot(png, &error)) {
                std::fprintf(stderr, "gallery: %s: %s\n", png.c_str(), error.c_str());
                return 1;
            }
            ++drawn;
            listWidgets(s->name, ratio.name, *layer, report);
            const gallery::Where at{s->name, ratio.name, visible};
            std::vector<gallery::Flag> found;
            gallery::checkPlacement(at, *layer, found);
            gallery::checkTexts(at, *layer, found);
            gallery::checkContrast(at, *layer, behindTexts, director.getViewFit(), found);
            gallery::checkFightersBand(at, *layer, found);
            for (const gallery::Flag& f : found)
                report << "  FLAG " << f.kind << ": " << f.scene << " " << f.ratio << " '" << f.widget << "' " << f.detail
                       << "\n";
            flagged += int(found.size());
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
