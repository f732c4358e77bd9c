// Authoring library: writes skeleton JSON (4.x field names) and atlas text from code.
// Header-only, so tools and tests use it with #include "skelauthor/skel_author.h"
// and nothing to link. Output loads unchanged in engine/skeleton.
//
//   skelauthor::SkeletonAuthor s("4.2.0");
//   s.bone("root");
//   s.bone("hips", "root").at(0, 90);
//   s.slot("body", "hips").shows("body");
//   s.region("body", "body", 80, 120, {.y = 20});
//   s.slot("attack_box", "hips");
//   s.box("attack_box", 30, 10, 60, 20);        // rectangle, hidden in setup
//   auto& a = s.animation("attack_01");
//   a.rotate("hips", 0, 0).rotate("hips", 0.2, 30, skelauthor::Curve::easeInOut());
//   a.show("attack_box", "attack_box", 0.1, 0.2); // visible from 0.1 s to 0.2 s
//   std::string json = s.toString();
//
// Errors in the description (a parent or slot that does not exist) throw
// std::invalid_argument from toJson / toString.
#pragma once

#include <algorithm>
#include <cstdio>
#include <deque>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace skelauthor {

using Json = nlohmann::ordered_json; // keeps the order things were added in

// Shape of the segment from a key to the next one. Bezier control points are
// given normalised to the segment (0..1 in time and in value), like an editor's
// curve dialog; the writer converts them to the file's absolute form.
struct Curve {
    enum class Kind { Linear, Stepped, Bezier } kind = Kind::Linear;
    double cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;

    static Curve linear() { return {}; }
    static Curve stepped() { return {Kind::Stepped}; }
    static Curve bezier(double cx1, double cy1, double cx2, double cy2) { return {Kind::Bezier, cx1, cy1, cx2, cy2}; }
    static Curve easeInOut() { return bezier(0.25, 0, 0.75, 1); } // symmetric: mid time gives mid value
    static Curve easeIn() { return bezier(0.42, 0, 1, 1); }
    static Curve easeOut() { return bezier(0, 0, 0.58, 1); }
};

struct BoneDef {
    std::string name, parent; // parent empty = root
    double length = 0, x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;

    BoneDef& at(double px, double py) { x = px; y = py; return *this; }
    BoneDef& rotated(double degrees) { rotation = degrees; return *this; }
    BoneDef& scaled(double sx, double sy) { scaleX = sx; scaleY = sy; return *this; }
    BoneDef& sheared(double sx, double sy) { shearX = sx; shearY = sy; return *this; }
    BoneDef& withLength(double l) { length = l; return *this; }
};

struct SlotDef {
    std::string name, bone;
    std::string color = "FFFFFFFF"; // RRGGBBAA
    std::string attachment;         // setup attachment key, empty = none
    std::string blend = "normal";   // normal, additive, multiply, screen

    SlotDef& shows(const std::string& key) { attachment = key; return *this; }
    SlotDef& tinted(const std::string& rrggbbaa) { color = rrggbbaa; return *this; }
    SlotDef& blended(const std::string& mode) { blend = mode; return *this; }
};

// Optional region placement in the slot bone's space (points, degrees).
struct RegionOptions {
    double x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    std::string path = {};  // atlas region; empty = the attachment key
    std::string color = {}; // RRGGBBAA; empty = white
};

struct EventOptions {
    int intValue = 0;
    double floatValue = 0;
    std::string stringValue = {}, audio = {};
};

