#include "uigen/output.h"

#include <filesystem>
#include <fstream>

#include "artkit/packer.h"
#include "engine/core/plist.h"
#include "engine/render/image_file.h"

namespace fs = std::filesystem;

namespace uigen {
namespace {

std::string rectText(int x, int y, int w, int h) {
    return "{{" + std::to_string(x) + "," + std::to_string(y) + "},{" + std::to_string(w) + "," + std::to_string(h) + "}}";
}

} // namespace

bool Output::writePicture(const std::string& relPath, const artkit::Image& img) {
    const fs::path path = fs::path(assetsRoot) / relPath;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (!eng::saveRGBAToPNG(path.string(), img.width, img.height, img.rgba.data())) {
        if (error.empty()) error = "cannot write " + path.string();
        return false;
    }
    ++written;
    return true;
}

bool Output::writeSheet(const std::string& relBase, const std::map<std::string, artkit::Image>& frames, int pageWidth) {
    artkit::AtlasPacker packer;
    for (const auto& [name, img] : frames) packer.add(name, img);
    std::string why;
    if (!packer.pack(pageWidth, &why)) {
        if (error.empty()) error = relBase + ": " + why;
        return false;
    }
    const std::string pageFile = fs::path(relBase).filename().string() + ".png";
    if (!writePicture(relBase + ".png", packer.page())) return false;

    eng::ValueMap frameDicts;
    for (const auto& [name, r] : packer.places()) {
        frameDicts[name] = eng::ValueMap{
            {"frame", rectText(r.x, r.y, r.w, r.h)},
            {"offset", std::string("{0,0}")},
            {"rotated", false},
            {"sourceColorRect", rectText(0, 0, r.w, r.h)},
            {"sourceSize", "{" + std::to_string(r.w) + "," + std::to_string(r.h) + "}"},
        };
    }
    eng::ValueMap root{
        {"frames", frameDicts},
        {"metadata", eng::ValueMap{{"format", 2},
                                   {"textureFileName", pageFile},
                                   {"size", "{" + std::to_string(packer.pageWidth()) + "," + std::to_string(packer.pageHeight()) + "}"}}},
    };
    const fs::path plist = fs::path(assetsRoot) / (relBase + ".plist");
    std::ofstream file(plist);
    file << eng::toXmlPlist(eng::Value(root));
    file.close();
    if (!file) {
        if (error.empty()) error = "cannot write " + plist.string();
        return false;
    }
    ++written;
    return true;
}

} // namespace uigen
