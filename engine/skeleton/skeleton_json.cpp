#include "engine/skeleton/skeleton_json.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/skeleton/atlas.h"
#include "engine/skeleton/skeleton_log.h"

namespace eng {

namespace {

using nlohmann::json;

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string q(const std::string& s) { return "'" + s + "'"; }

// What a file may use that this runtime reads past without building, in the order
// the load warning names them.
enum class Unbuilt {
    IkConstraints, TransformConstraints, PathConstraints, PhysicsConstraints, Meshes, DeformTimelines,
    PathAttachments, ClippingAttachments, PointAttachments, Sequences, DarkTint, InheritTimelines, SkinBones, Count
};
constexpr const char* kUnbuiltNames[] = {
    "IK constraints", "transform constraints", "path constraints", "physics constraints", "meshes",
    "deform timelines", "path attachments", "clipping attachments", "point attachments", "sequences",
    "dark tint", "inherit timelines", "skin bones",
};
static_assert(std::size(kUnbuiltNames) == static_cast<size_t>(Unbuilt::Count));

// True when j holds something: a non-empty array or object, or any other value.
bool holdsSomething(const nlohmann::json* j) {
    return j && !j->is_null() && !(j->is_structured() && j->empty());
}

class Loader {
public:
    Loader(const std::string& file, const Atlas* atlas, float scale, SkeletonData& data)
        : file_(file), atlas_(atlas), scale_(scale), d_(data) {}

    void load(const json& root);

private:
    const std::string& file_;
    const Atlas* atlas_;
    float scale_;
    SkeletonData& d_;
    bool unbuilt_[static_cast<size_t>(Unbuilt::Count)] = {};
    std::vector<std::unordered_map<std::string, int>> keyIndex_; // per slot: attachment key -> index

    void noteUnbuilt(Unbuilt feature) { unbuilt_[static_cast<size_t>(feature)] = true; }
    // Index of key among the slot's attachment keys, added when new.
    int internKey(int slot, const std::string& key) {
        auto& index = keyIndex_[static_cast<size_t>(slot)];
        auto [it, added] = index.emplace(key, static_cast<int>(index.size()));
        if (added) d_.slots[static_cast<size_t>(slot)].attachmentKeys.push_back(key);
        return it->second;
    }
    void indexSkins();
    void noteUnbuiltTimelines(const json& anim);

    [[noreturn]] void fail(const std::string& item, const std::string& what) const {
        throw LoadError(file_ + ": " + (item.empty() ? "" : item + ": ") + what);
    }

    // ---- typed reads: absent or null gives the default, a wrong type is an error ----
    const json* member(const json& obj, const char* key) const {
        auto it = obj.find(key);
        if (it == obj.end() || it->is_null()) return nullptr;
        return &*it;
    }
    float num(const json& obj, const char* key, float def, const std::string& item) const {
        const json* v = member(obj, key);
        if (!v) return def;
        if (!v->is_number()) fail(item, q(key) + " must be a number");
        return toFloat(*v, q(key), item);
    }
    // Checked before narrowing: a double past the float range has no float value.
    float toFloat(const json& v, const std::string& what, const std::string& item) const {
        const double d = v.get<double>();
        if (!std::isfinite(d) || std::abs(d) > static_cast<double>(FLT_MAX)) fail(item, what + " is out of range");
        return static_cast<float>(d);
    }
    int integer(const json& obj, const char* key, int def, const std::string& item) const {
        const json* v = member(obj, key);
        if (!v) return def;
        if (!v->is_number_integer()) fail(item, q(key) + " must be an integer");
        // Checked before narrowing: a wrapped value would pass every later range check.
        if (v->is_number_unsigned() ? v->get<std::uint64_t>() > static_cast<std::uint64_t>(INT_MAX)
                                    : (v->get<std::int64_t>() < INT_MIN || v->get<std::int64_t>() > INT_MAX))
            fail(item, q(key) + " is out of range");
        return v->get<int>();
    }
    std::string str(const json& obj, const char* key, const std::string& def, const std::string& item) const {
        const json* v = member(obj, key);
        if (!v) return def;
        if (!v->is_string()) fail(item, q(key) + " must be a string");
        return v->get<std::string>();
    }
    std::string requireStr(const json& obj, const char* key, const std::string& item) const {
        const json* v = member(obj, key);
        if (!v) fail(item, "missing " + q(key));
        if (!v->is_string()) fail(item, q(key) + " must be a string");
        return v->get<std::string>();
    }
    const json& requireObject(const json& v, const std::string& item) const {
        if (!v.is_object()) fail(item, "must be an object");
        return v;
    }
    const json* optArray(const json& obj, const char* key, const std::string& item) const {
        const json* v = member(obj, key);
        if (v && !v->is_array()) fail(item, q(key) + " must be an array");
        return v;
    }
    const json* optObject(const json& obj, const char* key, const std::string& item) const {
        const json* v = member(obj, key);
        if (v && !v->is_object()) fail(item, q(key) + " must be an object");
        return v;
    }
    SkeletonColor color(const std::string& hex, const std::string& item) const;
    SkeletonColor colorKey(const json& obj, const char* key, const std::string& item) const {
        const json* v = member(obj, key);
        if (!v) return SkeletonColor{};
        if (!v->is_string()) fail(item, q(key) + " must be a colour string");
        return color(v->get<std::string>(), item);
    }

