// Output: writes generated pictures and sprite sheets under the assets folder.
// Sheets use the texture-packer property-list layout (format 2) the engine reads.
#pragma once

#include <map>
#include <string>

#include "artkit/canvas.h"

namespace uigen {

struct Output {
    std::string assetsRoot; // e.g. <source>/assets
    int written = 0;        // files written so far
    std::string error;      // the first failure

    // A single picture, e.g. writePicture("images/menu/ic-arrow.png", img).
    bool writePicture(const std::string& relPath, const artkit::Image& img);
    // A sheet: packs the frames into "<relBase>.png" and writes "<relBase>.plist"
    // whose frame names are the map's keys (exact, no extension added).
    bool writeSheet(const std::string& relBase, const std::map<std::string, artkit::Image>& frames, int pageWidth = 1024);
};

} // namespace uigen
