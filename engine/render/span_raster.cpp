#include "engine/render/span_raster.h"

#include <algorithm>
#include <cmath>

namespace eng::raster {

namespace {

constexpr int kFracBits = 16;  // texture coordinates step in 16.16 fixed point across a span
constexpr double kOne = 1 << kFracBits;

// Two 8-bit products held in the 16-bit lanes of x (each <= 255 * 255), divided by 255
// with rounding, exactly.
inline std::uint32_t div255Lanes(std::uint32_t x) {
    x += 0x00800080u;
    return ((x + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

inline std::uint32_t mul255(std::uint32_t a, std::uint32_t b) {
    const std::uint32_t x = a * b + 128u;
    return (x + (x >> 8)) >> 8;
}

// Straight-alpha "over": colour = s * sa + d * (1 - sa), alpha = sa + da * (1 - sa).
inline std::uint32_t over(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t sa = s >> 24;
    // Pictures are mostly wholly clear or wholly opaque texels: both skip the arithmetic.
    if (sa == 255u) return s;
    if (sa == 0u) return d;
    const std::uint32_t inv = 255u - sa;
    const std::uint32_t rb = div255Lanes((s & 0x00FF00FFu) * sa + (d & 0x00FF00FFu) * inv);
    const std::uint32_t ag = div255Lanes((((s >> 8) & 0xFFu) | 0x00FF0000u) * sa + ((d >> 8) & 0x00FF00FFu) * inv);
    return rb | (ag << 8);
}

inline std::uint32_t pack(Color4B c) {
    return (std::uint32_t{c.a} << 24) | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

// How a texel becomes the source pixel.
enum class Tint {
    Opaque,  // opaque picture, no tint: the texel is stored as it is
    None,    // no tint: the texel is blended as it is
    Alpha,   // only the alpha is scaled (a fade)
    Full,    // every channel is scaled
};

// Writes t over *dst; a clear texel neither reads nor writes the frame. Along a row of
// texels which kind comes next is easy to guess.
inline void put(std::uint32_t* dst, std::uint32_t t) {
    const std::uint32_t a = t >> 24;
    if (a == 0u) return;
    *dst = a == 255u ? t : over(t, *dst);
}

// The same for a turned picture, which walks its texels across rows: whether a clear or
// an opaque texel comes next is anybody's guess, and a wrong guess costs more than
// reading and writing the pixel, so those two (most of any picture) are a select.
inline void putScattered(std::uint32_t* dst, std::uint32_t t) {
    const std::uint32_t a = t >> 24;
    const std::uint32_t d = *dst;
    if (a - 1u < 254u) {
        *dst = over(t, d);
        return;
    }
    *dst = a != 0u ? t : d;
}

template <Tint T>
inline std::uint32_t tinted(std::uint32_t t, Color4B tint) {
    if constexpr (T == Tint::Opaque || T == Tint::None) {
        return t;
    } else if constexpr (T == Tint::Alpha) {
        return (t & 0x00FFFFFFu) | (mul255(t >> 24, tint.a) << 24);
    } else {
        return (mul255(t >> 24, tint.a) << 24) | (mul255((t >> 16) & 0xFFu, tint.r) << 16) |
               (mul255((t >> 8) & 0xFFu, tint.g) << 8) | mul255(t & 0xFFu, tint.b);
    }
}

// Where a span samples: start and step in 16.16 texels, and the texel box it may use.
// The position is 64-bit: a sliver far thinner than a pixel steps nearly 2^31 per pixel,
// and the step past the span's last pixel would overflow 32 bits.
struct Sampling {
    std::int64_t u, v;
    std::int32_t du, dv;
    int umin, umax, vmin, vmax;
};

inline int clampInt(int x, int lo, int hi) { return x < lo ? lo : (x > hi ? hi : x); }

// The texel a 16.16 position falls on, inside [lo, hi].
inline int texelAt(std::int64_t q, int lo, int hi) {
    return static_cast<int>(std::clamp<std::int64_t>(q >> kFracBits, lo, hi));
}

// How many pixels, stepping by d from q (16.16), still sample tile `tile` along one axis
// (at least 1): the rest of a clear tile or tile row can be passed over at once.
inline int pixelsInTile(std::int64_t q, std::int32_t d, int tile, int left) {
    std::int64_t k;
    if (d > 0) {
        const std::int64_t end = static_cast<std::int64_t>(tile + 1) << (kTileShift + kFracBits);
        k = (end - q + d - 1) / d;
    } else if (d < 0) {
        const std::int64_t start = static_cast<std::int64_t>(tile) << (kTileShift + kFracBits);
        k = (q - start) / -static_cast<std::int64_t>(d) + 1;
    } else {
        k = left;
    }
    return static_cast<int>(std::clamp<std::int64_t>(k, 1, left));
}

// The pixels [first, end) of a span of n whose positions q + i * d (16.16) fall on texels
// lo..hi without clamping: only pixels at a span's ends, where a coordinate rounds a hair
// past its box, need the clamp.
void unclampedRange(std::int64_t q, std::int32_t d, int lo, int hi, int n, int* first, int* end) {
    const std::int64_t low = static_cast<std::int64_t>(lo) << kFracBits;
    const std::int64_t high = ((static_cast<std::int64_t>(hi) + 1) << kFracBits) - 1;
    // Nearly every span lies wholly inside: both ends inside means every pixel is.
    const std::int64_t last = q + static_cast<std::int64_t>(n - 1) * d;
    if (q >= low && q <= high && last >= low && last <= high) {
        *first = 0, *end = n;
        return;
    }
    auto floorDiv = [](std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); };
    auto ceilDiv = [&](std::int64_t a, std::int64_t b) { return -floorDiv(-a, b); };
    std::int64_t f = 0, e = n;
    if (d == 0) {
        if (q < low || q > high) e = 0;
    } else if (d > 0) {
        f = std::max<std::int64_t>(f, ceilDiv(low - q, d));
        e = std::min<std::int64_t>(e, floorDiv(high - q, d) + 1);
    } else {
        f = std::max<std::int64_t>(f, ceilDiv(high - q, d));
        e = std::min<std::int64_t>(e, floorDiv(low - q, d) + 1);
    }
    *first = static_cast<int>(std::clamp<std::int64_t>(f, 0, n));
    *end = static_cast<int>(std::clamp<std::int64_t>(e, *first, n));
}

template <Tint T, bool Scattered = false>
inline void store(std::uint32_t* dst, std::uint32_t t) {
    if constexpr (T == Tint::Opaque) *dst = t;
    else if constexpr (Scattered) putScattered(dst, t);
    else put(dst, t);
}

template <Tint T, bool FlatRow>
void texturedSpan(std::uint32_t* dst, int n, const Image& img, Sampling s, Color4B tint) {
    constexpr int kMask = kTileSide - 1;
    // The middle of a span samples inside its box: there it runs tile by tile (a clear
    // tile passed over at once, the others read without clamping or looking the tile up
    // again); the pixels before and after, clamped one by one.
    int a = 0, b = n;
    unclampedRange(s.u, s.du, s.umin, s.umax, n, &a, &b);
    if constexpr (!FlatRow) {
        int va = 0, vb = n;
        unclampedRange(s.v, s.dv, s.vmin, s.vmax, n, &va, &vb);
        a = std::max(a, va), b = std::min(b, vb);
        if (b < a) b = a;
    }
    if constexpr (FlatRow) {
        // An upright (or mirrored) picture reads one texel row per span.
        const int ty = texelAt(s.v, s.vmin, s.vmax);
        const std::uint32_t* row = img.pixels +
                                   (static_cast<std::ptrdiff_t>((ty >> kTileShift) * img.tilesPerRow) << (2 * kTileShift)) +
                                   ((ty & kMask) << kTileShift);
        const int first = static_cast<int>(s.u >> kFracBits);
        if (s.du == (1 << kFracBits) && first >= s.umin && first + n - 1 <= s.umax) {
            // Unscaled (most of the interface): texel runs a tile row long, no clamping.
            for (int tx = first; n > 0;) {
                const int run = std::min(n, kTileSide - (tx & kMask));
                const std::uint32_t* src = row + ((tx >> kTileShift) << (2 * kTileShift)) + (tx & kMask);
                if constexpr (T == Tint::Opaque) {
                    std::copy(src, src + run, dst);
                } else {
                    for (int i = 0; i < run; ++i) put(dst + i, tinted<T>(src[i], tint));
                }
                dst += run, tx += run, n -= run;
            }
            return;
        }
        // Clear stretches of a tile row are passed over without reading them (an
        // opaque picture has none).
        const std::uint8_t* clearRow =
            T == Tint::Opaque || !img.clearTileRows
                ? nullptr
                : img.clearTileRows + (static_cast<std::ptrdiff_t>((ty >> kTileShift) * img.tilesPerRow) << kTileShift) +
                      (ty & kMask);
        auto one = [&](int i) {
            const int tx = texelAt(s.u, s.umin, s.umax);
            if (!clearRow || !clearRow[(tx >> kTileShift) << kTileShift])
                store<T>(dst + i, tinted<T>(row[((tx >> kTileShift) << (2 * kTileShift)) | (tx & kMask)], tint));
            s.u += s.du;
        };
        int i = 0;
        for (; i < a; ++i) one(i);
        // Scaled scenery: each tile's run of texels read straight from its row.
        constexpr int kTileBits = kFracBits + kTileShift;
        while (i < b) {
            const int tile = static_cast<int>(s.u >> kTileBits);
            const int k = pixelsInTile(s.u, s.du, tile, b - i);
            if (!clearRow || !clearRow[tile << kTileShift]) {
                const std::uint32_t* src = row + (static_cast<std::ptrdiff_t>(tile) << (2 * kTileShift));
                // Inside one tile the coordinate fits 32 bits, counted from the tile's edge.
                std::uint32_t u = static_cast<std::uint32_t>(s.u - (static_cast<std::int64_t>(tile) << kTileBits));
                const std::uint32_t du = static_cast<std::uint32_t>(s.du);
                for (std::uint32_t *out = dst + i, *end = dst + i + k; out < end; ++out, u += du)
                    store<T>(out, tinted<T>(src[u >> kFracBits], tint));
            }
            i += k, s.u += static_cast<std::int64_t>(k) * s.du;
        }
        for (; i < n; ++i) one(i);
    } else {
        const std::uint8_t* clearTiles = T == Tint::Opaque ? nullptr : img.clearTiles;
        auto one = [&](int i) {
            const int tx = texelAt(s.u, s.umin, s.umax);
            const int ty = texelAt(s.v, s.vmin, s.vmax);
            if (!clearTiles || !clearTiles[(ty >> kTileShift) * img.tilesPerRow + (tx >> kTileShift)])
                store<T>(dst + i, tinted<T>(img.pixels[tiledIndex(tx, ty, img.tilesPerRow)], tint));
            s.u += s.du, s.v += s.dv;
        };
        int i = 0;
        for (; i < a; ++i) one(i);
        // A pixel stays in its tile while both coordinates' tile bits are unchanged:
        // one compare a pixel, where working out the run's length takes divisions.
        constexpr int kTileBits = kFracBits + kTileShift;
        while (i < b) {
            const int tileX = static_cast<int>(s.u >> kTileBits), tileY = static_cast<int>(s.v >> kTileBits);
            const int k = std::min(pixelsInTile(s.u, s.du, tileX, b - i), pixelsInTile(s.v, s.dv, tileY, b - i));
            const std::ptrdiff_t tileIndex = static_cast<std::ptrdiff_t>(tileY) * img.tilesPerRow + tileX;
            if (clearTiles && clearTiles[tileIndex]) {
                i += k, s.u += static_cast<std::int64_t>(k) * s.du, s.v += static_cast<std::int64_t>(k) * s.dv;
                continue;
            }
            const std::uint32_t* tile = img.pixels + (tileIndex << (2 * kTileShift));
            // Inside one tile the coordinates fit 32 bits, counted from the tile's corner.
            std::uint32_t u = static_cast<std::uint32_t>(s.u - (static_cast<std::int64_t>(tileX) << kTileBits));
            std::uint32_t v = static_cast<std::uint32_t>(s.v - (static_cast<std::int64_t>(tileY) << kTileBits));
            const std::uint32_t du = static_cast<std::uint32_t>(s.du), dv = static_cast<std::uint32_t>(s.dv);
            for (std::uint32_t *out = dst + i, *end = dst + i + k; out < end; ++out, u += du, v += dv)
                store<T, true>(out, tinted<T>(tile[((v >> kFracBits) << kTileShift) | (u >> kFracBits)], tint));
            i += k, s.u += static_cast<std::int64_t>(k) * s.du, s.v += static_cast<std::int64_t>(k) * s.dv;
        }
        for (; i < n; ++i) one(i);
    }
}

using SpanFn = void (*)(std::uint32_t*, int, const Image&, Sampling, Color4B);

template <bool FlatRow>
SpanFn pickSpan(Tint t) {
    switch (t) {
    case Tint::Opaque: return texturedSpan<Tint::Opaque, FlatRow>;
    case Tint::None: return texturedSpan<Tint::None, FlatRow>;
    case Tint::Alpha: return texturedSpan<Tint::Alpha, FlatRow>;
    case Tint::Full: break;
    }
    return texturedSpan<Tint::Full, FlatRow>;
}

void solidSpan(std::uint32_t* dst, int n, std::uint32_t colour) {
    if ((colour >> 24) == 255u) {
        std::fill(dst, dst + n, colour);
        return;
    }
    for (int i = 0; i < n; ++i) dst[i] = over(colour, dst[i]);
}

ClipRect within(const Target& target, const ClipRect& clip) {
    return {std::max(clip.x0, 0), std::max(clip.y0, 0), std::min(clip.x1, target.width), std::min(clip.y1, target.height)};
}

// Edges keep their top end first, so that two polygons sharing one compute the same
// crossing on every row.
int makeEdges(const Corner* c, int count, Edge* out) {
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const Corner& a = c[i];
        const Corner& b = c[(i + 1) % count];
        if (a.y == b.y) continue;
        const Corner& top = a.y < b.y ? a : b;
        const Corner& bottom = a.y < b.y ? b : a;
        out[n++] = {top.y, bottom.y, top.x, (static_cast<double>(bottom.x) - top.x) / (static_cast<double>(bottom.y) - top.y)};
    }
    return n;
}

// The pixels of row y whose centres lie inside: [*xs, *xe). False when none.
bool rowSpan(const Edge* edges, int n, int y, const ClipRect& clip, int* xs, int* xe) {
    const double yc = y + 0.5;
    double left = HUGE_VAL, right = -HUGE_VAL;
    for (int i = 0; i < n; ++i) {
        const Edge& e = edges[i];
        if (yc < e.y0 || yc >= e.y1) continue;
        const double x = e.x0 + (yc - e.y0) * e.slope;
        left = std::min(left, x);
        right = std::max(right, x);
    }
    if (!(left < right)) return false;
    // Centres x + 0.5 in [left, right).
    const double first = std::ceil(left - 0.5), end = std::ceil(right - 0.5);
    *xs = static_cast<int>(std::max<double>(clip.x0, first));
    *xe = static_cast<int>(std::min<double>(clip.x1, end));
    return *xs < *xe;
}

// Rows whose centres fall between the polygon's top and bottom, within clip.
void rowRange(const Corner* c, int count, const ClipRect& clip, int* ys, int* ye) {
    float top = c[0].y, bottom = c[0].y;
    for (int i = 1; i < count; ++i) top = std::min(top, c[i].y), bottom = std::max(bottom, c[i].y);
    *ys = static_cast<int>(std::max<double>(clip.y0, std::ceil(static_cast<double>(top) - 0.5)));
    *ye = static_cast<int>(std::min<double>(clip.y1, std::ceil(static_cast<double>(bottom) - 0.5)));
}

// The affine plane through three corners.
bool makePlane(const Corner* c, double q0, double q1, double q2, Plane* out) {
    const double ax = c[1].x - c[0].x, ay = c[1].y - c[0].y;
    const double bx = c[2].x - c[0].x, by = c[2].y - c[0].y;
    const double det = ax * by - bx * ay;
    if (std::fabs(det) < 1e-9) return false;
    out->q0 = q0;
    out->x0 = c[0].x;
    out->y0 = c[0].y;
    out->dx = ((q1 - q0) * by - (q2 - q0) * ay) / det;
    out->dy = ((q2 - q0) * ax - (q1 - q0) * bx) / det;
    return true;
}

std::int32_t toFixed(double v) {
    constexpr double kLimit = 2147483647.0 / kOne - 1.0;
    return static_cast<std::int32_t>(std::floor(std::clamp(v, -kLimit, kLimit) * kOne));
}

} // namespace

TexelBox getTexelBox(const Image& img, const Corner* c, int count) {
    float u0 = c[0].u, u1 = c[0].u, v0 = c[0].v, v1 = c[0].v;
    for (int i = 1; i < count; ++i) {
        u0 = std::min(u0, c[i].u), u1 = std::max(u1, c[i].u);
        v0 = std::min(v0, c[i].v), v1 = std::max(v1, c[i].v);
    }
    // A coordinate a hair past a whole texel (rounding) does not open the next one.
    constexpr double kSlack = 1e-3;
    auto lo = [](double q, int size) { return clampInt(static_cast<int>(std::floor(q + kSlack)), 0, size - 1); };
    auto hi = [](double q, int size) { return clampInt(static_cast<int>(std::ceil(q - kSlack)) - 1, 0, size - 1); };
    TexelBox box{lo(u0, img.width), hi(u1, img.width), lo(v0, img.height), hi(v1, img.height)};
    box.umax = std::max(box.umax, box.umin);
    box.vmax = std::max(box.vmax, box.vmin);
    return box;
}

namespace {

Tint tintKind(const Image& img, Color4B tint) {
    const bool white = tint.r == 255 && tint.g == 255 && tint.b == 255;
    if (white && tint.a == 255) return img.opaque ? Tint::Opaque : Tint::None;
    return white ? Tint::Alpha : Tint::Full;
}

bool prepareShape(const Target& target, const ClipRect& clipIn, const Image* image, const Corner* corners, int count,
                  Polygon& out) {
    if (count < 3 || count > 4 || !target.pixels) return false;
    if (image && (!image->pixels || image->width < 1 || image->height < 1)) return false;
    out.clip = within(target, clipIn);
    if (out.clip.x0 >= out.clip.x1 || out.clip.y0 >= out.clip.y1) return false;
    // Wholly left or right of the clip: no row would have a pixel.
    float left = corners[0].x, right = corners[0].x;
    for (int i = 1; i < count; ++i) left = std::min(left, corners[i].x), right = std::max(right, corners[i].x);
    if (std::ceil(static_cast<double>(right) - 0.5) <= out.clip.x0 || std::ceil(static_cast<double>(left) - 0.5) >= out.clip.x1)
        return false;
    out.spansWidth = out.clip.x0 == 0 && out.clip.x1 == target.width &&
                     std::ceil(static_cast<double>(left) - 0.5) <= 0 &&
                     std::ceil(static_cast<double>(right) - 0.5) >= target.width;
    out.edgeCount = makeEdges(corners, count, out.edges);
    rowRange(corners, count, out.clip, &out.rowBegin, &out.rowEnd);
    if (out.rowBegin >= out.rowEnd || out.edgeCount < 2) return false;
    out.textured = image != nullptr;
    if (!image) return true;
    out.image = *image;
    if (!makePlane(corners, corners[0].u, corners[1].u, corners[2].u, &out.u) ||
        !makePlane(corners, corners[0].v, corners[1].v, corners[2].v, &out.v))
        return false;
    out.box = getTexelBox(*image, corners, count);
    out.du = toFixed(out.u.dx);
    out.dv = toFixed(out.v.dx);
    return true;
}

} // namespace

bool preparePolygon(const Target& target, const ClipRect& clip, const Image* image, const Corner* corners, int count,
                    Color4B tint, Polygon& out) {
    if (tint.a == 0) return false;
    out.shaded = false;
    out.tint = tint;
    return prepareShape(target, clip, image, corners, count, out);
}

bool prepareShadedTriangle(const Target& target, const ClipRect& clip, const Image* image, const Corner corners[3],
                           const Color4B tints[3], Polygon& out) {
    if (tints[0] == tints[1] && tints[1] == tints[2]) return preparePolygon(target, clip, image, corners, 3, tints[0], out);
    if (tints[0].a == 0 && tints[1].a == 0 && tints[2].a == 0) return false;
    if (!prepareShape(target, clip, image, corners, 3, out)) return false;
    out.shaded = true;
    auto component = [](int k, const Color4B& c) -> double { return k == 0 ? c.r : k == 1 ? c.g : k == 2 ? c.b : c.a; };
    for (int k = 0; k < 4; ++k)
        if (!makePlane(corners, component(k, tints[0]), component(k, tints[1]), component(k, tints[2]), &out.channel[k]))
            return false;
    return true;
}

namespace {

// Gradients are rare; plain per-pixel evaluation keeps them simple.
void shadedSpan(std::uint32_t* row, int xs, int xe, int y, const Polygon& p) {
    for (int x = xs; x < xe; ++x) {
        const double cx = x + 0.5, cy = y + 0.5;
        auto byte = [&](int k) { return static_cast<std::uint8_t>(std::clamp(std::lround(p.channel[k].at(cx, cy)), 0L, 255L)); };
        const Color4B t{byte(0), byte(1), byte(2), byte(3)};
        std::uint32_t s = 0xFFFFFFFFu;
        if (p.textured) {
            const int tx = clampInt(static_cast<int>(std::floor(p.u.at(cx, cy))), p.box.umin, p.box.umax);
            const int ty = clampInt(static_cast<int>(std::floor(p.v.at(cx, cy))), p.box.vmin, p.box.vmax);
            s = p.image.pixels[tiledIndex(tx, ty, p.image.tilesPerRow)];
        }
        row[x] = over(tinted<Tint::Full>(s, t), row[x]);
    }
}

} // namespace

void fillRows(const Target& target, const Polygon& p, int rowBegin, int rowEnd) {
    const int ys = std::max(rowBegin, p.rowBegin), ye = std::min(rowEnd, p.rowEnd);
    if (ys >= ye) return;
    if (p.shaded) {
        for (int y = ys; y < ye; ++y) {
            int xs = 0, xe = 0;
            if (rowSpan(p.edges, p.edgeCount, y, p.clip, &xs, &xe))
                shadedSpan(target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch, xs, xe, y, p);
        }
        return;
    }
    if (!p.textured) {
        const std::uint32_t colour = pack(p.tint);
        for (int y = ys; y < ye; ++y) {
            int xs = 0, xe = 0;
            if (rowSpan(p.edges, p.edgeCount, y, p.clip, &xs, &xe))
                solidSpan(target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch + xs, xe - xs, colour);
        }
        return;
    }
    const Tint kind = tintKind(p.image, p.tint);
    const SpanFn span = p.dv == 0 ? pickSpan<true>(kind) : pickSpan<false>(kind);
    for (int y = ys; y < ye; ++y) {
        int xs = 0, xe = 0;
        if (!rowSpan(p.edges, p.edgeCount, y, p.clip, &xs, &xe)) continue;
        const double cx = xs + 0.5, cy = y + 0.5;
        const Sampling s{toFixed(p.u.at(cx, cy)), toFixed(p.v.at(cx, cy)), p.du, p.dv,
                         p.box.umin, p.box.umax, p.box.vmin, p.box.vmax};
        span(target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch + xs, xe - xs, p.image, s, p.tint);
    }
}

std::int64_t countPixels(const Polygon& p, int rowBegin, int rowEnd) {
    std::int64_t count = 0;
    for (int y = std::max(rowBegin, p.rowBegin); y < std::min(rowEnd, p.rowEnd); ++y) {
        int xs = 0, xe = 0;
        if (rowSpan(p.edges, p.edgeCount, y, p.clip, &xs, &xe)) count += xe - xs;
    }
    return count;
}

bool mayCoverRows(const Polygon& p) {
    // Any tint keeps an opaque texel opaque when its own alpha is 255. A turned picture
    // walks its texels across rows, which the runs cannot answer.
    return p.spansWidth && !p.shaded && p.tint.a == 255 && (!p.textured || p.image.opaque || p.dv == 0);
}

bool coversRowOpaquely(const Target& target, const Polygon& p, int y) {
    if (!mayCoverRows(p) || y < p.rowBegin || y >= p.rowEnd) return false;
    int xs = 0, xe = 0;
    if (!rowSpan(p.edges, p.edgeCount, y, p.clip, &xs, &xe) || xs > 0 || xe < target.width) return false;
    if (!p.textured || p.image.opaque) return true;
    // The very texels the row's fill reads (fillRows): one texel row, and along it the
    // first and the last pixel's texels with every one between.
    const double cx = xs + 0.5, cy = y + 0.5;
    const std::int64_t u = toFixed(p.u.at(cx, cy));
    const std::int64_t last = u + static_cast<std::int64_t>(xe - xs - 1) * p.du;
    const int ty = texelAt(toFixed(p.v.at(cx, cy)), p.box.vmin, p.box.vmax);
    const int t0 = texelAt(u, p.box.umin, p.box.umax), t1 = texelAt(last, p.box.umin, p.box.umax);
    return isOpaqueSpan(p.image, ty, std::min(t0, t1), std::max(t0, t1));
}

bool coversRowsOpaquely(const Target& target, const Polygon& p, int rowBegin, int rowEnd) {
    if (!mayCoverRows(p) || rowBegin < p.rowBegin || rowEnd > p.rowEnd) return false;
    for (int y = rowBegin; y < rowEnd; ++y)
        if (!coversRowOpaquely(target, p, y)) return false;
    return true;
}

void makeOpaqueRuns(const std::uint32_t* texels, int width, int rows, std::vector<std::uint32_t>& rowFirst,
                    std::vector<std::uint16_t>& runs) {
    rowFirst.assign(static_cast<size_t>(rows) + 1, 0);
    runs.clear();
    const int across = tilesAcross(width);
    for (int y = 0; y < rows; ++y) {
        rowFirst[static_cast<size_t>(y)] = static_cast<std::uint32_t>(runs.size() / 2);
        int start = -1;
        for (int x = 0; x <= width; ++x) {
            const bool opaque = x < width && (texels[tiledIndex(x, y, across)] >> 24) == 255u;
            if (opaque && start < 0) start = x;
            if (!opaque && start >= 0) {
                if (x - start >= kMinOpaqueRun) {
                    runs.push_back(static_cast<std::uint16_t>(start));
                    runs.push_back(static_cast<std::uint16_t>(x - 1));
                }
                start = -1;
            }
        }
    }
    rowFirst[static_cast<size_t>(rows)] = static_cast<std::uint32_t>(runs.size() / 2);
    runs.shrink_to_fit();
}

bool isOpaqueSpan(const Image& img, int v, int u0, int u1) {
    if (img.opaque) return true;
    if (!img.opaqueRunRows || v < 0 || v >= img.height) return false;
    // Runs are in order along the row and apart: only the last one starting at or
    // before u0 can hold the span.
    std::uint32_t lo = img.opaqueRunRows[v], hi = img.opaqueRunRows[v + 1];
    while (lo < hi) {
        const std::uint32_t mid = (lo + hi) / 2;
        if (img.opaqueRuns[2 * mid] <= u0) lo = mid + 1;
        else hi = mid;
    }
    return lo > img.opaqueRunRows[v] && img.opaqueRuns[2 * (lo - 1) + 1] >= u1;
}

void makeClearMaps(const std::uint32_t* texels, int tilesAcross, int tilesDown, std::vector<std::uint8_t>& tileRows,
                   std::vector<std::uint8_t>& tiles) {
    const size_t count = static_cast<size_t>(tilesAcross) * tilesDown;
    tileRows.assign(count * kTileSide, 0);
    tiles.assign(count, 0);
    for (size_t t = 0; t < count; ++t) {
        bool tileClear = true;
        for (int r = 0; r < kTileSide; ++r) {
            const std::uint32_t* row = texels + (t << (2 * kTileShift)) + (static_cast<size_t>(r) << kTileShift);
            std::uint32_t any = 0;
            for (int x = 0; x < kTileSide; ++x) any |= row[x];
            const bool clear = (any >> 24) == 0;
            tileRows[t * kTileSide + static_cast<size_t>(r)] = clear ? 1 : 0;
            tileClear = tileClear && clear;
        }
        tiles[t] = tileClear ? 1 : 0;
    }
}

void clearRows(const Target& target, Color4B colour, int rowBegin, int rowEnd) {
    const std::uint32_t c = pack(colour);
    for (int y = std::max(rowBegin, 0); y < std::min(rowEnd, target.height); ++y)
        std::fill_n(target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch, target.width, c);
}

} // namespace eng::raster