    void loadBones(const json& root);
    void loadSlots(const json& root);
    void loadSkins(const json& root);
    void loadSkin(const std::string& name, const json& attachments);
    std::unique_ptr<Attachment> loadAttachment(const std::string& key, const json& a, int slot,
                                               const std::string& item);
    void loadEvents(const json& root);
    void loadAnimation(const std::string& name, const json& anim);
    void loadCurveKeys(const json& keys, CurveTimeline& tl, const std::string& item,
                       const std::vector<std::string>& fields, float defaultValue, float valueScale,
                       bool colorKeys);
    void loadDrawOrder(const json& keys, Animation& anim, const std::string& item);
};

SkeletonColor Loader::color(const std::string& hex, const std::string& item) const {
    if (hex.size() != 6 && hex.size() != 8) fail(item, "bad colour " + q(hex));
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        int byte = 0;
        for (size_t k = 0; k < 2; ++k) {
            char ch = hex[i * 2 + k];
            int nibble = (ch >= '0' && ch <= '9') ? ch - '0'
                         : (ch >= 'a' && ch <= 'f') ? ch - 'a' + 10
                         : (ch >= 'A' && ch <= 'F') ? ch - 'A' + 10 : -1;
            if (nibble < 0) fail(item, "bad colour " + q(hex));
            byte = byte * 16 + nibble;
        }
        c[i] = byte / 255.0f;
    }
    return SkeletonColor{c[0], c[1], c[2], c[3]};
}

void Loader::load(const json& root) {
    if (!root.is_object()) fail("", "the root must be an object");
    if (const json* sk = optObject(root, "skeleton", "skeleton")) {
        d_.version = str(*sk, "spine", "", "skeleton");
        d_.hash = str(*sk, "hash", "", "skeleton");
        d_.x = num(*sk, "x", 0, "skeleton") * scale_;
        d_.y = num(*sk, "y", 0, "skeleton") * scale_;
        d_.width = num(*sk, "width", 0, "skeleton") * scale_;
        d_.height = num(*sk, "height", 0, "skeleton") * scale_;
    }
    loadBones(root);
    loadSlots(root);
    loadSkins(root);
    loadEvents(root);
    if (const json* anims = optObject(root, "animations", "animations")) {
        for (auto it = anims->begin(); it != anims->end(); ++it) loadAnimation(it.key(), it.value());
    }
    indexSkins();
    if (holdsSomething(member(root, "ik"))) noteUnbuilt(Unbuilt::IkConstraints);
    if (holdsSomething(member(root, "transform"))) noteUnbuilt(Unbuilt::TransformConstraints);
    if (holdsSomething(member(root, "path"))) noteUnbuilt(Unbuilt::PathConstraints);
    if (holdsSomething(member(root, "physics"))) noteUnbuilt(Unbuilt::PhysicsConstraints);
    for (size_t f = 0; f < static_cast<size_t>(Unbuilt::Count); ++f)
        if (unbuilt_[f]) d_.unbuiltFeatures.push_back(kUnbuiltNames[f]);
}

void Loader::loadBones(const json& root) {
    const json* bones = optArray(root, "bones", "bones");
    if (!bones || bones->empty()) fail("bones", "the skeleton has no bones");
    for (size_t i = 0; i < bones->size(); ++i) {
        std::string item = "bones[" + std::to_string(i) + "]";
        const json& b = requireObject((*bones)[i], item);
        BoneData bd;
        bd.name = requireStr(b, "name", item);
        item = "bone " + q(bd.name);
        bd.index = static_cast<int>(i);
        if (d_.boneIndex.count(bd.name)) fail(item, "defined twice");
        if (const json* p = member(b, "parent")) {
            if (!p->is_string()) fail(item, "'parent' must be a string");
            bd.parent = d_.findBone(p->get<std::string>());
            if (bd.parent < 0) fail(item, "parent " + q(p->get<std::string>()) + " does not exist");
        }
        bd.length = num(b, "length", 0, item) * scale_;
        bd.x = num(b, "x", 0, item) * scale_;
        bd.y = num(b, "y", 0, item) * scale_;
        bd.rotation = num(b, "rotation", 0, item);
        bd.scaleX = num(b, "scaleX", 1, item);
        bd.scaleY = num(b, "scaleY", 1, item);
        bd.shearX = num(b, "shearX", 0, item);
        bd.shearY = num(b, "shearY", 0, item);
        std::string inherit = str(b, member(b, "inherit") ? "inherit" : "transform", "normal", item);
        if (inherit == "normal") bd.inherit = InheritMode::Normal;
        else if (inherit == "onlyTranslation") bd.inherit = InheritMode::OnlyTranslation;
        else if (inherit == "noRotationOrReflection") bd.inherit = InheritMode::NoRotationOrReflection;
        else if (inherit == "noScale") bd.inherit = InheritMode::NoScale;
        else if (inherit == "noScaleOrReflection") bd.inherit = InheritMode::NoScaleOrReflection;
        else fail(item, "unknown inherit mode " + q(inherit));
        d_.boneIndex.emplace(bd.name, bd.index);
        d_.bones.push_back(std::move(bd));
    }
}

void Loader::loadSlots(const json& root) {
    const json* slots = optArray(root, "slots", "slots");
    if (!slots) return;
    for (size_t i = 0; i < slots->size(); ++i) {
        std::string item = "slots[" + std::to_string(i) + "]";
        const json& s = requireObject((*slots)[i], item);
        SlotData sd;
        sd.name = requireStr(s, "name", item);
        item = "slot " + q(sd.name);
        sd.index = static_cast<int>(i);
        if (d_.slotIndex.count(sd.name)) fail(item, "defined twice");
        std::string bone = requireStr(s, "bone", item);
        sd.bone = d_.findBone(bone);
        if (sd.bone < 0) fail(item, "bone " + q(bone) + " does not exist");
        sd.color = colorKey(s, "color", item);
        (void)colorKey(s, "dark", item); // validated, not used: no two-colour tinting (warned)
        sd.attachment = str(s, "attachment", "", item);
        std::string blend = str(s, "blend", "normal", item);
        if (blend == "normal") sd.blend = BlendMode::Normal;
        else if (blend == "additive") sd.blend = BlendMode::Additive;
        else if (blend == "multiply") sd.blend = BlendMode::Multiply;
        else if (blend == "screen") sd.blend = BlendMode::Screen;
        else fail(item, "unknown blend mode " + q(blend));
        if (member(s, "dark")) noteUnbuilt(Unbuilt::DarkTint);
        d_.slotIndex.emplace(sd.name, sd.index);
        d_.slots.push_back(std::move(sd));
        keyIndex_.emplace_back();
        const std::string& setup = d_.slots.back().attachment;
        if (!setup.empty()) d_.slots.back().attachmentKey = internKey(static_cast<int>(i), setup);
    }
}

void Loader::loadSkins(const json& root) {
    const json* skins = member(root, "skins");
    if (!skins) return;
    if (skins->is_array()) {
        for (size_t i = 0; i < skins->size(); ++i) {
            std::string item = "skins[" + std::to_string(i) + "]";
            const json& s = requireObject((*skins)[i], item);
            std::string name = requireStr(s, "name", item);
            // Bones and constraints active only with this skin: all of them always act.
            if (holdsSomething(member(s, "bones"))) noteUnbuilt(Unbuilt::SkinBones);
            const json* att = optObject(s, "attachments", "skin " + q(name));
            loadSkin(name, att ? *att : json::object());
        }
    } else if (skins->is_object()) { // the form written before 3.8
        for (auto it = skins->begin(); it != skins->end(); ++it)
            loadSkin(it.key(), requireObject(it.value(), "skin " + q(it.key())));
    } else {
        fail("skins", "must be an array");
    }
    d_.defaultSkin = d_.findSkin("default");
}

void Loader::loadSkin(const std::string& name, const json& attachments) {
    std::string item = "skin " + q(name);
    if (d_.findSkin(name)) fail(item, "defined twice");
    auto skin = std::make_unique<Skin>();
    skin->name = name;
    skin->attachments.resize(d_.slots.size());
    for (auto s = attachments.begin(); s != attachments.end(); ++s) {
        int slot = d_.findSlot(s.key());
        std::string slotItem = item + ": slot " + q(s.key());
        if (slot < 0) fail(item, "slot " + q(s.key()) + " does not exist");
        requireObject(s.value(), slotItem);
        for (auto a = s.value().begin(); a != s.value().end(); ++a) {
            std::string attItem = slotItem + ": attachment " + q(a.key());
            auto att = loadAttachment(a.key(), requireObject(a.value(), attItem), slot, attItem);
            internKey(slot, a.key()); // skipped kinds too: keys may show them (as nothing)
            if (att) skin->attachments[slot].emplace(a.key(), std::move(att));
        }
    }
    d_.skins.push_back(std::move(skin));
}

std::unique_ptr<Attachment> Loader::loadAttachment(const std::string& key, const json& a, int slot,
                                                   const std::string& item) {
    (void)slot;
    std::string type = str(a, "type", "region", item);
    std::string name = str(a, "name", key, item);
    if (type == "region") {
        auto r = std::make_unique<RegionAttachment>();
        r->type = AttachmentType::Region;
        r->name = name;
        r->path = str(a, "path", name, item);
        r->x = num(a, "x", 0, item) * scale_;
        r->y = num(a, "y", 0, item) * scale_;
        r->rotation = num(a, "rotation", 0, item);
        r->scaleX = num(a, "scaleX", 1, item);
        r->scaleY = num(a, "scaleY", 1, item);
        if (!member(a, "width") || !member(a, "height")) fail(item, "missing 'width' or 'height'");
        r->width = num(a, "width", 0, item) * scale_;
        r->height = num(a, "height", 0, item) * scale_;
        r->color = colorKey(a, "color", item);
        if (member(a, "sequence")) noteUnbuilt(Unbuilt::Sequences);

        float pw = r->width, ph = r->height, ow = r->width, oh = r->height, ox = 0, oy = 0;
        if (atlas_) {
            r->region = atlas_->findRegion(r->path);
            if (!r->region) fail(item, "region " + q(r->path) + " is not in the atlas");
            pw = static_cast<float>(r->region->packedWidth);
            ph = static_cast<float>(r->region->packedHeight);
            ow = static_cast<float>(r->region->originalWidth);
            oh = static_cast<float>(r->region->originalHeight);
            ox = static_cast<float>(r->region->offsetX);
            oy = static_cast<float>(r->region->offsetY);
            r->region->getCornerUVs(r->uvs);
        } else {
            const float uvs[8] = {0, 1, 0, 0, 1, 0, 1, 1};
            std::copy(uvs, uvs + 8, r->uvs);
        }
        if (ow <= 0 || oh <= 0) {
            // A zero-sized region draws nothing; keep the corners collapsed instead of dividing by 0.
            std::fill(r->offsets, r->offsets + 8, 0.0f);
        } else {
            float kx = r->width / ow * r->scaleX, ky = r->height / oh * r->scaleY;
            float x1 = -r->width * r->scaleX / 2 + ox * kx, y1 = -r->height * r->scaleY / 2 + oy * ky;
            float x2 = x1 + pw * kx, y2 = y1 + ph * ky;
            const float local[8] = {x1, y1, x1, y2, x2, y2, x2, y1};
            float c = std::cos(r->rotation * kDegToRad), s = std::sin(r->rotation * kDegToRad);
            for (int i = 0; i < 4; ++i) {
                float px = local[i * 2], py = local[i * 2 + 1];
                r->offsets[i * 2] = c * px - s * py + r->x;
                r->offsets[i * 2 + 1] = s * px + c * py + r->y;
            }
        }
        return r;
    }
    if (type == "boundingbox") {
        auto bb = std::make_unique<BoundingBoxAttachment>();
        bb->type = AttachmentType::BoundingBox;
        bb->name = name;
        bb->vertexCount = integer(a, "vertexCount", -1, item);
        if (bb->vertexCount < 0) fail(item, "missing or negative 'vertexCount'");
        const json* verts = optArray(a, "vertices", item);
        if (!verts) fail(item, "missing 'vertices'");
        std::vector<float> v;
        v.reserve(verts->size());
        for (const json& n : *verts) {
            if (!n.is_number()) fail(item, "'vertices' must hold numbers");
            v.push_back(toFloat(n, "a number in 'vertices'", item));
        }
        if (v.size() == static_cast<size_t>(bb->vertexCount) * 2) {
            for (float& f : v) f *= scale_;
            bb->vertices = std::move(v);
            return bb;
        }
        // Weighted: per vertex a bone count, then (bone, x, y, weight) per bone.
        size_t i = 0;
        for (int vert = 0; vert < bb->vertexCount; ++vert) {
            if (i >= v.size()) fail(item, "'vertices' ends early for " + std::to_string(bb->vertexCount) + " vertices");
            // Range and wholeness are checked on the float: converting one outside the
            // range of int is undefined.
            if (!(v[i] >= 1 && v[i] <= static_cast<float>(v.size())) || std::floor(v[i]) != v[i])
                fail(item, "bad bone count in 'vertices'");
            const int count = static_cast<int>(v[i]);
            ++i;
            bb->bones.push_back(count);
            for (int k = 0; k < count; ++k, i += 4) {
                if (i + 4 > v.size()) fail(item, "'vertices' ends early for " + std::to_string(bb->vertexCount) + " vertices");
                if (!(v[i] >= 0 && v[i] < static_cast<float>(d_.bones.size())) || std::floor(v[i]) != v[i])
                    fail(item, "bone index " + std::to_string(v[i]) + " in 'vertices' does not exist");
                const int bone = static_cast<int>(v[i]);
                bb->bones.push_back(bone);
                bb->vertices.push_back(v[i + 1] * scale_);
                bb->vertices.push_back(v[i + 2] * scale_);
                bb->vertices.push_back(v[i + 3]);
            }
        }
        if (i != v.size()) fail(item, "'vertices' has " + std::to_string(v.size()) + " numbers, which fits neither form");
        return bb;
    }
    // Kinds this runtime does not build: the key exists (a timeline may show it, as
    // nothing) and the load warns.
    if (type == "mesh" || type == "linkedmesh") noteUnbuilt(Unbuilt::Meshes);
    else if (type == "path") noteUnbuilt(Unbuilt::PathAttachments);
    else if (type == "clipping") noteUnbuilt(Unbuilt::ClippingAttachments);
    else if (type == "point") noteUnbuilt(Unbuilt::PointAttachments);
    else fail(item, "unknown attachment type " + q(type));
    return nullptr;
}

void Loader::loadEvents(const json& root) {
    const json* events = optObject(root, "events", "events");
    if (!events) return;
    for (auto it = events->begin(); it != events->end(); ++it) {
        std::string item = "event " + q(it.key());
        const json& e = requireObject(it.value(), item);
        EventData ed;
        ed.name = it.key();
        ed.intValue = integer(e, "int", 0, item);
        ed.floatValue = num(e, "float", 0, item);
        ed.stringValue = str(e, "string", "", item);
        ed.audioPath = str(e, "audio", "", item);
        ed.volume = num(e, "volume", 1, item);
        ed.balance = num(e, "balance", 0, item);
        d_.events.push_back(std::move(ed));
    }
}

// The last "time" anywhere inside an animation: covers every timeline kind,
// including those this runtime skips, so durations match the editor's.
// Sets tooDeep past kMaxNesting levels: real files nest a few levels, a hostile one
// could nest deep enough to exhaust the stack of this walk.
// Sets outOfRange for a time beyond the range of float.
constexpr int kMaxNesting = 256;
float maxKeyTime(const json& j, bool& tooDeep, bool& outOfRange, int depth = 0) {
    float best = 0;
    if (depth > kMaxNesting) {
        tooDeep = true;
        return best;
    }
    if (j.is_object()) {
        auto t = j.find("time");
        if (t != j.end() && t->is_number()) {
            const double d = t->get<double>();
            if (std::abs(d) > static_cast<double>(FLT_MAX)) outOfRange = true;
            else best = static_cast<float>(d);
        }
    }
    for (const auto& v : j) {
        if (tooDeep || outOfRange) break;
        if (v.is_structured()) best = std::max(best, maxKeyTime(v, tooDeep, outOfRange, depth + 1));
    }
    return best;
}

void Loader::loadCurveKeys(const json& keys, CurveTimeline& tl, const std::string& item,
                           const std::vector<std::string>& fields, float defaultValue, float valueScale,
                           bool colorKeys) {
    if (!keys.is_array()) fail(item, "keys must be an array");
    const int ch = tl.channels;
    const size_t n = keys.size();
    tl.times.resize(n);
    tl.values.resize(n * ch);
    tl.curves.assign(n, CurveType::Linear);
    // Absolute control points per key and channel (cx1, cy1, cx2, cy2), sampled once
    // every key's value is known; 3.8 curves are normalised and resolved then too.
    std::vector<float> controls(n * ch * 4, 0.0f);
    std::vector<float> normalised(n * 4, -1.0f);
    for (size_t i = 0; i < n; ++i) {
        std::string keyItem = item + ": key " + std::to_string(i);
        const json& k = requireObject(keys[i], keyItem);
        tl.times[i] = num(k, "time", 0, keyItem);
        if (i > 0 && tl.times[i] < tl.times[i - 1]) fail(keyItem, "time goes backwards");
        if (colorKeys) {
            SkeletonColor c = colorKey(k, fields[0].c_str(), keyItem);
            const float rgba[4] = {c.r, c.g, c.b, c.a};
            std::copy(rgba, rgba + ch, &tl.values[i * ch]);
        } else {
            for (int c = 0; c < ch; ++c) {
                const char* field = fields[c].c_str();
                // 3.8 rotate keys call their value "angle".
                if (fields[c] == "value" && !member(k, "value") && member(k, "angle")) field = "angle";
                tl.values[i * ch + c] = num(k, field, defaultValue, keyItem) * valueScale;
            }
        }
        const json* curve = member(k, "curve");
        if (!curve) continue;
        if (curve->is_string()) {
            if (curve->get<std::string>() != "stepped") fail(keyItem, "unknown curve " + q(curve->get<std::string>()));
            tl.curves[i] = CurveType::Stepped;
        } else if (curve->is_array()) {
            if (curve->size() != static_cast<size_t>(ch) * 4) {
                fail(keyItem, "'curve' must hold " + std::to_string(ch * 4) + " numbers");
            }
            tl.curves[i] = CurveType::Bezier;
            for (int c = 0; c < ch * 4; ++c) {
                if (!(*curve)[c].is_number()) fail(keyItem, "'curve' must hold numbers");
                // Odd entries are values, scaled like the channel values.
                float f = toFloat((*curve)[c], "'curve'", keyItem);
                controls[i * ch * 4 + c] = (c % 2 == 1) ? f * valueScale : f;
            }
        } else if (curve->is_number()) {
            tl.curves[i] = CurveType::Bezier;
            normalised[i * 4] = curve->get<float>();
            normalised[i * 4 + 1] = num(k, "c2", 0, keyItem);
            normalised[i * 4 + 2] = num(k, "c3", 1, keyItem);
            normalised[i * 4 + 3] = num(k, "c4", 1, keyItem);
        } else {
            fail(keyItem, "'curve' must be \"stepped\" or an array of numbers");
        }
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        if (tl.curves[i] != CurveType::Bezier) continue;
        const float t0 = tl.times[i], t1 = tl.times[i + 1];
        for (int c = 0; c < ch; ++c) {
            float* b = &controls[(i * ch + c) * 4];
            if (normalised[i * 4] >= 0) {
                const float v0 = tl.values[i * ch + c], v1 = tl.values[(i + 1) * ch + c];
                b[0] = t0 + normalised[i * 4] * (t1 - t0);
                b[1] = v0 + normalised[i * 4 + 1] * (v1 - v0);
                b[2] = t0 + normalised[i * 4 + 2] * (t1 - t0);
                b[3] = v0 + normalised[i * 4 + 3] * (v1 - v0);
            }
            tl.setBezier(i, c, b[0], b[1], b[2], b[3]);
        }
    }
}

void Loader::loadDrawOrder(const json& keys, Animation& anim, const std::string& item) {
    if (!keys.is_array()) fail(item, "must be an array");
    DrawOrderTimeline tl;
    const int slotCount = static_cast<int>(d_.slots.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        std::string keyItem = item + ": key " + std::to_string(i);
        const json& k = requireObject(keys[i], keyItem);
        float time = num(k, "time", 0, keyItem);
        if (!tl.times.empty() && time < tl.times.back()) fail(keyItem, "time goes backwards");
        tl.times.push_back(time);
        std::vector<int> order;
        if (const json* offsets = optArray(k, "offsets", keyItem)) {
            // Slots named in offsets move by their offset; the others keep their
            // relative order and fill the remaining places.
            order.assign(slotCount, -1);
            std::vector<int> unchanged;
            int original = 0;
            for (const json& o : *offsets) {
                requireObject(o, keyItem);
                std::string slotName = requireStr(o, "slot", keyItem);
                int slot = d_.findSlot(slotName);
                if (slot < 0) fail(keyItem, "slot " + q(slotName) + " does not exist");
                if (slot < original) fail(keyItem, "offsets are not in slot order");
                while (original != slot) unchanged.push_back(original++);
                const long long target = static_cast<long long>(original) + integer(o, "offset", 0, keyItem);
                if (target < 0 || target >= slotCount || order[target] != -1)
                    fail(keyItem, "offset of slot " + q(slotName) + " is out of range");
                order[target] = original++;
            }
            while (original < slotCount) unchanged.push_back(original++);
            for (int s = slotCount - 1; s >= 0; --s) {
                if (order[s] != -1) continue;
                if (unchanged.empty()) fail(keyItem, "offsets overlap");
                order[s] = unchanged.back();
                unchanged.pop_back();
            }
        }
        tl.orders.push_back(std::move(order));
    }
    anim.drawOrder = std::move(tl);
}

void Loader::loadAnimation(const std::string& name, const json& a) {
    std::string item = "animation " + q(name);
    requireObject(a, item);
    Animation anim;
    anim.name = name;
    bool tooDeep = false, outOfRange = false;
    anim.duration = maxKeyTime(a, tooDeep, outOfRange);
    if (tooDeep) fail(item, "nested deeper than " + std::to_string(kMaxNesting) + " levels");
    // Timelines read below name the key of a bad time; one in a skipped kind is caught here.
    const bool badTimeInSkippedKind = outOfRange;
    noteUnbuiltTimelines(a);

    if (const json* bones = optObject(a, "bones", item)) {
        for (auto b = bones->begin(); b != bones->end(); ++b) {
            int bone = d_.findBone(b.key());
            if (bone < 0) fail(item, "bone " + q(b.key()) + " does not exist");
            std::string boneItem = item + ": bone " + q(b.key());
            requireObject(b.value(), boneItem);
            for (auto t = b.value().begin(); t != b.value().end(); ++t) {
                struct Kind { const char* name; BoneProperty prop; int channels; float def; bool scaled; };
                static const Kind kinds[] = {
                    {"rotate", BoneProperty::Rotate, 1, 0, false},
                    {"translate", BoneProperty::Translate, 2, 0, true},
                    {"translatex", BoneProperty::TranslateX, 1, 0, true},
                    {"translatey", BoneProperty::TranslateY, 1, 0, true},
                    {"scale", BoneProperty::Scale, 2, 1, false},
                    {"scalex", BoneProperty::ScaleX, 1, 1, false},
                    {"scaley", BoneProperty::ScaleY, 1, 1, false},
                    {"shear", BoneProperty::Shear, 2, 0, false},
                    {"shearx", BoneProperty::ShearX, 1, 0, false},
                    {"sheary", BoneProperty::ShearY, 1, 0, false},
                };
                const Kind* kind = nullptr;
                for (const Kind& k : kinds) if (t.key() == k.name) kind = &k;
                if (!kind) { // counted in the duration, not applied
                    if (t.key() == "inherit") noteUnbuilt(Unbuilt::InheritTimelines);
                    continue;
                }
                BoneTimeline tl;
                tl.bone = bone;
                tl.property = kind->prop;
                tl.curve.channels = kind->channels;
                std::vector<std::string> fields = kind->channels == 2 ? std::vector<std::string>{"x", "y"}
                                                                      : std::vector<std::string>{"value"};
                loadCurveKeys(t.value(), tl.curve, boneItem + ": " + t.key(), fields, kind->def,
                              kind->scaled ? scale_ : 1.0f, false);
                if (!tl.curve.times.empty()) anim.bones.push_back(std::move(tl));
            }
        }
    }
    if (const json* slots = optObject(a, "slots", item)) {
        for (auto s = slots->begin(); s != slots->end(); ++s) {
            int slot = d_.findSlot(s.key());
            if (slot < 0) fail(item, "slot " + q(s.key()) + " does not exist");
            std::string slotItem = item + ": slot " + q(s.key());
            requireObject(s.value(), slotItem);
            for (auto t = s.value().begin(); t != s.value().end(); ++t) {
                const std::string& kind = t.key();
                std::string tlItem = slotItem + ": " + kind;
                if (kind == "attachment") {
                    if (!t.value().is_array()) fail(tlItem, "keys must be an array");
                    AttachmentTimeline tl;
                    tl.slot = slot;
                    for (size_t i = 0; i < t.value().size(); ++i) {
                        std::string keyItem = tlItem + ": key " + std::to_string(i);
                        const json& k = requireObject(t.value()[i], keyItem);
                        float time = num(k, "time", 0, keyItem);
                        if (!tl.times.empty() && time < tl.times.back()) fail(keyItem, "time goes backwards");
                        tl.times.push_back(time);
                        const json* n = member(k, "name");
                        if (n && !n->is_string()) fail(keyItem, "'name' must be a string or null");
                        tl.keys.push_back(n ? internKey(slot, n->get<std::string>()) : -1);
                    }
                    if (!tl.times.empty()) anim.attachments.push_back(std::move(tl));
                    continue;
                }
                SlotColorTimeline tl;
                tl.slot = slot;
                if (kind == "rgba" || kind == "color") { // "color" is the 3.8 name
                    tl.property = SlotColorProperty::Rgba;
                    tl.curve.channels = 4;
                    loadCurveKeys(t.value(), tl.curve, tlItem, {"color"}, 1, 1, true);
                } else if (kind == "rgb") {
                    tl.property = SlotColorProperty::Rgb;
                    tl.curve.channels = 3;
                    loadCurveKeys(t.value(), tl.curve, tlItem, {"color"}, 1, 1, true);
                } else if (kind == "alpha") {
                    tl.property = SlotColorProperty::Alpha;
                    tl.curve.channels = 1;
                    loadCurveKeys(t.value(), tl.curve, tlItem, {"value"}, 1, 1, false);
                } else {
                    // rgba2, rgb2, twoColor: no dark tint; other names are not timelines we know
                    if (kind == "rgba2" || kind == "rgb2" || kind == "twoColor") noteUnbuilt(Unbuilt::DarkTint);
                    continue;
                }
                if (!tl.curve.times.empty()) anim.colors.push_back(std::move(tl));
            }
        }
    }
    const json* drawOrder = member(a, "drawOrder");
    if (!drawOrder) drawOrder = member(a, "draworder");
    if (drawOrder) loadDrawOrder(*drawOrder, anim, item + ": drawOrder");

    if (const json* events = optArray(a, "events", item)) {
        for (size_t i = 0; i < events->size(); ++i) {
            std::string keyItem = item + ": events: key " + std::to_string(i);
            const json& k = requireObject((*events)[i], keyItem);
            EventKey ek;
            ek.time = num(k, "time", 0, keyItem);
            std::string evName = requireStr(k, "name", keyItem);
            auto it = std::find_if(d_.events.begin(), d_.events.end(), [&](const EventData& e) { return e.name == evName; });
            if (it == d_.events.end()) fail(keyItem, "event " + q(evName) + " does not exist");
            ek.event = static_cast<int>(it - d_.events.begin());
            ek.intValue = integer(k, "int", it->intValue, keyItem);
            ek.floatValue = num(k, "float", it->floatValue, keyItem);
            ek.stringValue = str(k, "string", it->stringValue, keyItem);
            ek.volume = num(k, "volume", it->volume, keyItem);
            ek.balance = num(k, "balance", it->balance, keyItem);
            anim.events.push_back(std::move(ek));
        }
        std::stable_sort(anim.events.begin(), anim.events.end(),
                         [](const EventKey& x, const EventKey& y) { return x.time < y.time; });
    }
    if (badTimeInSkippedKind) fail(item, "a key's 'time' is out of range");
    d_.animationIndex.emplace(name, static_cast<int>(d_.animations.size()));
    d_.animations.push_back(std::move(anim));
}

void Loader::noteUnbuiltTimelines(const json& anim) {
    if (holdsSomething(member(anim, "ik"))) noteUnbuilt(Unbuilt::IkConstraints);
    if (holdsSomething(member(anim, "transform"))) noteUnbuilt(Unbuilt::TransformConstraints);
    if (holdsSomething(member(anim, "path"))) noteUnbuilt(Unbuilt::PathConstraints);
    if (holdsSomething(member(anim, "physics"))) noteUnbuilt(Unbuilt::PhysicsConstraints);
    if (holdsSomething(member(anim, "deform"))) noteUnbuilt(Unbuilt::DeformTimelines); // the 3.8 name
    // 4.x: attachments -> skin -> slot -> attachment -> {deform, sequence}.
    const json* attachments = member(anim, "attachments");
    if (!attachments || !attachments->is_object()) return;
    for (const json& skin : *attachments) {
        if (!skin.is_object()) continue;
        for (const json& slot : skin) {
            if (!slot.is_object()) continue;
            for (const json& attachment : slot) {
                if (!attachment.is_object()) continue;
                if (holdsSomething(member(attachment, "deform"))) noteUnbuilt(Unbuilt::DeformTimelines);
                if (holdsSomething(member(attachment, "sequence"))) noteUnbuilt(Unbuilt::Sequences);
            }
        }
    }
}

void Loader::indexSkins() {
    for (auto& skin : d_.skins) {
        skin->byKey.resize(d_.slots.size());
        for (size_t slot = 0; slot < d_.slots.size(); ++slot) {
            auto& keys = skin->byKey[slot];
            keys.assign(d_.slots[slot].attachmentKeys.size(), nullptr);
            for (const auto& [key, attachment] : skin->attachments[slot])
                keys[static_cast<size_t>(keyIndex_[slot].at(key))] = attachment.get();
        }
    }
}

} // namespace

