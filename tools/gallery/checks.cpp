#include "gallery/checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/scene/node.h"
#include "engine/scene/view_fit.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "fighters/character.h"

namespace gallery {
namespace {

constexpr float kSlack = 2.f;          // points of touching edges that do not count
constexpr float kCaptionMargin = 10.f; // points a caption keeps from each end of its button

bool isBackground(const std::string& name) { return name.rfind("bg-", 0) == 0; }

std::string number(double v, const char* format = "%.0f") {
    char buf[32];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

std::string box(const eng::Rect& r) {
    return "(" + number(r.origin.x) + ", " + number(r.origin.y) + ", " + number(r.size.width) + " x " +
           number(r.size.height) + ")";
}

float right(const eng::Rect& r) { return r.origin.x + r.size.width; }
float top(const eng::Rect& r) { return r.origin.y + r.size.height; }

bool overlaps(const eng::Rect& a, const eng::Rect& b) {
    const float w = std::min(right(a), right(b)) - std::max(a.origin.x, b.origin.x);
    const float h = std::min(top(a), top(b)) - std::max(a.origin.y, b.origin.y);
    return w > kSlack && h > kSlack;
}

bool contains(const eng::Rect& outer, const eng::Rect& inner) {
    return inner.origin.x >= outer.origin.x - kSlack && inner.origin.y >= outer.origin.y - kSlack &&
           right(inner) <= right(outer) + kSlack && top(inner) <= top(outer) + kSlack;
}

bool offScreen(const eng::Rect& r, eng::Size visible) {
    return r.origin.x < -kSlack || r.origin.y < -kSlack || right(r) > visible.width + kSlack ||
           top(r) > visible.height + kSlack;
}

// The world box of a local rectangle of node (the layer sits at the visible origin).
eng::Rect worldBox(const eng::Node& node, eng::Vec2 localMin, eng::Vec2 localMax) {
    const eng::Vec2 a = node.convertToWorldSpace(localMin), b = node.convertToWorldSpace(localMax);
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::abs(b.x - a.x), std::abs(b.y - a.y)}};
}

eng::Rect grown(const eng::Rect& r, float factor) {
    const float w = r.size.width * factor, h = r.size.height * factor;
    return {{r.origin.x + (r.size.width - w) / 2, r.origin.y + (r.size.height - h) / 2}, {w, h}};
}

// A text on screen: a layout text, or a button's caption (drawn centred on it).
struct Text {
    std::string name;
    const eng::Label* label = nullptr;
    eng::Rect ink;              // world box of the rendered text
    const eng::Button* button = nullptr; // the caption's button, else none
    float zoom = 1.f;           // the largest factor it is drawn at
};

std::vector<Text> textsOf(eng::Node& layer) {
    std::vector<Text> texts;
    for (const auto& child : layer.getChildren()) {
        if (!child->isVisible()) continue;
        if (auto* label = dynamic_cast<eng::Label*>(child.get())) {
            if (label->getString().empty()) continue;
            const eng::Size s = label->getContentSize(), t = label->getTextSize();
            // Unboxed, the content is the text; boxed, the text sits as aligned in the box
            // (centred both ways is what the layouts use) and is checked against it below.
            const eng::Vec2 min{(s.width - t.width) / 2, (s.height - t.height) / 2};
            texts.push_back({child->getName(), label, worldBox(*label, min, {min.x + t.width, min.y + t.height})});
        } else if (auto* button = dynamic_cast<eng::Button*>(child.get())) {
            const eng::Label* title = button->getTitleLabel();
            if (!title || title->getString().empty() || !title->isVisible()) continue;
            const eng::Size b = button->getContentSize(), t = title->getTextSize();
            const eng::Vec2 min{(b.width - t.width) / 2, (b.height - t.height) / 2};
            texts.push_back({child->getName() + " caption", title, worldBox(*button, min, {min.x + t.width, min.y + t.height}),
                             button, 1.f + button->getZoomScale()});
        }
    }
    return texts;
}

void flag(std::vector<Flag>& out, const Where& at, const char* kind, const std::string& widget, const std::string& detail) {
    out.push_back({kind, at.scene, at.ratio, widget, detail});
}

} // namespace

