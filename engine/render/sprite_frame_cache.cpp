#include "engine/render/sprite_frame_cache.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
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
        if (end == begin || !std::isfinite(v)) return false;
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

struct ParsedFrame {
    std::string name;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size original;
    std::vector<std::string> aliases;
};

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
        if (r.braced("spriteSourceSize", false, 2, s)) out.original = {s[0], s[1]};
        if (const Value* a = dict.count("aliases") ? &dict.at("aliases") : nullptr) {
            if (a->getType() != Value::Type::Vector && r.problem.empty()) r.problem = "key 'aliases' is not an array";
            for (const Value& alias : a->asVector()) out.aliases.push_back(alias.asString());
        }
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

    int format = 0;
    std::string textureName;
    if (const Value* meta = root.count("metadata") ? &root.at("metadata") : nullptr) {
        if (const Value* f = meta->find("format")) format = f->asInt();
        if (const Value* t = meta->find("textureFileName")) textureName = t->asString();
        if (textureName.empty())
            if (const Value* t = meta->find("realTextureFileName")) textureName = t->asString();
    }
    if (format < 0 || format > kMaxSheetFormat)
        return fail(plistName + ": metadata.format " + std::to_string(format) + " is not supported (0 to 3)", error);
    const Value* framesValue = root.count("frames") ? &root.at("frames") : nullptr;
    if (!framesValue || framesValue->getType() != Value::Type::Map)
        return fail(plistName + ": missing dictionary 'frames'", error);

    std::vector<ParsedFrame> parsed;
    for (const auto& [name, entry] : framesValue->asMap()) {
        ParsedFrame pf;
        std::string problem;
        if (entry.getType() != Value::Type::Map) problem = "not a dictionary";
        else readFrame(format, name, entry.asMap(), pf, problem);
        if (!problem.empty()) return fail(plistName + ": frame '" + name + "': " + problem, error);
        parsed.push_back(std::move(pf));
    }

    namespace fs = std::filesystem;
    const fs::path plistPath(full);
    std::string texturePath = textureName.empty()
                                  ? fs::path(full).replace_extension(".png").string()
                                  : (plistPath.parent_path() / textureName).lexically_normal().string();
    TextureCache& textures = TextureCache::getInstance();
    std::shared_ptr<Texture> texture = textures.addImage(texturePath);
    if (!texture) {
        renderWarn("%s: texture '%s' missing; its frames show the checker", plistName.c_str(), texturePath.c_str());
        texture = textures.getDefaultTexture();
    } else {
        for (const ParsedFrame& pf : parsed) {
            const float w = pf.rotated ? pf.rect.size.height : pf.rect.size.width;
            const float h = pf.rotated ? pf.rect.size.width : pf.rect.size.height;
            if (pf.rect.origin.x < 0 || pf.rect.origin.y < 0 || pf.rect.origin.x + w > texture->getPixelWidth() ||
                pf.rect.origin.y + h > texture->getPixelHeight())
                return fail(plistName + ": frame '" + pf.name + "' lies outside its " +
                                std::to_string(texture->getPixelWidth()) + "x" +
                                std::to_string(texture->getPixelHeight()) + " texture",
                            error);
        }
    }

    for (const ParsedFrame& pf : parsed) {
        auto frame = SpriteFrame::create(texture, pf.rect, pf.rotated, pf.offset, pf.original);
        frame->setSheet(full);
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