class AnimationDef {
public:
    // Bone keys, relative to the setup pose as the format defines them:
    // rotation adds degrees, translate and shear add, scale multiplies.
    AnimationDef& rotate(const std::string& bone, double t, double degrees, Curve c = {}) {
        return boneKey(bone, "rotate", t, {degrees}, c);
    }
    AnimationDef& translate(const std::string& bone, double t, double x, double y, Curve c = {}) {
        return boneKey(bone, "translate", t, {x, y}, c);
    }
    AnimationDef& scale(const std::string& bone, double t, double sx, double sy, Curve c = {}) {
        return boneKey(bone, "scale", t, {sx, sy}, c);
    }
    AnimationDef& shear(const std::string& bone, double t, double x, double y, Curve c = {}) {
        return boneKey(bone, "shear", t, {x, y}, c);
    }
    // Slot attachment keys hold until the next key; std::nullopt hides.
    AnimationDef& attachment(const std::string& slot, double t, std::optional<std::string> key) {
        slotTimeline(slot).attachments.push_back({t, std::move(key)});
        return *this;
    }
    AnimationDef& hide(const std::string& slot, double t) { return attachment(slot, t, std::nullopt); }
    // Shows key on slot from time `from` until `to` (hidden again from `to`).
    AnimationDef& show(const std::string& slot, const std::string& key, double from, double to) {
        attachment(slot, from, key);
        return hide(slot, to);
    }
    AnimationDef& color(const std::string& slot, double t, const std::string& rrggbbaa, Curve c = {}) {
        slotTimeline(slot).rgba.push_back({t, rrggbbaa, c});
        return *this;
    }
    AnimationDef& alpha(const std::string& slot, double t, double a, Curve c = {}) {
        slotTimeline(slot).alpha.push_back({t, {a}, c});
        return *this;
    }
    AnimationDef& event(double t, const std::string& name) { events_.push_back({t, name}); return *this; }
    // Draw-order key: each listed slot moves by offset places from its setup index.
    AnimationDef& drawOrder(double t, std::vector<std::pair<std::string, int>> offsets) {
        drawOrder_.push_back({t, std::move(offsets)});
        return *this;
    }
    // Makes the animation last at least until t seconds although no key lies there.
    AnimationDef& lastsUntil(double t) { lastsUntil_ = t; return *this; }

    Json toJson() const;

private:
    struct Key { double time; std::vector<double> values; Curve curve; };
    struct ColorKey { double time; std::string color; Curve curve; };
    struct AttachmentKey { double time; std::optional<std::string> name; };
    struct SlotTimelines {
        std::vector<AttachmentKey> attachments;
        std::vector<ColorKey> rgba;
        std::vector<Key> alpha;
    };
    struct DrawOrderKey { double time; std::vector<std::pair<std::string, int>> offsets; };

    AnimationDef& boneKey(const std::string& bone, const char* kind, double t, std::vector<double> v, Curve c) {
        auto& tls = bones_[indexOf(boneOrder_, bone)];
        tls[kind].push_back({t, std::move(v), c});
        return *this;
    }
    SlotTimelines& slotTimeline(const std::string& slot) { return slots_[indexOf(slotOrder_, slot)]; }
    static size_t indexOf(std::vector<std::string>& order, const std::string& name) {
        auto it = std::find(order.begin(), order.end(), name);
        if (it != order.end()) return static_cast<size_t>(it - order.begin());
        order.push_back(name);
        return order.size() - 1;
    }
    template <class K> static std::vector<K> sorted(std::vector<K> keys) {
        std::stable_sort(keys.begin(), keys.end(), [](const K& a, const K& b) { return a.time < b.time; });
        return keys;
    }
    static std::vector<double> rgbaOf(const std::string& hex) {
        std::vector<double> out = {1, 1, 1, 1};
        for (size_t i = 0; i + 1 < hex.size() && i / 2 < 4; i += 2)
            out[i / 2] = std::stoi(hex.substr(i, 2), nullptr, 16) / 255.0;
        return out;
    }
    // Writes "curve" for key i of keys (values per channel) towards key i + 1.
    static void writeCurve(Json& key, const Curve& c, double t0, double t1, const std::vector<double>& v0,
                           const std::vector<double>& v1) {
        if (c.kind == Curve::Kind::Stepped) { key["curve"] = "stepped"; return; }
        if (c.kind != Curve::Kind::Bezier) return;
        Json arr = Json::array();
        for (size_t ch = 0; ch < v0.size(); ++ch) {
            arr.push_back(t0 + c.cx1 * (t1 - t0));
            arr.push_back(v0[ch] + c.cy1 * (v1[ch] - v0[ch]));
            arr.push_back(t0 + c.cx2 * (t1 - t0));
            arr.push_back(v0[ch] + c.cy2 * (v1[ch] - v0[ch]));
        }
        key["curve"] = std::move(arr);
    }