void checkPlacement(const Where& at, eng::Node& layer, std::vector<Flag>& out) {
    const auto& kids = layer.getChildren();
    std::vector<eng::Rect> boxes;
    for (const auto& k : kids) boxes.push_back(k->getBoundingBox());
    for (size_t i = 0; i < kids.size(); ++i) {
        const eng::Node& n = *kids[i];
        const eng::Rect& r = boxes[i];
        if (isBackground(n.getName()) || r.size.width <= 0 || r.size.height <= 0) continue;
        if (offScreen(r, at.visible)) flag(out, at, "off-screen", n.getName(), box(r));
        for (size_t j = i + 1; j < kids.size(); ++j) {
            const eng::Node& m = *kids[j];
            if (m.getLocalZOrder() != n.getLocalZOrder() || isBackground(m.getName())) continue;
            if (overlaps(r, boxes[j]))
                flag(out, at, "overlap", n.getName(), "and '" + m.getName() + "' at z" + std::to_string(n.getLocalZOrder()));
        }
    }
}

void checkTexts(const Where& at, eng::Node& layer, std::vector<Flag>& out) {
    for (const Text& t : textsOf(layer)) {
        // Its own box: a caption's button less a margin at each end, a boxed label's box.
        if (t.button) {
            const float room = t.button->getContentSize().width - 2 * kCaptionMargin;
            if (t.label->getTextSize().width > room + kSlack)
                flag(out, at, "text-wide", t.name, number(t.label->getTextSize().width) + " wide on a " +
                                                        number(t.button->getContentSize().width) + " button");
        } else {
            const eng::Size s = t.label->getContentSize(), ts = t.label->getTextSize();
            if (ts.width > s.width + kSlack || ts.height > s.height + kSlack)
                flag(out, at, "text-wide", t.name, number(ts.width) + " x " + number(ts.height) + " in a " +
                                                        number(s.width) + " x " + number(s.height) + " box");
        }
        const eng::Rect largest = grown(t.ink, t.zoom);
        if (offScreen(largest, at.visible))
            flag(out, at, "text-wide", t.name, "leaves the screen at zoom " + number(t.zoom, "%.2f") + ": " + box(largest));

        // Pictures under the text. Layouts lay anything over another widget on a higher
        // z-order, so a picture above the text is meant (a lock, or an alternative the
        // screen shows instead); the backdrop, the highest picture that holds the text
        // whole, hides what lies beneath it; any other picture the text crosses collides.
        const int textZ = t.button ? t.button->getLocalZOrder() : t.label->getLocalZOrder();
        int backdropZ = std::numeric_limits<int>::min();
        for (const auto& child : layer.getChildren())
            if (child->isVisible() && child.get() != t.button && !dynamic_cast<eng::Label*>(child.get()) &&
                child->getLocalZOrder() <= textZ && contains(child->getBoundingBox(), t.ink))
                backdropZ = std::max(backdropZ, child->getLocalZOrder());
        for (const auto& child : layer.getChildren()) {
            if (!child->isVisible() || dynamic_cast<eng::Label*>(child.get()) || isBackground(child->getName())) continue;
            if (child.get() == t.button) {
                for (const auto& icon : child->getChildren()) {
                    if (!icon->isVisible()) continue;
                    const eng::Rect r = worldBox(*icon, {0, 0}, {icon->getContentSize().width, icon->getContentSize().height});
                    if (overlaps(r, t.ink)) flag(out, at, "text-over-picture", t.name, "under its icon " + box(r));
                }
                continue;
            }
            const int z = child->getLocalZOrder();
            if (z > textZ || z < backdropZ) continue;
            const eng::Rect r = child->getBoundingBox();
            if (r.size.width <= 0 || r.size.height <= 0 || !overlaps(r, t.ink) || contains(r, t.ink)) continue;
            flag(out, at, "text-over-picture", t.name, "partly over '" + child->getName() + "' " + box(r));
        }
    }
}

