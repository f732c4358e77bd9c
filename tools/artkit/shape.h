// Flat 2D shapes as signed distance functions (negative inside, units = pixels),
// in a y-up coordinate system. Header-only, deterministic (plain double maths).
//
//   auto head = artkit::circle({0, 40}, 30);
//   auto arm = artkit::capsule({0, 0}, {0, -80}, 14, 11);   // tapered limb
//   auto both = artkit::unite(head, arm);
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

namespace artkit {

struct Vec {
    double x = 0, y = 0;
};
inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
inline Vec operator*(Vec a, double s) { return {a.x * s, a.y * s}; }
inline double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
inline double length(Vec a) { return std::sqrt(dot(a, a)); }
inline Vec rotated(Vec v, double degrees) {
    const double r = degrees * std::numbers::pi / 180.0, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// A shape: its distance function and a bounding box that contains every point
// with distance < 0 (callers grow it by their outline width).
struct Shape {
    std::function<double(Vec)> sdf;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;

    double at(Vec p) const { return sdf(p); }
};

inline Shape circle(Vec c, double r) {
    return {[c, r](Vec p) { return length(p - c) - r; }, c.x - r, c.y - r, c.x + r, c.y + r};
}

// Ellipse with radii rx, ry turned by degrees around its centre. The distance is
// the usual first-order approximation, exact enough for outlines of a few pixels.
inline Shape ellipse(Vec c, double rx, double ry, double degrees = 0) {
    const double reach = std::max(rx, ry);
    return {[c, rx, ry, degrees](Vec p) {
                Vec q = rotated(p - c, -degrees);
                const double k0 = length({q.x / rx, q.y / ry});
                const double k1 = length({q.x / (rx * rx), q.y / (ry * ry)});
                if (k1 < 1e-12) return -std::min(rx, ry);
                return k0 * (k0 - 1.0) / k1;
            },
            c.x - reach, c.y - reach, c.x + reach, c.y + reach};
}

// Closed polygon through points (either winding); even-odd inside test.
inline Shape polygon(std::vector<Vec> pts) {
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (Vec v : pts) { x0 = std::min(x0, v.x); y0 = std::min(y0, v.y); x1 = std::max(x1, v.x); y1 = std::max(y1, v.y); }
    auto shared = std::make_shared<const std::vector<Vec>>(std::move(pts));
    return {[shared](Vec p) {
                const auto& v = *shared;
                double d = 1e300;
                bool inside = false;
                for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
                    Vec e = v[j] - v[i], w = p - v[i];
                    const double t = std::clamp(dot(w, e) / std::max(dot(e, e), 1e-12), 0.0, 1.0);
                    d = std::min(d, length(w - e * t));
                    if ((v[i].y > p.y) != (v[j].y > p.y) &&
                        p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
                        inside = !inside;
                }
                return inside ? -d : d;
            },
            x0, y0, x1, y1};
}

// Axis-aligned rectangle from (x0, y0) to (x1, y1) with corner radius r.
inline Shape roundedRect(double x0, double y0, double x1, double y1, double r) {
    const Vec c{(x0 + x1) / 2, (y0 + y1) / 2};
    const Vec h{(x1 - x0) / 2, (y1 - y0) / 2};
    r = std::min({r, h.x, h.y});
    return {[c, h, r](Vec p) {
                Vec q{std::abs(p.x - c.x) - h.x + r, std::abs(p.y - c.y) - h.y + r};
                Vec o{std::max(q.x, 0.0), std::max(q.y, 0.0)};
                return length(o) + std::min(std::max(q.x, q.y), 0.0) - r;
            },
            x0, y0, x1, y1};
}

// Segment a-b with radius ra at a and rb at b (a limb that tapers).
inline Shape capsule(Vec a, Vec b, double ra, double rb) {
    const double reach = std::max(ra, rb);
    return {[a, b, ra, rb](Vec p) {
                Vec e = b - a, w = p - a;
                const double t = std::clamp(dot(w, e) / std::max(dot(e, e), 1e-12), 0.0, 1.0);
                return length(w - e * t) - (ra + (rb - ra) * t);
            },
            std::min(a.x, b.x) - reach, std::min(a.y, b.y) - reach, std::max(a.x, b.x) + reach,
            std::max(a.y, b.y) + reach};
}

inline Shape unite(const Shape& a, const Shape& b) {
    return {[a, b](Vec p) { return std::min(a.at(p), b.at(p)); }, std::min(a.minX, b.minX), std::min(a.minY, b.minY),
            std::max(a.maxX, b.maxX), std::max(a.maxY, b.maxY)};
}
inline Shape intersect(const Shape& a, const Shape& b) {
    return {[a, b](Vec p) { return std::max(a.at(p), b.at(p)); }, std::max(a.minX, b.minX), std::max(a.minY, b.minY),
            std::min(a.maxX, b.maxX), std::min(a.maxY, b.maxY)};
}
// a without b.
inline Shape subtract(const Shape& a, const Shape& b) {
    return {[a, b](Vec p) { return std::max(a.at(p), -b.at(p)); }, a.minX, a.minY, a.maxX, a.maxY};
}
// The half plane of points p with dot(p, dir) >= offset (dir need not be unit length);
// intersect with it to paint a shade band on one side of a shape.
inline Shape halfPlane(Vec dir, double offset) {
    const double len = std::max(length(dir), 1e-12);
    Vec n = dir * (1.0 / len);
    return {[n, offset, len](Vec p) { return offset / len - dot(p, n); }, -1e6, -1e6, 1e6, 1e6};
}

} // namespace artkit
