/*
 * Holds where each touch control sits, how large and how opaque it is, and turns that into boxes
 * for a screen of a given height. Edits to a control go through setPlace(), which tries the change
 * on a copy and keeps it only when check() finds nothing wrong; a layout read from text must pass
 * the same check. Saving goes through a one-line text in the key-value store, while one shared
 * active layout lives in memory. The two are separate: save() leaves the active layout alone,
 * setActive() stores nothing, and applySaved() carries the stored one over.
 */
#include "fight/touch_layout.h"

#include <algorithm>
#include <charconv>
#include <utility>
#include <cmath>
#include <vector>

#include "app/warning.h"
#include "engine/core/kv_store.h"

namespace {

// Indexed by TouchControl, like the two tables below, so all three must follow the enum's order.
// These names are also the keys in the saved text: after a rename, a layout saved earlier fails as
// an unknown control and the player gets the default one.
constexpr std::string_view kControlNames[kTouchControlCount] = {"left",   "right",  "jump",   "attack",  "skill1",
                                                                "skill2", "skill3", "skill4", "special", "pause"};

// The touch boxes of the "Game" layout: the held controls' pressed looks grown by their
// margins, the skills' pictures, the avatar's picture and the pause button.
constexpr eng::Size kBaseSizes[kTouchControlCount] = {
    {180.f, 210.f}, {180.f, 210.f}, {190.f, 170.f}, {200.f, 180.f}, {120.f, 120.f},
    {120.f, 120.f}, {120.f, 120.f}, {120.f, 120.f}, {128.f, 128.f}, {100.f, 100.f}};

// Their centres there, on the 720-high canvas.
constexpr TouchPlace kDefaultPlaces[kTouchControlCount] = {
    {{90.f, 105.f}, 1.f, TouchEdge::Bottom},   {{290.f, 105.f}, 1.f, TouchEdge::Bottom},
    {{975.f, 95.f}, 1.f, TouchEdge::Bottom},   {{1180.f, 90.f}, 1.f, TouchEdge::Bottom},
    {{832.f, 240.f}, 1.f, TouchEdge::Bottom},  {{956.f, 240.f}, 1.f, TouchEdge::Bottom},
    {{1080.f, 240.f}, 1.f, TouchEdge::Bottom}, {{1204.f, 240.f}, 1.f, TouchEdge::Bottom},
    {{80.f, 640.f}, 1.f, TouchEdge::Top},      {{1216.f, 658.f}, 1.f, TouchEdge::Top}};

// Parts the entries of the saved text; inside an entry, '=' parts the name from its value and ','
// the value's fields.
constexpr char kEntrySeparator = ';';
constexpr int kPercent = 100;

TouchControl controlAt(std::size_t i) { return static_cast<TouchControl>(i); }

// How far above its canvas place a control sits on a screen this high.
float liftOf(TouchEdge edge, float visibleHeight) {
    // On a 960-high screen over the 720-high canvas a Top control rises by 240, so the pause
    // button's centre goes from y 658 to 898 and keeps its distance from the top.
    return edge == TouchEdge::Top ? visibleHeight - TouchLayout::kCanvasHeight : 0.f;
}

float roundToHundredths(float v) { return std::round(v * kPercent) / kPercent; }

std::string describeSize(eng::Size s) {
    return std::to_string(static_cast<int>(std::lround(s.width))) + " x " +
           std::to_string(static_cast<int>(std::lround(s.height)));
}

// The exact comparison holds because check() passes the constants themselves; any other height
// would be named as 4:3.
std::string heightName(float h) {
    return h == TouchLayout::kMinVisibleHeight ? "the shortest screen (1.8:1)" : "a 4:3 screen";
}

// The whole text must be the number: "12px", " 12", "+12" and a value too large for an int all
// fail. Use out only after true, since "12px" still writes 12 into it.
bool parseInt(std::string_view text, int& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Keeps empty parts: "a;;b" gives three and an empty text gives one. The parts are views into
// text, so they must not outlive it.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // With <= rather than <, a separator at the very end still yields its last empty part, which
    // makes fromText() refuse a trailing ';'.
    while (start <= text.size()) {
        const std::size_t at = text.find(separator, start);
        const std::size_t end = at == std::string_view::npos ? text.size() : at;
        parts.push_back(text.substr(start, end - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return parts;
}

// Built on the first call, so it holds the default layout until setActive() or applySaved()
// replaces it.
TouchLayout& active() {
    static TouchLayout layout = TouchLayout::getDefault();
    return layout;
}

} // namespace

std::string_view getTouchControlName(TouchControl control) { return kControlNames[static_cast<int>(control)]; }

// Sets only the places; opacity and handedness keep the class's initial values.
TouchLayout TouchLayout::getDefault() {
    TouchLayout layout;
    for (std::size_t i = 0; i < layout.places_.size(); ++i) layout.places_[i] = kDefaultPlaces[i];
    return layout;
}

eng::Size TouchLayout::getBaseSize(TouchControl control) { return kBaseSizes[static_cast<int>(control)]; }

eng::Rect TouchLayout::getBox(TouchControl control, float visibleHeight) const {
    const TouchPlace& p = getPlace(control);
    const eng::Size base = getBaseSize(control);
    const eng::Size size{base.width * p.scale, base.height * p.scale};
    return {p.centre.x - size.width / 2.f, p.centre.y + liftOf(p.edge, visibleHeight) - size.height / 2.f, size.width,
            size.height};
}

// The inverse of getBox(): turns a point seen on this screen into a canvas place. A point in the
// upper half, or exactly in the middle, belongs to the top edge. With height 960, y 898 gives Top
// and 898 - 240 = 658. The edge must be set before the centre, which needs its lift.
TouchPlace TouchLayout::placeSeenAt(eng::Vec2 point, float visibleHeight, float scale) {
    TouchPlace p;
    p.edge = point.y * 2.f >= visibleHeight ? TouchEdge::Top : TouchEdge::Bottom;
    p.centre = {std::round(point.x), std::round(point.y - liftOf(p.edge, visibleHeight))};
    p.scale = scale;
    return p;
}

// Returns an empty string when the place was taken, otherwise the reason, with the layout
// unchanged.
std::string TouchLayout::setPlace(TouchControl control, const TouchPlace& place) {
    if (!std::isfinite(place.centre.x) || !std::isfinite(place.centre.y) || !std::isfinite(place.scale))
        return std::string(getTouchControlName(control)) + ": not a number";
    // The rules also weigh this control against the others, so the whole changed layout is
    // checked. Rounding comes first so that what passes is exactly what toText() will write.
    TouchLayout changed = *this;
    TouchPlace& p = changed.places_[static_cast<std::size_t>(control)];
    p = place;
    p.centre = {std::round(place.centre.x), std::round(place.centre.y)};
    p.scale = roundToHundredths(place.scale);
    std::string why = changed.check();
    if (why.empty()) *this = changed;
    return why;
}

// The edge is chosen afresh from the point, so a control moved across the middle of the screen
// changes the edge it keeps to.
std::string TouchLayout::move(TouchControl control, eng::Vec2 point, float visibleHeight) {
    return setPlace(control, placeSeenAt(point, visibleHeight, getPlace(control).scale));
}

// The centre stays, so the box grows to all sides and may be refused for leaving the screen or
// covering a neighbour.
std::string TouchLayout::resize(TouchControl control, float scale) {
    TouchPlace p = getPlace(control);
    p.scale = scale;
    return setPlace(control, p);
}

std::string TouchLayout::setOpacity(float opacity) {
    if (!std::isfinite(opacity) || opacity < kMinOpacity - 1e-4f || opacity > kMaxOpacity + 1e-4f)
        return "opacity must be from " + std::to_string(std::lround(kMinOpacity * kPercent)) + " to " +
               std::to_string(std::lround(kMaxOpacity * kPercent)) + " percent";
    // The small tolerance above admits a limit blurred by float arithmetic; the clamp brings it
    // back inside, because check() compares opacity without tolerance.
    opacity_ = std::clamp(roundToHundredths(opacity), kMinOpacity, kMaxOpacity);
    return "";
}

// Reflection keeps sizes, heights and the gaps between controls, so check() is not run again. A
// second call undoes the first.
void TouchLayout::mirror() {
    // The canvas is the visible width on every screen, so its middle is the screen's.
    for (TouchPlace& p : places_) p.centre.x = kCanvasWidth - p.centre.x;
    // The walking pair trades places as well, so walking left stays the left one of the
    // two (both are the same size, so the swap keeps every rule).
    std::swap(places_[static_cast<std::size_t>(TouchControl::Left)], places_[static_cast<std::size_t>(TouchControl::Right)]);
    // TouchHud::place() mirrors the status pictures by this flag, so it has to turn together with
    // the places.
    leftHanded_ = !leftHanded_;
}

// Which control stands at the mirrored spot after mirror(); it must agree with the pair swapped
// there.
TouchControl getMirrorPartner(TouchControl control) {
    if (control == TouchControl::Left) return TouchControl::Right;
    if (control == TouchControl::Right) return TouchControl::Left;
    return control;
}

// Returns the first broken rule in words, or an empty string when all hold.
std::string TouchLayout::check() const {
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(opacity_ >= kMinOpacity && opacity_ <= kMaxOpacity)) return "opacity out of range";
    for (std::size_t i = 0; i < places_.size(); ++i) {
        const TouchControl c = controlAt(i);
        const std::string name(getTouchControlName(c));
        const eng::Rect box = getBox(c, kCanvasHeight);
        if (!std::isfinite(box.origin.x) || !std::isfinite(box.origin.y) || !std::isfinite(box.size.width))
            return name + ": not a number";
        if (std::min(box.size.width, box.size.height) < kMinSide - 1e-3f)
            return name + " would be " + describeSize(box.size) + ", smaller than a fingertip (" +
                   std::to_string(static_cast<int>(kMinSide)) + " points a side)";
        if (std::max(box.size.width, box.size.height) > kMaxSide + 1e-3f)
            return name + " would be " + describeSize(box.size) + ", larger than " +
                   std::to_string(static_cast<int>(kMaxSide)) + " points a side";
        // A box moves linearly with the height or not at all, so fitting at both ends of the range
        // means fitting at every height between.
        for (const float h : {kMinVisibleHeight, kMaxVisibleHeight}) {
            const eng::Rect b = getBox(c, h);
            if (b.getMinX() < 0.f || b.getMaxX() > kCanvasWidth || b.getMinY() < 0.f || b.getMaxY() > h + 1e-3f)
                return name + " would go off " + heightName(h);
        }
    }
    // Two controls meet at some height of the range when they overlap sideways and the
    // gap between their centres, which changes linearly with the height when they keep
    // to different edges, passes within their half heights somewhere in it.
    for (std::size_t i = 0; i < places_.size(); ++i) {
        for (std::size_t j = i + 1; j < places_.size(); ++j) {
            const eng::Rect a = getBox(controlAt(i), kMinVisibleHeight), b = getBox(controlAt(j), kMinVisibleHeight);
            // Sideways spans do not depend on the height, so one height is enough. Boxes that
            // merely touch do not overlap.
            if (!(a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX())) continue;
            const eng::Rect a2 = getBox(controlAt(i), kMaxVisibleHeight), b2 = getBox(controlAt(j), kMaxVisibleHeight);
            const float gapLow = b.getMidY() - a.getMidY(), gapHigh = b2.getMidY() - a2.getMidY();
            const float reach = (a.size.height + b.size.height) / 2.f;
            // Asks whether the span of gaps meets the band from -reach to reach. Testing the two
            // ends alone would miss a crossing: with reach 169, gaps of -200 and 200 are both
            // clear, yet the controls pass through each other between them.
            if (std::min(gapLow, gapHigh) < reach && std::max(gapLow, gapHigh) > -reach)
                return std::string(getTouchControlName(controlAt(i))) + " would cover " +
                       std::string(getTouchControlName(controlAt(j)));
        }
    }
    return "";
}

// A control's entry reads like "left=90,105,100,bottom": centre x and y, scale in percent, edge.
std::string TouchLayout::toText() const {
    std::string text = "opacity=" + std::to_string(std::lround(opacity_ * kPercent)) +
                       ";left-handed=" + (leftHanded_ ? "1" : "0");
    for (std::size_t i = 0; i < places_.size(); ++i) {
        const TouchPlace& p = places_[i];
        text += kEntrySeparator;
        text += std::string(kControlNames[i]) + "=" + std::to_string(std::lround(p.centre.x)) + "," +
                std::to_string(std::lround(p.centre.y)) + "," + std::to_string(std::lround(p.scale * kPercent)) + "," +
                (p.edge == TouchEdge::Top ? "top" : "bottom");
    }
    return text;
}

// All or nothing: the first fault ends the reading with nullopt and, when why is given, its
// reason. Entries may come in any order, but none may be missing, so no default place slips
// silently into the result.
std::optional<TouchLayout> TouchLayout::fromText(std::string_view text, std::string* why) {
    auto fail = [why](const std::string& what) -> std::optional<TouchLayout> {
        if (why) *why = what;
        return std::nullopt;
    };
    TouchLayout layout = getDefault();
    bool seenOpacity = false, seenHand = false;
    std::array<bool, kTouchControlCount> seen{};
    for (std::string_view entry : split(text, kEntrySeparator)) {
        const std::size_t eq = entry.find('=');
        if (eq == std::string_view::npos) return fail("\"" + std::string(entry) + "\" is not name=value");
        const std::string_view name = entry.substr(0, eq), value = entry.substr(eq + 1);
        int n = 0;
        if (name == "opacity") {
            if (!parseInt(value, n)) return fail("opacity \"" + std::string(value) + "\" is not a whole number");
            layout.opacity_ = static_cast<float>(n) / kPercent;
            seenOpacity = true;
            continue;
        }
        if (name == "left-handed") {
            if (value != "0" && value != "1") return fail("left-handed \"" + std::string(value) + "\" is not 0 or 1");
            layout.leftHanded_ = value == "1";
            seenHand = true;
            continue;
        }
        const auto* found = std::find(std::begin(kControlNames), std::end(kControlNames), name);
        if (found == std::end(kControlNames)) return fail("unknown control \"" + std::string(name) + "\"");
        const auto i = static_cast<std::size_t>(found - std::begin(kControlNames));
        if (seen[i]) return fail(std::string(name) + " given twice");
        const std::vector<std::string_view> fields = split(value, ',');
        int x = 0, y = 0, scale = 0;
        // The count is tested first, as the later tests index up to fields[3].
        if (fields.size() != 4 || !parseInt(fields[0], x) || !parseInt(fields[1], y) || !parseInt(fields[2], scale) ||
            (fields[3] != "top" && fields[3] != "bottom"))
            return fail(std::string(name) + " \"" + std::string(value) + "\" is not x,y,scale,top|bottom");
        TouchPlace& p = layout.places_[i];
        p.centre = {static_cast<float>(x), static_cast<float>(y)};
        p.scale = static_cast<float>(scale) / kPercent;
        p.edge = fields[3] == "top" ? TouchEdge::Top : TouchEdge::Bottom;
        seen[i] = true;
    }
    if (!seenOpacity) return fail("no opacity");
    if (!seenHand) return fail("no left-handed");
    for (std::size_t i = 0; i < seen.size(); ++i)
        if (!seen[i]) return fail("no place for " + std::string(kControlNames[i]));
    // The places were written directly, without setPlace(), so text that parses well can still
    // break the rules.
    if (std::string broken = layout.check(); !broken.empty()) return fail(broken);
    return layout;
}

// With nothing saved the default comes back quietly; a saved text that fails to read also gives
// the default, but with a warning.
TouchLayout TouchLayout::loadSaved() {
    auto& store = eng::KeyValueStore::getInstance();
    if (!store.has(kKeyTouchLayout)) return getDefault();
    std::string why;
    if (std::optional<TouchLayout> saved = fromText(store.getString(kKeyTouchLayout), &why)) return *saved;
    // The saved value stays as it is until the player saves another layout.
    warn("", kKeyTouchLayout, why + "; using the shipped touch layout");
    return getDefault();
}

bool TouchLayout::save() const { return eng::KeyValueStore::getInstance().setString(kKeyTouchLayout, toText()); }

// The reference is to the shared layout itself, so a later setActive() or applySaved() shows
// through it.
const TouchLayout& TouchLayout::getActive() { return active(); }
void TouchLayout::setActive(const TouchLayout& layout) { active() = layout; }
void TouchLayout::applySaved() { active() = loadSaved(); }

// Exact float comparison works because setPlace() and fromText() both leave whole points and
// hundredths, so a place read back equals the one saved.
bool TouchLayout::operator==(const TouchLayout& o) const {
    if (opacity_ != o.opacity_ || leftHanded_ != o.leftHanded_) return false;
    for (std::size_t i = 0; i < places_.size(); ++i) {
        const TouchPlace &a = places_[i], &b = o.places_[i];
        if (a.centre.x != b.centre.x || a.centre.y != b.centre.y || a.scale != b.scale || a.edge != b.edge) return false;
    }
    return true;
}