double contrastRatio(const std::uint8_t a[3], const std::uint8_t b[3]) {
    auto luminance = [](const std::uint8_t c[3]) {
        auto lin = [](double v) {
            v /= 255.0;
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lin(c[0]) + 0.7152 * lin(c[1]) + 0.0722 * lin(c[2]);
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void checkContrast(const Where& at, eng::Node& layer, const std::vector<std::uint8_t>& pixels, const eng::ViewFit& fit,
                   std::vector<Flag>& out) {
    const int w = int(fit.frameSize.width), h = int(fit.frameSize.height);
    for (const Text& t : textsOf(layer)) {
        // The mean colour behind the text, in linear light, back to sRGB.
        const eng::Vec2 a = fit.convertDesignToFrame(t.ink.origin);
        const eng::Vec2 b = fit.convertDesignToFrame({right(t.ink), top(t.ink)});
        const int x0 = std::max(0, int(std::min(a.x, b.x))), x1 = std::min(w, int(std::max(a.x, b.x)));
        const int y0 = std::max(0, int(std::min(a.y, b.y))), y1 = std::min(h, int(std::max(a.y, b.y)));
        double sum[3] = {0, 0, 0};
        long count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::uint8_t* p = &pixels[(size_t(y) * size_t(w) + size_t(x)) * 4];
                for (int c = 0; c < 3; ++c) sum[c] += std::pow(p[c] / 255.0, 2.2);
                ++count;
            }
        if (count == 0) continue;
        std::uint8_t behind[3];
        for (int c = 0; c < 3; ++c) behind[c] = std::uint8_t(std::lround(std::pow(sum[c] / double(count), 1 / 2.2) * 255));
        // The fill as drawn (its colour tinted by the node), and an outline, which
        // draws the letters' edge, when it has one.
        const eng::Color4B fill = t.label->getTextColor();
        const eng::Color3B tint = t.button ? t.button->getColor() : t.label->getColor();
        const std::uint8_t drawn[3] = {std::uint8_t(fill.r * tint.r / 255), std::uint8_t(fill.g * tint.g / 255),
                                       std::uint8_t(fill.b * tint.b / 255)};
        double ratio = contrastRatio(drawn, behind);
        if (t.label->getOutlineWidth() > 0) {
            const eng::Color4B o = t.label->getOutlineColor();
            const std::uint8_t edge[3] = {o.r, o.g, o.b};
            ratio = std::max(ratio, contrastRatio(edge, behind));
        }
        if (ratio < kMinContrast)
            flag(out, at, "contrast", t.name, number(ratio, "%.2f") + ":1 against rgb(" + std::to_string(behind[0]) + ", " +
                                                  std::to_string(behind[1]) + ", " + std::to_string(behind[2]) + ")");
    }
}

void checkFightersBand(const Where& at, eng::Node& layer, std::vector<Flag>& out) {
    if (at.scene != kFightHudScene) return;
    const float ground = Character::kGroundLine * at.visible.height / Character::kDesignHeight;
    const float bandTop = ground + kFightersBandHeight;
    for (const auto& child : layer.getChildren()) {
        const eng::Rect r = child->getBoundingBox();
        if (r.size.width <= 4 || r.size.height <= 4) continue; // position markers
        if (r.origin.y < bandTop - kSlack && top(r) > ground + kSlack)
            flag(out, at, "fighters-band", child->getName(),
                 box(r) + " reaches into " + number(ground) + " .. " + number(bandTop) + " from the bottom");
    }
}

void setTextsVisible(eng::Node& layer, bool visible) {
    for (const auto& child : layer.getChildren()) {
        if (auto* label = dynamic_cast<eng::Label*>(child.get())) label->setVisible(visible);
        else if (auto* button = dynamic_cast<eng::Button*>(child.get()))
            if (eng::Label* title = button->getTitleLabel()) title->setVisible(visible);
    }
}

} // namespace gallery
