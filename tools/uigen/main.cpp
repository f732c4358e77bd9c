// uigen: regenerates every interface picture, sprite sheet and the screen layouts
// file "configs/scenes.plist" from the recipes in this folder. Deterministic: the
// same sources give the same bytes.
//
//   uigen [--root DIR] [--only NAME]
//     --root DIR   the source tree whose assets/ is written (default: this checkout)
//     --only NAME  run only the picture recipe NAME (layouts are always written)
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/plist.h"
#include "uigen/output.h"
#include "uigen/registry.h"

namespace uigen {

std::vector<SceneRecipe>& sceneRecipes() {
    static std::vector<SceneRecipe> recipes;
    return recipes;
}

std::vector<PictureRecipe>& pictureRecipes() {
    static std::vector<PictureRecipe> recipes;
    return recipes;
}

} // namespace uigen

namespace {

constexpr const char* kUsage = "usage: uigen [--root DIR] [--only NAME]";

} // namespace

int main(int argc, char** argv) {
    std::string root = KUNOICHI_SOURCE_DIR;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help") {
            std::printf("%s\n", kUsage);
            return 0;
        }
        if (a == "--root" && i + 1 < argc) root = argv[++i];
        else if (a == "--only" && i + 1 < argc) only = argv[++i];
        else {
            std::fprintf(stderr, "%s\n", kUsage);
            return 2;
        }
    }

    uigen::Output out;
    out.assetsRoot = root + "/assets";
    auto pictures = uigen::pictureRecipes();
    std::sort(pictures.begin(), pictures.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    for (const auto& p : pictures) {
        if (!only.empty() && p.name != only) continue;
        if (!p.write(out)) {
            std::fprintf(stderr, "uigen: %s: %s\n", p.name.c_str(), out.error.c_str());
            return 1;
        }
    }

    auto scenes = uigen::sceneRecipes();
    std::sort(scenes.begin(), scenes.end(),
              [](const auto& a, const auto& b) { return a.order != b.order ? a.order < b.order : a.name < b.name; });
    eng::ValueVector all;
    for (const auto& s : scenes) all.push_back(s.build());
    const std::string plist = out.assetsRoot + "/configs/scenes.plist";
    std::error_code ec;
    std::filesystem::create_directories(out.assetsRoot + "/configs", ec);
    std::ofstream file(plist);
    file << eng::toXmlPlist(eng::Value(all));
    file.close();
    if (!file) {
        std::fprintf(stderr, "uigen: cannot write %s\n", plist.c_str());
        return 1;
    }
    std::printf("uigen: %d pictures and sheets, %zu layouts -> %s\n", out.written, all.size(), plist.c_str());
    return 0;
}