std::shared_ptr<const SkeletonData> loadSkeletonData(const std::string& jsonText, const std::string& fileName,
                                                     const Atlas* atlas, float scale, std::string* error) {
    auto report = [&](const std::string& msg) {
        if (error) *error = msg;
        return nullptr;
    };
    if (!(scale > 0) || !std::isfinite(scale)) return report(fileName + ": load scale must be positive");
    json root;
    try {
        root = json::parse(jsonText);
    } catch (const json::parse_error& e) {
        return report(fileName + ": JSON syntax error at byte " + std::to_string(e.byte) + ": " + e.what());
    } catch (const json::out_of_range& e) { // a number beyond a double, such as 1e400
        return report(fileName + ": JSON number out of range: " + e.what());
    }
    auto data = std::make_shared<SkeletonData>();
    data->fileName = fileName;
    try {
        Loader(fileName, atlas, scale, *data).load(root);
    } catch (const LoadError& e) {
        return report(e.what());
    } catch (const json::exception& e) { // a type mismatch the typed reads did not foresee
        return report(fileName + ": " + e.what());
    }
    if (!data->unbuiltFeatures.empty()) {
        std::string list;
        for (const std::string& f : data->unbuiltFeatures) list += (list.empty() ? "" : ", ") + f;
        skeletonWarn("%s: loaded without %s (not built by this runtime; they have no effect)", fileName.c_str(),
                     list.c_str());
    }
    return data;
}

} // namespace eng
