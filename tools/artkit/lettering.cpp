// Glyphs are rasterised white on black by a headless renderer at twice the size
// asked for, then turned into a signed distance field by an exact Euclidean
// distance transform; sampling that field bilinearly gives smooth edges and lets
// artkit grow outlines of any width around the letters.
#include "artkit/lettering.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/text_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/affine.h"

namespace artkit {
namespace {

constexpr double kOversample = 2;          // raster pixels per point
constexpr int kPad = 8;                    // raster pixels around the text
constexpr int kRasterW = 4096, kRasterH = 640;

eng::Renderer& lettersRenderer() {
    static std::unique_ptr<eng::Renderer> r = [] {
        // The committed lettering was measured through SDL's blitter; its rounding is
        // part of those bytes.
        auto made = eng::Renderer::createHeadless(kRasterW, kRasterH, eng::HeadlessFill::SdlSoftware);
        if (!made) throw std::runtime_error("lettering: cannot create a headless renderer");
        eng::TextRenderer::getInstance().setRenderer(made.get());
        return made;
    }();
    return *r;
}

// 1D squared distance transform (lower envelope of parabolas), in place.
void distance1d(std::vector<double>& f) {
    const int n = int(f.size());
    std::vector<double> d(n), z(n + 1);
    std::vector<int> v(n);
    int k = 0;
    v[0] = 0;
    z[0] = -std::numeric_limits<double>::infinity();
    z[1] = std::numeric_limits<double>::infinity();
    for (int q = 1; q < n; ++q) {
        double s;
        while (true) {
            s = ((f[q] + double(q) * q) - (f[v[k]] + double(v[k]) * v[k])) / (2.0 * q - 2.0 * v[k]);
            if (s <= z[k] && k > 0) --k;
            else break;
        }
        if (s <= z[k]) { // k == 0 and the new parabola wins everywhere
            v[0] = q;
            z[1] = std::numeric_limits<double>::infinity();
            continue;
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = std::numeric_limits<double>::infinity();
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < q) ++k;
        d[q] = (q - v[k]) * double(q - v[k]) + f[v[k]];
    }
    f = d;
}

// Squared distance of every pixel to the nearest pixel where `target` is true.
std::vector<double> squaredDistance(const std::vector<bool>& target, int w, int h) {
    constexpr double kFar = 1e12;
    std::vector<double> g(size_t(w) * h);
    for (size_t i = 0; i < g.size(); ++i) g[i] = target[i] ? 0 : kFar;
    std::vector<double> line;
    for (int x = 0; x < w; ++x) {
        line.assign(h, 0);
        for (int y = 0; y < h; ++y) line[y] = g[size_t(y) * w + x];
        distance1d(line);
        for (int y = 0; y < h; ++y) g[size_t(y) * w + x] = line[y];
    }
    for (int y = 0; y < h; ++y) {
        line.assign(g.begin() + ptrdiff_t(y) * w, g.begin() + ptrdiff_t(y + 1) * w);
        distance1d(line);
        std::copy(line.begin(), line.end(), g.begin() + ptrdiff_t(y) * w);
    }
    return g;
}

} // namespace

artkit::Shape letteringShape(const std::string& text, double capHeight, const Face& face) {
    eng::Renderer& r = lettersRenderer();
    eng::TextRequest req;
    req.text = text;
    req.fontName = face.file;
    req.fontSize = float(std::round(capHeight / face.capPerEm * kOversample));
    req.color = {255, 255, 255, 255};
    const eng::RenderedText rt = eng::TextRenderer::getInstance().renderText(req);
    if (!rt.texture) throw std::runtime_error("lettering: cannot render '" + text + "' (no font?)");
    const int w = rt.width + 2 * kPad, h = rt.height + 2 * kPad;
    if (w > kRasterW || h > kRasterH) throw std::runtime_error("lettering: '" + text + "' is too large");

    r.setViewport(1, 0, 0, kRasterW, kRasterH);
    r.beginFrame({0, 0, 0, 255});
    const float x0 = kPad, y0 = float(kRasterH - kPad - rt.height), x1 = x0 + rt.width, y1 = y0 + rt.height;
    eng::Quad q{{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, {{0, 1}, {1, 1}, {1, 0}, {0, 0}}};
    r.drawTexturedQuad(rt.texture.get(), q, eng::Affine::identity(), {255, 255, 255, 255});
    r.endFrame();
    const std::vector<std::uint8_t> px = r.readPixels();

    // Coverage of the text's window at the raster's top left; inside = at least half covered.
    std::vector<double> cover(size_t(w) * h);
    std::vector<bool> inside(cover.size()), outside(cover.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double c = px[(size_t(y) * kRasterW + x) * 4] / 255.0;
            const size_t i = size_t(y) * w + x;
            cover[i] = c;
            inside[i] = c >= 0.5;
            outside[i] = !inside[i];
        }
    const std::vector<double> toInside = squaredDistance(inside, w, h), toOutside = squaredDistance(outside, w, h);
    auto field = std::make_shared<std::vector<double>>(cover.size());
    for (size_t i = 0; i < cover.size(); ++i) {
        // Whole-pixel distances, refined by the pixel's own coverage at the edge.
        const double d = inside[i] ? -(std::sqrt(toOutside[i]) - 0.5) : std::sqrt(toInside[i]) - 0.5;
        const bool edge = std::abs(d) < 1.0;
        (*field)[i] = (edge ? 0.5 - cover[i] : d) / kOversample;
    }

    // Shape units: points, x centred, baseline at 0. Raster row 0 is the top.
    const double em = req.fontSize / kOversample;
    const double left = -rt.width / kOversample / 2 - kPad / kOversample;
    const double baselineFromTop = kPad / kOversample + rt.height / kOversample - face.descentPerEm * em;
    const double top = baselineFromTop;
    const double halfW = w / kOversample / 2;
    auto sdf = [field, w, h, left, top](artkit::Vec p) {
        const double gx = (p.x - left) * kOversample - 0.5, gy = (top - p.y) * kOversample - 0.5;
        const double cx = std::clamp(gx, 0.0, double(w - 1)), cy = std::clamp(gy, 0.0, double(h - 1));
        const int ix = std::min(int(cx), w - 2), iy = std::min(int(cy), h - 2);
        const double fx = cx - ix, fy = cy - iy;
        auto at = [&](int x, int y) { return (*field)[size_t(y) * w + x]; };
        const double v = (at(ix, iy) * (1 - fx) + at(ix + 1, iy) * fx) * (1 - fy) +
                         (at(ix, iy + 1) * (1 - fx) + at(ix + 1, iy + 1) * fx) * fy;
        // Outside the raster: the border value plus the way still to go.
        return v + std::hypot(gx - cx, gy - cy) / kOversample;
    };
    return {sdf, -halfW, top - h / kOversample, halfW, top};
}

} // namespace artkit
