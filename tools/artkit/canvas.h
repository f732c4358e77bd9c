// RGBA images and a canvas that paints artkit shapes into them with 4x4
// supersampled coverage. Canvas coordinates are y-up units of one pixel, over a
// window chosen at construction; the image's top row is the window's top.
//
//   artkit::Canvas c(-50, -50, 50, 50);
//   c.outlined(artkit::circle({0, 0}, 30), artkit::Color::hex(0x203050), artkit::kInk, 4);
//   c.fill(artkit::intersect(body, artkit::halfPlane({-1, 0}, 0)), shadeColour);  // shade band
//   artkit::Image img = c.image();
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "artkit/shape.h"

namespace artkit {

struct Color {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;

    static constexpr Color hex(std::uint32_t rrggbb, std::uint8_t alpha = 255) {
        return {std::uint8_t(rrggbb >> 16), std::uint8_t(rrggbb >> 8), std::uint8_t(rrggbb), alpha};
    }
    // Mix towards other by t (0..1), alpha included.
    Color mix(Color o, double t) const {
        auto m = [t](std::uint8_t x, std::uint8_t y) { return std::uint8_t(std::lround(x + (y - x) * t)); };
        return {m(r, o.r), m(g, o.g), m(b, o.b), m(a, o.a)};
    }
    Color darker(double t) const { return mix({0, 0, 0, a}, t); }
    Color lighter(double t) const { return mix({255, 255, 255, a}, t); }
    Color withAlpha(std::uint8_t alpha) const { return {r, g, b, alpha}; }
};

inline constexpr Color kInk = Color::hex(0x16121c); // outline colour shared by every figure

// Straight-alpha RGBA, rows top first.
struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(size_t(w) * size_t(h) * 4, 0) {}
    std::uint8_t* at(int x, int y) { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    const std::uint8_t* at(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }

    // Source-over blend of c with extra coverage (0..1) at pixel (x, y); outside is ignored.
    void blend(int x, int y, Color c, double coverage) {
        if (x < 0 || y < 0 || x >= width || y >= height || coverage <= 0) return;
        const double sa = c.a / 255.0 * std::min(coverage, 1.0);
        std::uint8_t* d = at(x, y);
        const double da = d[3] / 255.0;
        const double oa = sa + da * (1 - sa);
        if (oa <= 0) return;
        auto ch = [&](std::uint8_t s, std::uint8_t dst) {
            return std::uint8_t(std::lround((s * sa + dst * da * (1 - sa)) / oa));
        };
        d[0] = ch(c.r, d[0]);
        d[1] = ch(c.g, d[1]);
        d[2] = ch(c.b, d[2]);
        d[3] = std::uint8_t(std::lround(oa * 255));
    }
    // Copies src with its top-left at (x, y), replacing pixels (no blending).
    void paste(const Image& src, int x, int y) {
        for (int row = 0; row < src.height; ++row)
            for (int col = 0; col < src.width; ++col) {
                if (x + col < 0 || y + row < 0 || x + col >= width || y + row >= height) continue;
                std::copy_n(src.at(col, row), 4, at(x + col, y + row));
            }
    }
};

// Paint at a canvas point; lets a fill vary across the shape (gradients).
using Paint = std::function<Color(Vec)>;

// Vertical gradient: top colour at y1, bottom colour at y0.
inline Paint verticalGradient(double y0, Color bottom, double y1, Color top) {
    return [=](Vec p) { return bottom.mix(top, std::clamp((p.y - y0) / (y1 - y0), 0.0, 1.0)); };
}

class Canvas {
public:
    // Window [minX, maxX] x [minY, maxY] in canvas units; one pixel per unit.
    Canvas(double minX, double minY, double maxX, double maxY)
        : minX_(std::floor(minX)), maxY_(std::ceil(maxY)),
          image_(int(std::ceil(maxX) - std::floor(minX)), int(std::ceil(maxY) - std::floor(minY))) {}

    double minX() const { return minX_; }
    double maxY() const { return maxY_; }
    double maxX() const { return minX_ + image_.width; }
    double minY() const { return maxY_ - image_.height; }
    const Image& image() const { return image_; }
    Image& image() { return image_; }

    // Shapes painted from now on are scaled by k (> 0) about the canvas origin,
    // outline widths included; lets a part be drawn bigger without new numbers.
    void setZoom(double k) { zoom_ = k; }

