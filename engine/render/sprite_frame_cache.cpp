#include "engine/render/sprite_frame_cache.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <vector>

#include "engine/core/file_utils.h"
#include "engine/core/value.h"
#include "engine/render/log.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"

namespace eng {

namespace {

constexpr int kMaxSheetFormat = 3;

// Reads the numbers of "{a,b}" or "{{a,b},{c,d}}": braces and commas must sit where the
// shape says, spaces anywhere are ignored.
bool parseBraced(const std::string& text, int count, float* out) {
    std::string s;
    for (char ch : text)
        if (!std::isspace(static_cast<unsigned char>(ch))) s.push_back(ch);
    const std::string shape = count == 2 ? "{#,#}" : "{{#,#},{#,#}}";
    size_t pos = 0;
    int n = 0;
    for (char want : shape) {
        if (want != '#') {
            if (pos >= s.size() || s[pos] != want) return false;
            ++pos;
            continue;
        }
        const char* begin = s.c_str() + pos;
        char* end = nullptr;
        double v = std::strtod(begin, &end);
        // Beyond the float range the conversion below would be undefined.
        if (end == begin || !std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return false;
        out[n++] = static_cast<float>(v);
        pos += static_cast<size_t>(end - begin);
    }
    return pos == s.size();
}

// Collects the first problem of one frame entry.
struct FrameReader {
    const ValueMap& dict;
    std::string problem;

    const Value* need(const char* key) {
        const Value* v = dict.count(key) ? &dict.at(key) : nullptr;
        if (!v && problem.empty()) problem = std::string("missing key '") + key + "'";
        return v;
    }
    float number(const char* key, bool required, float fallback = 0.f) {
        const Value* v = required ? need(key) : (dict.count(key) ? &dict.at(key) : nullptr);
        if (!v) return fallback;
        if (!v->isNumber() && v->getType() != Value::Type::String) {
            if (problem.empty()) problem = std::string("key '") + key + "' is not a number";
            return fallback;
        }
        // NaN would slip through every range check below.
        const float f = v->asFloat();
        if (!std::isfinite(f)) {
            if (problem.empty()) problem = std::string("key '") + key + "' is not a finite number";
            return fallback;
        }
        return f;
    }
    bool braced(const char* key, bool required, int count, float* out) {
        const Value* v = required ? need(key) : (dict.count(key) ? &dict.at(key) : nullptr);
        if (!v) return false;
        if (!parseBraced(v->asString(), count, out)) {
            if (problem.empty())
                problem = std::string("key '") + key + "': bad value '" + v->asString() + "' (expected " +
                          (count == 2 ? "{x,y}" : "{{x,y},{w,h}}") + ")";
            return false;
        }
        return true;
    }
    bool flag(const char* key) { return dict.count(key) ? dict.at(key).asBool() : false; }
};

// Numbers separated by blanks ("0 1 2"), as polygon keys hold them; false on anything else.
bool parseNumberList(const std::string& text, std::vector<double>& out) {
    out.clear();
    const char* p = text.c_str();
    for (;;) {
        while (std::isspace(static_cast<unsigned char>(*p))) ++p;
        if (*p == '\0') return true;
        char* end = nullptr;
        const double v = std::strtod(p, &end);
        if (end == p || !std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return false;
        out.push_back(v);
        p = end;
    }
}

struct ParsedFrame {
    std::string name;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size original;
    std::vector<std::string> aliases;
    // Polygon packing (format 3): pixel coordinates, vertices in the untrimmed source
    // (y down), UVs in the texture; empty for a rectangular frame.
    std::vector<double> vertices, verticesUV;
    std::vector<int> triangles;
};

// The three polygon keys come together; "" or the problem.
std::string readPolygon(const ValueMap& dict, ParsedFrame& out) {
    const char* keys[] = {"triangles", "vertices", "verticesUV"};
    int present = 0;
    for (const char* k : keys) present += dict.count(k) ? 1 : 0;
    if (present == 0) return "";
    for (const char* k : keys)
        if (!dict.count(k)) return std::string("missing key '") + k + "' (a polygon needs 'triangles', 'vertices' and 'verticesUV')";
    std::vector<double> indices;
    if (!parseNumberList(dict.at("vertices").asString(), out.vertices) || out.vertices.empty() || out.vertices.size() % 2)
        return "key 'vertices' is not a list of x y pairs";
    if (!parseNumberList(dict.at("verticesUV").asString(), out.verticesUV) || out.verticesUV.size() != out.vertices.size())
        return "key 'verticesUV' is not one x y pair per vertex";
    if (!parseNumberList(dict.at("triangles").asString(), indices) || indices.empty() || indices.size() % 3)
        return "key 'triangles' is not a list of index triples";
    const double vertexCount = static_cast<double>(out.vertices.size() / 2);
    for (double i : indices) {
        // Checked as a real first: only a whole index below the vertex count becomes an int.
        if (i < 0 || i >= vertexCount || i != std::floor(i))
            return "key 'triangles': index " + Value(i).asString() + " is not one of the " +
                   std::to_string(out.vertices.size() / 2) + " vertices";
        out.triangles.push_back(static_cast<int>(i));
    }
    return "";
}

bool readFrame(int format, const std::string& name, const ValueMap& dict, ParsedFrame& out, std::string& problem) {
    FrameReader r{dict, {}};
    out.name = name;
    if (format == 0) {
        out.rect = {{r.number("x", true), r.number("y", true)}, {r.number("width", true), r.number("height", true)}};
        out.offset = {r.number("offsetX", false), r.number("offsetY", false)};
        // Real sheets store a negative originalHeight; the size is its magnitude.
        out.original = {std::fabs(r.number("originalWidth", false, out.rect.size.width)),
                        std::fabs(r.number("originalHeight", false, out.rect.size.height))};
    } else if (format == 1 || format == 2) {
        float f[4] = {0, 0, 0, 0}, o[2] = {0, 0}, s[2] = {0, 0};
        r.braced("frame", true, 4, f);
        out.rect = {{f[0], f[1]}, {f[2], f[3]}};
        if (r.braced("offset", false, 2, o)) out.offset = {o[0], o[1]};
        out.rotated = format == 2 && r.flag("rotated");
        out.original = out.rect.size;
        if (r.braced("sourceSize", false, 2, s)) out.original = {s[0], s[1]};
        // A negative source would place the picture at negative coordinates.
        if (r.problem.empty() && (s[0] < 0.f || s[1] < 0.f)) r.problem = "negative 'sourceSize'";
        float c[4];
        r.braced("sourceColorRect", false, 4, c);  // redundant with offset; only checked for shape
    } else {
        float t[4] = {0, 0, 0, 0}, o[2] = {0, 0}, s[2] = {0, 0};
        r.braced("textureRect", true, 4, t);
        out.rect = {{t[0], t[1]}, {t[2], t[3]}};
        if (r.braced("spriteSize", false, 2, s)) out.rect.size = {s[0], s[1]};
        if (r.braced("spriteOffset", false, 2, o)) out.offset = {o[0], o[1]};
        out.rotated = r.flag("textureRotated");
        out.original = out.rect.size;
        float source[2] = {0, 0};
        if (r.braced("spriteSourceSize", false, 2, source)) out.original = {source[0], source[1]};
        if (r.problem.empty() && (source[0] < 0.f || source[1] < 0.f)) r.problem = "negative 'spriteSourceSize'";
        if (const Value* a = dict.count("aliases") ? &dict.at("aliases") : nullptr) {
            if (a->getType() != Value::Type::Vector && r.problem.empty()) r.problem = "key 'aliases' is not an array";
            const ValueVector& list = a->asVector();
            for (std::size_t i = 0; i < list.size(); ++i) {
                // Anything but a name would register a frame called "" (or "5").
                const bool name = list[i].getType() == Value::Type::String && !list[i].asString().empty();
                if (!name && r.problem.empty())
                    r.problem = "key 'aliases': entry " + std::to_string(i) + " is " +
                                (list[i].getType() == Value::Type::String ? std::string("empty") : Value::typeName(list[i].getType())) +
                                ", expected a frame name";
                if (name) out.aliases.push_back(list[i].asString());
            }
        }
        if (r.problem.empty()) r.problem = readPolygon(dict, out);
    }
    if (r.problem.empty() && (out.rect.size.width < 0.f || out.rect.size.height < 0.f))
        r.problem = "negative frame size";
    problem = r.problem;
    return problem.empty();
}

bool fail(const std::string& message, std::string* error) {
    renderWarn("%s", message.c_str());
    if (error) *error = message;
    return false;
}

} // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache instance;
    return instance;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistName, std::string* error) {
    const FileUtils& files = FileUtils::getInstance();
    const std::string full = files.fullPathFor(plistName);
    if (full.empty()) return fail(plistName + ": sprite sheet not found", error);
    std::string readError;
    ValueMap root = files.readValueMap(full, &readError);
    if (root.empty()) return fail(readError.empty() ? plistName + ": empty sprite sheet" : readError, error);

    // Old format-0 sheets may come without metadata; anything newer needs it to be read.
    int format = 0;
    std::string textureName;
    const Value* meta = root.count("metadata") ? &root.at("metadata") : nullptr;
    if (meta && meta->getType() != Value::Type::Map)
        return fail(plistName + ": key 'metadata' is " + Value::typeName(meta->getType()) + ", expected a dictionary", error);
    if (meta) {
        if (const Value* f = meta->find("format")) {
            // Range before converting: only a whole number 0 to 3 names a format.
            const double d = f->asDouble();
            if (!(d >= 0 && d <= kMaxSheetFormat) || d != std::floor(d))
                return fail(plistName + ": metadata.format " + f->asString() + " is not supported (0 to 3)", error);
            format = static_cast<int>(d);
        }
        if (const Value* t = meta->find("textureFileName")) textureName = t->asString();
        if (textureName.empty())
            if (const Value* t = meta->find("realTextureFileName")) textureName = t->asString();
    }
    const Value* framesValue = root.count("frames") ? &root.at("frames") : nullptr;
    if (!framesValue || framesValue->getType() != Value::Type::Map)
        return fail(plistName + ": missing dictionary 'frames'", error);

    std::vector<ParsedFrame> parsed;
    bool hasPolygons = false;
    for (const auto& [name, entry] : framesValue->asMap()) {
        ParsedFrame pf;
        std::string problem;
        if (entry.getType() != Value::Type::Map) problem = "not a dictionary";
        else readFrame(format, name, entry.asMap(), pf, problem);
        if (!problem.empty()) {
            const std::string why = meta ? "" : "no 'metadata' dictionary, so it was read as format 0: ";
            return fail(plistName + ": " + why + "frame '" + name + "': " + problem, error);
        }
        hasPolygons = hasPolygons || !pf.triangles.empty();
        parsed.push_back(std::move(pf));
    }

    // The page the sheet names, else the sheet's own name with ".png" (a renamed page).
    namespace fs = std::filesystem;
    std::vector<std::string> candidates;
    if (!textureName.empty()) candidates.push_back((fs::path(full).parent_path() / textureName).lexically_normal().string());
    const std::string ownName = fs::path(full).replace_extension(".png").string();
    if (candidates.empty() || candidates[0] != ownName) candidates.push_back(ownName);
    TextureCache& textures = TextureCache::getInstance();
    std::shared_ptr<Texture> texture;
    for (const std::string& candidate : candidates)
        if (!texture && files.isFileExist(candidate)) texture = textures.addImage(candidate);
    if (!texture) {
        std::string tried;
        for (const std::string& candidate : candidates) tried += (tried.empty() ? "'" : ", '") + candidate + "'";
        renderWarn("%s: texture missing (tried %s); its frames show the checker", plistName.c_str(), tried.c_str());
        texture = textures.getDefaultTexture();
        hasPolygons = false; // the checker stands in for the whole picture
    } else {
        const float tw = static_cast<float>(texture->getPixelWidth()), th = static_cast<float>(texture->getPixelHeight());
        for (const ParsedFrame& pf : parsed) {
            const float w = pf.rotated ? pf.rect.size.height : pf.rect.size.width;
            const float h = pf.rotated ? pf.rect.size.width : pf.rect.size.height;
            bool outside = pf.rect.origin.x < 0 || pf.rect.origin.y < 0 || pf.rect.origin.x + w > tw ||
                           pf.rect.origin.y + h > th;
            for (std::size_t i = 0; !outside && i + 1 < pf.verticesUV.size(); i += 2)
                outside = pf.verticesUV[i] < 0 || pf.verticesUV[i] > tw || pf.verticesUV[i + 1] < 0 || pf.verticesUV[i + 1] > th;
            if (outside)
                return fail(plistName + ": frame '" + pf.name + "' lies outside its " +
                                std::to_string(texture->getPixelWidth()) + "x" +
                                std::to_string(texture->getPixelHeight()) + " texture",
                            error);
        }
    }

    // A reload: frames the sheet added before and no longer has go with the old version.
    removeSpriteFramesFromFile(plistName);
    for (const ParsedFrame& pf : parsed) {
        auto frame = SpriteFrame::create(texture, pf.rect, pf.rotated, pf.offset, pf.original);
        frame->setSheet(full);
        if (hasPolygons && !pf.triangles.empty()) {
            const float tw = static_cast<float>(texture->getPixelWidth()), th = static_cast<float>(texture->getPixelHeight());
            FramePolygon polygon;
            for (std::size_t i = 0; i + 1 < pf.vertices.size(); i += 2) {
                polygon.positions.push_back({static_cast<float>(pf.vertices[i]),
                                             pf.original.height - static_cast<float>(pf.vertices[i + 1])});
                polygon.uvs.push_back({static_cast<float>(pf.verticesUV[i]) / tw, static_cast<float>(pf.verticesUV[i + 1]) / th});
            }
            polygon.indices = pf.triangles;
            frame->setPolygon(std::move(polygon));
        }
        frames_[pf.name] = frame;
        for (const std::string& alias : pf.aliases) frames_[alias] = frame;
    }
    return true;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plistName) {
    std::string full = FileUtils::getInstance().fullPathFor(plistName);
    if (full.empty()) full = plistName;
    for (auto it = frames_.begin(); it != frames_.end();) {
        if (it->second->getSheet() == full) it = frames_.erase(it);
        else ++it;
    }
}

std::shared_ptr<SpriteFrame> SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

void SpriteFrameCache::addSpriteFrame(const std::string& name, std::shared_ptr<SpriteFrame> frame) {
    if (frame) frames_[name] = std::move(frame);
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    frames_.erase(name);
}

} // namespace eng