    friend class SkeletonAuthor;
    std::vector<std::string> boneOrder_, slotOrder_;
    std::map<size_t, std::map<std::string, std::vector<Key>>> bones_;
    std::map<size_t, SlotTimelines> slots_;
    std::vector<std::pair<double, std::string>> events_;
    std::vector<DrawOrderKey> drawOrder_;
    double lastsUntil_ = 0;
};

inline Json AnimationDef::toJson() const {
    Json anim = Json::object();
    if (!bones_.empty()) {
        Json bones = Json::object();
        for (const auto& [index, tls] : bones_) {
            Json b = Json::object();
            for (const auto& [kind, unsortedKeys] : tls) {
                auto keys = sorted(unsortedKeys);
                const bool twoChannels = keys.front().values.size() == 2;
                Json arr = Json::array();
                for (size_t i = 0; i < keys.size(); ++i) {
                    Json k = {{"time", keys[i].time}};
                    if (twoChannels) { k["x"] = keys[i].values[0]; k["y"] = keys[i].values[1]; }
                    else k["value"] = keys[i].values[0];
                    if (i + 1 < keys.size())
                        writeCurve(k, keys[i].curve, keys[i].time, keys[i + 1].time, keys[i].values, keys[i + 1].values);
                    arr.push_back(std::move(k));
                }
                b[kind] = std::move(arr);
            }
            bones[boneOrder_[index]] = std::move(b);
        }
        anim["bones"] = std::move(bones);
    }
    if (!slots_.empty()) {
        Json slots = Json::object();
        for (const auto& [index, tl] : slots_) {
            Json s = Json::object();
            if (!tl.attachments.empty()) {
                Json arr = Json::array();
                for (const auto& k : sorted(tl.attachments))
                    arr.push_back({{"time", k.time}, {"name", k.name ? Json(*k.name) : Json(nullptr)}});
                s["attachment"] = std::move(arr);
            }
            if (!tl.rgba.empty()) {
                auto keys = sorted(tl.rgba);
                Json arr = Json::array();
                for (size_t i = 0; i < keys.size(); ++i) {
                    Json k = {{"time", keys[i].time}, {"color", keys[i].color}};
                    if (i + 1 < keys.size())
                        writeCurve(k, keys[i].curve, keys[i].time, keys[i + 1].time, rgbaOf(keys[i].color),
                                   rgbaOf(keys[i + 1].color));
                    arr.push_back(std::move(k));
                }
                s["rgba"] = std::move(arr);
            }
            if (!tl.alpha.empty()) {
                auto keys = sorted(tl.alpha);
                Json arr = Json::array();
                for (size_t i = 0; i < keys.size(); ++i) {
                    Json k = {{"time", keys[i].time}, {"value", keys[i].values[0]}};
                    if (i + 1 < keys.size())
                        writeCurve(k, keys[i].curve, keys[i].time, keys[i + 1].time, keys[i].values, keys[i + 1].values);
                    arr.push_back(std::move(k));
                }
                s["alpha"] = std::move(arr);
            }
            slots[slotOrder_[index]] = std::move(s);
        }
        anim["slots"] = std::move(slots);
    }
    auto order = sorted(drawOrder_);
    double lastTime = 0;
    for (const auto& [index, tls] : bones_)
        for (const auto& [kind, keys] : tls) for (const auto& k : keys) lastTime = std::max(lastTime, k.time);
    for (const auto& [index, tl] : slots_) {
        for (const auto& k : tl.attachments) lastTime = std::max(lastTime, k.time);
        for (const auto& k : tl.rgba) lastTime = std::max(lastTime, k.time);
        for (const auto& k : tl.alpha) lastTime = std::max(lastTime, k.time);
    }
    for (const auto& e : events_) lastTime = std::max(lastTime, e.first);
    for (const auto& k : order) lastTime = std::max(lastTime, k.time);
    if (lastsUntil_ > lastTime) {
        // The format has no duration field: a draw-order key that repeats the
        // current order stretches the animation without changing any pose.
        order.push_back({lastsUntil_, order.empty() ? std::vector<std::pair<std::string, int>>{} : order.back().offsets});
    }
    if (!order.empty()) {
        Json arr = Json::array();
        for (const auto& k : order) {
            Json key = {{"time", k.time}};
            if (!k.offsets.empty()) {
                Json offs = Json::array();
                for (const auto& [slot, offset] : k.offsets) offs.push_back({{"slot", slot}, {"offset", offset}});
                key["offsets"] = std::move(offs);
            }
            arr.push_back(std::move(key));
        }
        anim["drawOrder"] = std::move(arr);
    }
    if (!events_.empty()) {
        auto events = events_;
        std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        Json arr = Json::array();
        for (const auto& [t, name] : events) arr.push_back({{"time", t}, {"name", name}});
        anim["events"] = std::move(arr);
    }
    return anim;
}

