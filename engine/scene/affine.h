// Affine: a 2D affine transform, the matrix
//   | a  c  tx |
//   | b  d  ty |
// applied to column vectors: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
#pragma once

#include "engine/scene/geometry.h"

namespace eng {

struct Affine {
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f;
    float tx = 0.f, ty = 0.f;

    static constexpr Affine identity() { return {}; }
    static Affine translation(float x, float y) { return {1.f, 0.f, 0.f, 1.f, x, y}; }

    Vec2 applyToPoint(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Axis-aligned bounds of the transformed rectangle.
    Rect applyToRect(const Rect& r) const;
    // Inverse transform; a singular matrix (zero scale) gives the identity.
    Affine invert() const;
    bool isInvertible() const;

    constexpr bool operator==(const Affine&) const = default;
};

// Composition: (lhs * rhs).applyToPoint(p) == lhs.applyToPoint(rhs.applyToPoint(p)).
// So a world transform is parentWorld * nodeToParent.
Affine operator*(const Affine& lhs, const Affine& rhs);

} // namespace eng
