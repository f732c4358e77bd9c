#include "engine/ui/focus_navigation.h"

#include <cmath>
#include <limits>
#include <utility>

#include "engine/scene/director.h"

namespace eng {
namespace {

// Sideways distance counts this much more than distance along the move, so the
// focus keeps to rows and columns.
constexpr float kSidewaysWeight = 3.f;
// Centres closer than this along the move are level with each other, not beyond.
constexpr float kLevel = 1.f;

Rect worldBox(const Widget& widget) {
    const Rect box = widget.getBoundingBox();
    const Node* parent = widget.getParent();
    if (!parent) return box;
    const Vec2 a = parent->convertToWorldSpace({box.getMinX(), box.getMinY()});
    const Vec2 b = parent->convertToWorldSpace({box.getMaxX(), box.getMaxY()});
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

void collect(Node& node, const Rect& visible, std::vector<Widget*>& out) {
    for (const auto& child : node.getChildren()) {
        if (!child->isVisible()) continue;
        if (auto* widget = dynamic_cast<Widget*>(child.get());
            widget && widget->isTouchEnabled() && widget->isEnabled() && widget->isActive()) {
            const Rect box = worldBox(*widget);
            const Vec2 centre{box.getMidX(), box.getMidY()};
            if (box.size.width > 0 && box.size.height > 0 && visible.containsPoint(centre) && widget->hitTest(centre))
                out.push_back(widget);
        }
        collect(*child, visible, out);
    }
}

} // namespace

Vec2 focusCentre(const Widget& widget) {
    const Rect box = worldBox(widget);
    return {box.getMidX(), box.getMidY()};
}

std::vector<Widget*> findFocusableWidgets(Node& root) {
    const Director& director = Director::getInstance();
    const Vec2 origin = director.getVisibleOrigin();
    const Size size = director.getVisibleSize();
    std::vector<Widget*> out;
    if (root.isVisible()) collect(root, Rect(origin.x, origin.y, size.width, size.height), out);
    return out;
}

Widget* findFocusInDirection(const std::vector<Widget*>& candidates, const Widget& from, FocusDirection direction) {
    const Rect source = worldBox(from);
    Widget* best = nullptr;
    std::pair<float, float> bestScore{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    for (Widget* candidate : candidates) {
        if (candidate == &from) continue;
        const Rect box = worldBox(*candidate);
        // Turned so that the move goes towards +x: along is the move, sideways across it.
        struct Span {
            float min, max, mid;
        };
        auto spans = [direction](const Rect& r) {
            const Span x{r.getMinX(), r.getMaxX(), r.getMidX()}, y{r.getMinY(), r.getMaxY(), r.getMidY()};
            switch (direction) {
            case FocusDirection::Right: return std::pair{x, y};
            case FocusDirection::Left: return std::pair{Span{-x.max, -x.min, -x.mid}, y};
            case FocusDirection::Up: return std::pair{y, x};
            case FocusDirection::Down: break;
            }
            return std::pair{Span{-y.max, -y.min, -y.mid}, x};
        };
        const auto [fromAlong, fromAcross] = spans(source);
        const auto [along, across] = spans(box);
        if (along.mid - fromAlong.mid < kLevel) continue; // level with it or behind
        // The gap between the boxes in each direction: a widget in line (boxes overlapping
        // across the move) is judged by how far ahead it starts alone, so a wide slider
        // between two rows of buttons is not jumped over.
        const float ahead = std::max(0.f, along.min - fromAlong.max);
        const float aside = std::max({0.f, across.min - fromAcross.max, fromAcross.min - across.max});
        // Ties (boxes that overlap or touch) go to the nearer centre.
        const std::pair<float, float> score{ahead + kSidewaysWeight * aside,
                                            along.mid - fromAlong.mid + kSidewaysWeight * std::fabs(across.mid - fromAcross.mid)};
        if (score < bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    return best;
}

Widget* findFocusNearest(const std::vector<Widget*>& candidates, Vec2 point) {
    Widget* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (Widget* candidate : candidates) {
        const Vec2 at = focusCentre(*candidate);
        const float d = std::hypot(at.x - point.x, at.y - point.y);
        if (d < bestDistance) {
            bestDistance = d;
            best = candidate;
        }
    }
    return best;
}

} // namespace eng