class SkeletonAuthor {
public:
    explicit SkeletonAuthor(std::string spineVersion = "4.2.0") : version_(std::move(spineVersion)) {}

    // Setup-pose bounds written to the "skeleton" section (informational).
    SkeletonAuthor& bounds(double x, double y, double w, double h) { bounds_ = {x, y, w, h}; return *this; }

    // Parents must be added before their children. References stay valid.
    BoneDef& bone(const std::string& name, const std::string& parent = "") {
        BoneDef& b = bones_.emplace_back();
        b.name = name;
        b.parent = parent;
        return b;
    }
    // Slots draw in the order they are added.
    SlotDef& slot(const std::string& name, const std::string& bone) {
        SlotDef& s = slots_.emplace_back();
        s.name = name;
        s.bone = bone;
        return s;
    }
    // Region attachment `key` of slot in skin, width x height points.
    SkeletonAuthor& region(const std::string& slot, const std::string& key, double width, double height,
                           const RegionOptions& o = {}, const std::string& skin = "default") {
        Json a = Json::object();
        if (!o.path.empty() && o.path != key) a["path"] = o.path;
        if (o.x != 0) a["x"] = o.x;
        if (o.y != 0) a["y"] = o.y;
        if (o.rotation != 0) a["rotation"] = o.rotation;
        if (o.scaleX != 1) a["scaleX"] = o.scaleX;
        if (o.scaleY != 1) a["scaleY"] = o.scaleY;
        a["width"] = width;
        a["height"] = height;
        if (!o.color.empty()) a["color"] = o.color;
        attachment(skin, slot, key) = std::move(a);
        return *this;
    }
    // Rectangular bounding box with its lower-left corner at (x, y) in the slot bone's
    // space; the key defaults to the slot's name ("body_box", "attack_box").
    SkeletonAuthor& box(const std::string& slot, double x, double y, double w, double h,
                        const std::string& key = "", const std::string& skin = "default") {
        return polygon(slot, key.empty() ? slot : key, {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, skin);
    }
    // Bounding box through points (x, y) in the slot bone's space.
    SkeletonAuthor& polygon(const std::string& slot, const std::string& key,
                            const std::vector<std::pair<double, double>>& points, const std::string& skin = "default") {
        Json verts = Json::array();
        for (const auto& [x, y] : points) { verts.push_back(x); verts.push_back(y); }
        attachment(skin, slot, key) = {{"type", "boundingbox"}, {"vertexCount", points.size()}, {"vertices", verts}};
        return *this;
    }
    SkeletonAuthor& event(const std::string& name, const EventOptions& o = {}) {
        Json e = Json::object();
        if (o.intValue) e["int"] = o.intValue;
        if (o.floatValue != 0) e["float"] = o.floatValue;
        if (!o.stringValue.empty()) e["string"] = o.stringValue;
        if (!o.audio.empty()) e["audio"] = o.audio;
        events_[name] = std::move(e);
        return *this;
    }
    AnimationDef& animation(const std::string& name) {
        for (auto& [n, a] : animations_) if (n == name) return a;
        animations_.emplace_back(name, AnimationDef{});
        return animations_.back().second;
    }

    Json toJson() const {
        check();
        Json root = Json::object();
        root["skeleton"] = {{"hash", ""}, {"spine", version_}, {"x", bounds_[0]}, {"y", bounds_[1]},
                            {"width", bounds_[2]}, {"height", bounds_[3]}};
        Json bones = Json::array();
        for (const BoneDef& b : bones_) {
            Json j = {{"name", b.name}};
            if (!b.parent.empty()) j["parent"] = b.parent;
            if (b.length != 0) j["length"] = b.length;
            if (b.x != 0) j["x"] = b.x;
            if (b.y != 0) j["y"] = b.y;
            if (b.rotation != 0) j["rotation"] = b.rotation;
            if (b.scaleX != 1) j["scaleX"] = b.scaleX;
            if (b.scaleY != 1) j["scaleY"] = b.scaleY;
            if (b.shearX != 0) j["shearX"] = b.shearX;
            if (b.shearY != 0) j["shearY"] = b.shearY;
            bones.push_back(std::move(j));
        }
        root["bones"] = std::move(bones);
        Json slots = Json::array();
        for (const SlotDef& s : slots_) {
            Json j = {{"name", s.name}, {"bone", s.bone}};
            if (s.color != "FFFFFFFF" && s.color != "ffffffff") j["color"] = s.color;
            if (!s.attachment.empty()) j["attachment"] = s.attachment;
            if (s.blend != "normal") j["blend"] = s.blend;
            slots.push_back(std::move(j));
        }
        root["slots"] = std::move(slots);
        Json skins = Json::array();
        for (const auto& [name, attachments] : skins_) skins.push_back({{"name", name}, {"attachments", attachments}});
        root["skins"] = std::move(skins);
        if (!events_.empty()) root["events"] = events_;
        Json anims = Json::object();
        for (const auto& [name, a] : animations_) anims[name] = a.toJson();
        root["animations"] = std::move(anims);
        return root;
    }
    std::string toString(int indent = 1) const { return toJson().dump(indent); }
    // Writes toString() to path; false (with *error) when the file cannot be written.
    bool writeFile(const std::string& path, std::string* error = nullptr) const {
        std::ofstream out(path, std::ios::binary);
        out << toString() << '\n';
        if (!out) { if (error) *error = path + ": cannot write"; return false; }
        return true;
    }

private:
    Json& attachment(const std::string& skin, const std::string& slot, const std::string& key) {
        auto it = std::find_if(skins_.begin(), skins_.end(), [&](const auto& s) { return s.first == skin; });
        if (it == skins_.end()) {
            // The default skin is written first so it reads as the base of the others.
            it = skin == "default" ? skins_.insert(skins_.begin(), {skin, Json::object()})
                                   : skins_.insert(skins_.end(), {skin, Json::object()});
        }
        return it->second[slot][key];
    }
    bool hasBone(const std::string& name, size_t before) const {
        for (size_t i = 0; i < before && i < bones_.size(); ++i) if (bones_[i].name == name) return true;
        return false;
    }
    void check() const {
        for (size_t i = 0; i < bones_.size(); ++i)
            if (!bones_[i].parent.empty() && !hasBone(bones_[i].parent, i))
                throw std::invalid_argument("bone '" + bones_[i].name + "': parent '" + bones_[i].parent +
                                            "' is not added before it");
        for (const SlotDef& s : slots_)
            if (!hasBone(s.bone, bones_.size()))
                throw std::invalid_argument("slot '" + s.name + "': bone '" + s.bone + "' does not exist");
        for (const auto& [skin, attachments] : skins_)
            for (auto it = attachments.begin(); it != attachments.end(); ++it)
                if (std::none_of(slots_.begin(), slots_.end(), [&](const SlotDef& s) { return s.name == it.key(); }))
                    throw std::invalid_argument("skin '" + skin + "': slot '" + it.key() + "' does not exist");
    }

    std::string version_;
    std::vector<double> bounds_ = {0, 0, 0, 0};
    std::deque<BoneDef> bones_;
    std::deque<SlotDef> slots_;
    std::vector<std::pair<std::string, Json>> skins_;
    Json events_ = Json::object();
    std::deque<std::pair<std::string, AnimationDef>> animations_;
};

// ---- atlas text ----

struct AtlasRegionOptions {
    bool rotate = false;               // packed turned 90 degrees on the page
    int offsetX = 0, offsetY = 0;      // trimmed columns at the left, rows at the bottom
    int originalWidth = 0, originalHeight = 0; // 0 = untrimmed (packed size)
    int index = -1;
};

class AtlasPageDef {
public:
    AtlasPageDef(std::string name, int w, int h) : name_(std::move(name)), width_(w), height_(h) {}
    // Region at (x, y) (top-left, y down) with packed size w x h in the image's own
    // orientation (a rotated region covers h x w pixels on the page).
    AtlasPageDef& region(const std::string& name, int x, int y, int w, int h, const AtlasRegionOptions& o = {}) {
        regions_.push_back({name, x, y, w, h, o});
        return *this;
    }
    AtlasPageDef& filter(const std::string& minFilter, const std::string& magFilter) {
        min_ = minFilter; mag_ = magFilter; return *this;
    }
    AtlasPageDef& premultiplied(bool pma = true) { pma_ = pma; return *this; }

