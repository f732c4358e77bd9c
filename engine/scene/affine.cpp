#include "engine/scene/affine.h"

#include <algorithm>

namespace eng {

Rect Affine::applyToRect(const Rect& r) const {
    const Vec2 p[4] = {applyToPoint({r.getMinX(), r.getMinY()}), applyToPoint({r.getMaxX(), r.getMinY()}),
                       applyToPoint({r.getMinX(), r.getMaxY()}), applyToPoint({r.getMaxX(), r.getMaxY()})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

bool Affine::isInvertible() const { return a * d - b * c != 0.f; }

Affine Affine::invert() const {
    const float det = a * d - b * c;
    // A node scaled to zero has no inverse; identity keeps callers' maths finite.
    if (det == 0.f) return identity();
    const float inv = 1.f / det;
    Affine r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    r.tx = (c * ty - d * tx) * inv;
    r.ty = (b * tx - a * ty) * inv;
    return r;
}

Affine operator*(const Affine& l, const Affine& r) {
    return {l.a * r.a + l.c * r.b,         l.b * r.a + l.d * r.b,
            l.a * r.c + l.c * r.d,         l.b * r.c + l.d * r.d,
            l.a * r.tx + l.c * r.ty + l.tx, l.b * r.tx + l.d * r.ty + l.ty};
}

} // namespace eng
