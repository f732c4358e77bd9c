// Texture atlas in the libGDX / skeleton-editor text format (4.x and the older
// xy/size/orig/offset form). Pure data: page images are not loaded here; the
// renderer resolves each page's name through its texture cache.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

struct AtlasPage {
    std::string name;                  // image file name as written in the atlas; the texture-cache key
    int width = 0, height = 0;         // pixels; required, > 0
    std::string format = "RGBA8888";   // informational
    std::string minFilter = "Nearest"; // as written ("Nearest", "Linear", "MipMapLinearLinear", ...)
    std::string magFilter = "Nearest";
    bool repeatX = false, repeatY = false;
    bool pma = false;                  // colours premultiplied by alpha
    float scale = 1.0f;                // read and kept; sizes are not rescaled by it
    void* rendererObject = nullptr;    // free for the renderer (e.g. the resolved texture); not owned
};

struct AtlasRegion {
    std::string name;
    int page = 0;                      // index into Atlas::pages()
    int x = 0, y = 0;                  // top-left on the page, pixels, y down
    int packedWidth = 0, packedHeight = 0;     // packed size in the image's own orientation
    int originalWidth = 0, originalHeight = 0; // size before whitespace was trimmed
    int offsetX = 0, offsetY = 0;      // columns trimmed at the left, rows trimmed at the bottom
    int degrees = 0;                   // 0 or 90 (packed rotated 90 degrees on the page)
    int index = -1;                    // frame index of a numbered sequence, -1 = none
    float u = 0, v = 0, u2 = 0, v2 = 0; // page UVs of the occupied rectangle (v down)

    bool isRotated() const { return degrees != 0; }
    // Texture coordinates of the region's corners in the order BL, TL, TR, BR
    // (u0, v0, u1, v1, ...), already accounting for rotation on the page.
    void getCornerUVs(float out[8]) const;
};

class Atlas {
public:
    const std::vector<AtlasPage>& getPages() const { return pages_; }
    std::vector<AtlasPage>& getPages() { return pages_; } // for the renderer's rendererObject
    const std::vector<AtlasRegion>& getRegions() const { return regions_; }
    // First region with that name (any index), or nullptr.
    const AtlasRegion* findRegion(const std::string& name) const;

private:
    friend std::shared_ptr<Atlas> loadAtlas(const std::string&, const std::string&, std::string*);
    std::vector<AtlasPage> pages_;
    std::vector<AtlasRegion> regions_;
    std::unordered_map<std::string, int> byName_;
};

// Parses atlas text. On failure returns nullptr and, when error is given, sets it to
// a reason that starts with fileName and names the page or region and line
// ("hero.atlas: line 7: region 'arm': bad 'bounds' value 'a, 3'").
std::shared_ptr<Atlas> loadAtlas(const std::string& text, const std::string& fileName,
                                 std::string* error = nullptr);

} // namespace eng
