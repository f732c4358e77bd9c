#include "engine/skeleton/atlas.h"

#include <charconv>
#include <sstream>
#include <stdexcept>

#include "engine/render/picture_limits.h"

namespace eng {

void AtlasRegion::getCornerUVs(float out[8]) const {
    if (isRotated()) {
        const float uv[8] = {u2, v2, u, v2, u, v, u2, v};
        std::copy(uv, uv + 8, out);
    } else {
        const float uv[8] = {u, v2, u, v, u2, v, u2, v2};
        std::copy(uv, uv + 8, out);
    }
}

const AtlasRegion* Atlas::findRegion(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &regions_[it->second];
}

namespace {

struct ParseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::vector<std::string> splitValues(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream ss(s);
    std::string item;
    while (std::getline(ss, item, ',')) out.push_back(trim(item));
    return out;
}

bool isInt(const std::string& s, int& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && !s.empty();
}

// Context for messages: "file: line N: region 'x': ".
struct Reader {
    std::string file;
    int line = 0;
    std::string item;

    [[noreturn]] void fail(const std::string& what) const {
        std::string msg = file + ": ";
        if (line > 0) msg += "line " + std::to_string(line) + ": ";
        if (!item.empty()) msg += item + ": ";
        throw ParseError(msg + what);
    }
    std::vector<int> ints(const std::string& key, const std::string& value, size_t count) const {
        auto parts = splitValues(value);
        std::vector<int> out(parts.size());
        bool ok = parts.size() == count;
        for (size_t i = 0; ok && i < parts.size(); ++i) ok = isInt(parts[i], out[i]);
        if (!ok) fail("bad '" + key + "' value '" + value + "' (expected " + std::to_string(count) + " integers)");
        return out;
    }
    bool boolean(const std::string& key, const std::string& value) const {
        if (value == "true") return true;
        if (value == "false") return false;
        fail("bad '" + key + "' value '" + value + "' (expected true or false)");
    }
};

void finishRegion(const std::vector<AtlasPage>& pages, AtlasRegion& r, bool hasOffsets, const Reader& rd) {
    const AtlasPage& page = pages[r.page];
    if (r.packedWidth < 0 || r.packedHeight < 0) rd.fail("negative size");
    if (!hasOffsets) {
        r.originalWidth = r.packedWidth;
        r.originalHeight = r.packedHeight;
    }
    // Summed in 64 bits: the numbers come from the file and may be near the int limit.
    const long long spanX = r.isRotated() ? r.packedHeight : r.packedWidth;
    const long long spanY = r.isRotated() ? r.packedWidth : r.packedHeight;
    if (r.x < 0 || r.y < 0 || r.x + spanX > page.width || r.y + spanY > page.height)
        rd.fail("lies outside its " + std::to_string(page.width) + "x" + std::to_string(page.height) + " page");
    const float w = static_cast<float>(page.width), h = static_cast<float>(page.height);
    r.u = r.x / w;
    r.v = r.y / h;
    if (r.isRotated()) {
        r.u2 = (r.x + r.packedHeight) / w;
        r.v2 = (r.y + r.packedWidth) / h;
    } else {
        r.u2 = (r.x + r.packedWidth) / w;
        r.v2 = (r.y + r.packedHeight) / h;
    }
}

} // namespace

std::shared_ptr<Atlas> loadAtlas(const std::string& text, const std::string& fileName, std::string* error) {
    auto atlas = std::make_shared<Atlas>();
    Reader rd{fileName, 0, {}};
    try {
        std::stringstream in(text);
        std::string raw;
        AtlasPage* page = nullptr;   // page whose properties or regions are being read
        bool inRegion = false;
        bool hasOffsets = false;
        int pageLine = 0;

        auto closeRegion = [&] {
            if (!inRegion) return;
            AtlasRegion& r = atlas->regions_.back();
            finishRegion(atlas->pages_, r, hasOffsets, rd);
            atlas->byName_.emplace(r.name, static_cast<int>(atlas->regions_.size()) - 1);
            inRegion = false;
        };
        // The page size is needed for UVs, so it is checked when the first region (or
        // the end of the page) is reached.
        auto requirePageSize = [&] {
            if (page && (page->width <= 0 || page->height <= 0)) {
                Reader pr = rd;
                pr.line = pageLine;
                pr.item = "page '" + page->name + "'";
                pr.fail("missing or bad 'size'");
            }
        };

        while (std::getline(in, raw)) {
            ++rd.line;
            std::string line = trim(raw);
            if (line.empty()) {
                closeRegion();
                requirePageSize();
                page = nullptr;
                continue;
            }
            size_t colon = line.find(':');
            if (colon == std::string::npos) {
                closeRegion();
                if (!page) {
                    atlas->pages_.push_back(AtlasPage{});
                    page = &atlas->pages_.back();
                    page->name = line;
                    pageLine = rd.line;
                    rd.item = "page '" + line + "'";
                } else {
                    requirePageSize();
                    AtlasRegion r;
                    r.name = line;
                    r.page = static_cast<int>(atlas->pages_.size()) - 1;
                    atlas->regions_.push_back(r);
                    inRegion = true;
                    hasOffsets = false;
                    rd.item = "region '" + line + "'";
                }
                continue;
            }
            std::string key = trim(line.substr(0, colon));
            std::string value = trim(line.substr(colon + 1));
            if (!page) rd.fail("property '" + key + "' outside a page");
            if (inRegion) {
                AtlasRegion& r = atlas->regions_.back();
                if (key == "bounds") {
                    auto v = rd.ints(key, value, 4);
                    r.x = v[0]; r.y = v[1]; r.packedWidth = v[2]; r.packedHeight = v[3];
                } else if (key == "xy") {
                    auto v = rd.ints(key, value, 2);
                    r.x = v[0]; r.y = v[1];
                } else if (key == "size") {
                    auto v = rd.ints(key, value, 2);
                    r.packedWidth = v[0]; r.packedHeight = v[1];
                } else if (key == "offsets") {
                    auto v = rd.ints(key, value, 4);
                    r.offsetX = v[0]; r.offsetY = v[1]; r.originalWidth = v[2]; r.originalHeight = v[3];
                    hasOffsets = true;
                } else if (key == "orig") {
                    auto v = rd.ints(key, value, 2);
                    r.originalWidth = v[0]; r.originalHeight = v[1];
                    hasOffsets = true;
                } else if (key == "offset") {
                    auto v = rd.ints(key, value, 2);
                    r.offsetX = v[0]; r.offsetY = v[1];
                } else if (key == "rotate") {
                    int deg = 0;
                    if (value == "true") deg = 90;
                    else if (value == "false") deg = 0;
                    else if (!isInt(value, deg)) rd.fail("bad 'rotate' value '" + value + "'");
                    // Only quarter-turn packing has a defined UV layout in our renderer.
                    if (deg != 0 && deg != 90) rd.fail("unsupported 'rotate' value '" + value + "' (0 or 90 only)");
                    r.degrees = deg;
                } else if (key == "index") {
                    r.index = rd.ints(key, value, 1)[0];
                }
                // split, pad and unknown keys are not needed by our renderer.
            } else {
                if (key == "size") {
                    auto v = rd.ints(key, value, 2);
                    page->width = v[0]; page->height = v[1];
                    std::string tooLarge;
                    if (!checkPictureSize(v[0], v[1], "", &tooLarge)) rd.fail(tooLarge);
                } else if (key == "format") {
                    page->format = value;
                } else if (key == "filter") {
                    auto v = splitValues(value);
                    if (v.size() != 2) rd.fail("bad 'filter' value '" + value + "'");
                    page->minFilter = v[0]; page->magFilter = v[1];
                } else if (key == "repeat") {
                    page->repeatX = value.find('x') != std::string::npos;
                    page->repeatY = value.find('y') != std::string::npos;
                } else if (key == "pma") {
                    page->pma = rd.boolean(key, value);
                } else if (key == "scale") {
                    try {
                        size_t used = 0;
                        page->scale = std::stof(value, &used);
                        if (used != value.size()) throw std::invalid_argument(value);
                    } catch (const std::exception&) {
                        rd.fail("bad 'scale' value '" + value + "'");
                    }
                }
            }
        }
        closeRegion();
        requirePageSize();
        if (atlas->pages_.empty()) {
            rd.item.clear();
            rd.line = 0;
            rd.fail("no pages");
        }
    } catch (const ParseError& e) {
        if (error) *error = e.what();
        return nullptr;
    }
    return atlas;
}

} // namespace eng