    // Points with distance below `grow` get paint (grow > 0 paints an outline band).
    void fill(const Shape& shape, const Paint& paint, double grow = 0) {
        const double k = zoom_;
        grow *= k;
        const Shape s{[&shape, k](Vec p) { return shape.at(p * (1.0 / k)) * k; }, shape.minX * k, shape.minY * k,
                      shape.maxX * k, shape.maxY * k};
        const int x0 = std::max(0, int(std::floor(s.minX - grow - minX_)) - 1);
        const int x1 = std::min(image_.width - 1, int(std::ceil(s.maxX + grow - minX_)) + 1);
        const int y0 = std::max(0, int(std::floor(maxY_ - s.maxY - grow)) - 1);
        const int y1 = std::min(image_.height - 1, int(std::ceil(maxY_ - s.minY + grow)) + 1);
        for (int py = y0; py <= y1; ++py)
            for (int px = x0; px <= x1; ++px) {
                const Vec centre{minX_ + px + 0.5, maxY_ - py - 0.5};
                // Far from the edge every sample agrees: one test instead of sixteen.
                const double dc = s.at(centre) - grow;
                if (dc > 1.0) continue;
                int hits = 16;
                if (dc > -1.0) {
                    hits = 0;
                    for (int sy = 0; sy < 4; ++sy)
                        for (int sx = 0; sx < 4; ++sx) {
                            const Vec p{minX_ + px + (sx + 0.5) / 4, maxY_ - py - (sy + 0.5) / 4};
                            if (s.at(p) < grow) ++hits;
                        }
                }
                if (hits) image_.blend(px, py, paint(centre * (1.0 / k)), hits / 16.0);
            }
    }
    void fill(const Shape& s, Color c, double grow = 0) {
        fill(s, Paint([c](Vec) { return c; }), grow);
    }
    // Outline band of `width` pixels around s in `outline`, then s itself.
    void outlined(const Shape& s, const Paint& paint, Color outline, double width) {
        fill(s, outline, width);
        fill(s, paint);
    }
    void outlined(const Shape& s, Color c, Color outline, double width) {
        outlined(s, Paint([c](Vec) { return c; }), outline, width);
    }

private:
    double minX_, maxY_, zoom_ = 1;
    Image image_;
};

// The smallest rectangle of pixels with alpha > 0, in image pixels (x, y top-left,
// w, h); w = h = 0 for a fully transparent image.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};
inline PixelRect opaqueBounds(const Image& img) {
    int x0 = img.width, y0 = img.height, x1 = -1, y1 = -1;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.at(x, y)[3]) { x0 = std::min(x0, x); y0 = std::min(y0, y); x1 = std::max(x1, x); y1 = std::max(y1, y); }
    if (x1 < 0) return {};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}
inline Image crop(const Image& img, PixelRect r) {
    Image out(r.w, r.h);
    for (int y = 0; y < r.h; ++y) std::copy_n(img.at(r.x, r.y + y), size_t(r.w) * 4, out.at(0, y));
    return out;
}

// img shrunk to factor (0 < factor <= 1) of its size by area averaging with
// premultiplied alpha: how a linearly filtered, scaled-down sprite looks.
inline Image downscale(const Image& img, double factor) {
    Image out(std::max(1, int(img.width * factor)), std::max(1, int(img.height * factor)));
    const double inv = 1.0 / factor;
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            double acc[4] = {0, 0, 0, 0}, area = 0;
            const double sx0 = x * inv, sx1 = (x + 1) * inv, sy0 = y * inv, sy1 = (y + 1) * inv;
            for (int sy = int(sy0); sy < std::min(img.height, int(std::ceil(sy1))); ++sy)
                for (int sx = int(sx0); sx < std::min(img.width, int(std::ceil(sx1))); ++sx) {
                    const double w = (std::min<double>(sx + 1, sx1) - std::max<double>(sx, sx0)) *
                                     (std::min<double>(sy + 1, sy1) - std::max<double>(sy, sy0));
                    const std::uint8_t* p = img.at(sx, sy);
                    const double a = p[3] / 255.0 * w;
                    for (int c = 0; c < 3; ++c) acc[c] += p[c] * a;
                    acc[3] += a;
                    area += w;
                }
            std::uint8_t* d = out.at(x, y);
            if (acc[3] > 0)
                for (int c = 0; c < 3; ++c) d[c] = std::uint8_t(std::lround(acc[c] / acc[3]));
            d[3] = std::uint8_t(std::lround(255.0 * acc[3] / std::max(area, 1e-12)));
        }
    return out;
}

} // namespace artkit