    std::string toString() const {
        std::string s = name_ + "\n";
        s += "size: " + std::to_string(width_) + "," + std::to_string(height_) + "\n";
        s += "filter: " + min_ + "," + mag_ + "\n";
        if (pma_) s += "pma: true\n";
        for (const auto& r : regions_) {
            s += r.name + "\n";
            s += "bounds: " + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.w) + "," +
                 std::to_string(r.h) + "\n";
            if (r.o.originalWidth > 0 || r.o.originalHeight > 0 || r.o.offsetX || r.o.offsetY) {
                int ow = r.o.originalWidth > 0 ? r.o.originalWidth : r.w;
                int oh = r.o.originalHeight > 0 ? r.o.originalHeight : r.h;
                s += "offsets: " + std::to_string(r.o.offsetX) + "," + std::to_string(r.o.offsetY) + "," +
                     std::to_string(ow) + "," + std::to_string(oh) + "\n";
            }
            if (r.o.rotate) s += "rotate: 90\n";
            if (r.o.index >= 0) s += "index: " + std::to_string(r.o.index) + "\n";
        }
        return s;
    }

private:
    struct Region { std::string name; int x, y, w, h; AtlasRegionOptions o; };
    std::string name_;
    int width_, height_;
    std::string min_ = "Linear", mag_ = "Linear";
    bool pma_ = false;
    std::vector<Region> regions_;
};

class AtlasAuthor {
public:
    // A page whose image file is `name`, size in pixels. References stay valid.
    AtlasPageDef& page(const std::string& name, int width, int height) {
        pages_.emplace_back(name, width, height);
        return pages_.back();
    }
    std::string toString() const {
        std::string s;
        for (size_t i = 0; i < pages_.size(); ++i) {
            if (i) s += "\n";
            s += pages_[i].toString();
        }
        return s;
    }
    bool writeFile(const std::string& path, std::string* error = nullptr) const {
        std::ofstream out(path, std::ios::binary);
        out << toString();
        if (!out) { if (error) *error = path + ": cannot write"; return false; }
        return true;
    }

private:
    std::deque<AtlasPageDef> pages_;
};

} // namespace skelauthor
