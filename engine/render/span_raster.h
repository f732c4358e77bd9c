// Engine-internal: the software rasteriser behind the headless Renderer. Fills convex
// polygons (triangles and the parallelogram quads that sprites and skeleton
// attachments make) into a 32-bit ARGB frame, textured by an affine mapping with
// nearest-texel sampling, tinted and alpha-blended ("over", straight alpha).
//
// A draw is prepared once (preparePolygon), then filled in any number of row ranges
// (fillRows), in any order and on any thread: the renderer fills its frame band by
// band so that a band stays in cache through every layer drawn over it.
//
// Coverage: a pixel is filled when its centre lies inside the polygon, left and top
// edges inclusive, so polygons that share an edge neither overlap nor leave a gap.
// Integer maths per pixel: the same input gives the same bytes on every machine,
// however the rows are split.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/geometry.h"

namespace eng::raster {

// A frame to draw into: ARGB8888 pixels, row y at pixels + y * pitch (pitch in pixels).
struct Target {
    std::uint32_t* pixels = nullptr;
    int width = 0, height = 0, pitch = 0;
};

// The pixel rectangle drawing is limited to, half-open: x0 <= x < x1, y0 <= y < y1.
struct ClipRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Texels are stored in square tiles of kTileSide x kTileSide, tile after tile along
// each row of tiles, each tile row-major: a turned picture walks its texture across
// rows, and in tiles those reads stay within a few cache lines and one memory page.
constexpr int kTileShift = 5;
constexpr int kTileSide = 1 << kTileShift;  // texels
constexpr int kTileTexels = kTileSide * kTileSide;

// Tiles per row of tiles for a picture width texels wide.
inline int tilesAcross(int width) { return (width + kTileSide - 1) >> kTileShift; }
// Index of texel (x, y) in the tiled storage.
inline std::size_t tiledIndex(int x, int y, int tilesPerRow) {
    return (static_cast<std::size_t>((y >> kTileShift) * tilesPerRow + (x >> kTileShift)) << (2 * kTileShift)) +
           static_cast<std::size_t>(((y & (kTileSide - 1)) << kTileShift) | (x & (kTileSide - 1)));
}

// A picture to sample: ARGB8888 with straight alpha, tiled as above.
struct Image {
    const std::uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    int tilesPerRow = 0;
    bool opaque = false;  // every texel it is asked for has alpha 255
    // Optional maps of what is wholly clear, so that spans pass over it without reading
    // texels: per tile row (tile index * kTileSide + row in the tile) and per tile; 1 = clear.
    const std::uint8_t* clearTileRows = nullptr;
    const std::uint8_t* clearTiles = nullptr;
    // Optional: the long opaque runs of each texel row (makeOpaqueRuns), so that a draw can
    // tell which frame rows it hides completely.
    const std::uint32_t* opaqueRunRows = nullptr;  // per texel row: its first run; one more at the end
    const std::uint16_t* opaqueRuns = nullptr;     // runs as (first, last) texel pairs, inclusive
};

// Builds the two clear maps of Image for tiled texels (tilesAcross x tilesDown tiles).
void makeClearMaps(const std::uint32_t* texels, int tilesAcross, int tilesDown, std::vector<std::uint8_t>& tileRows,
                   std::vector<std::uint8_t>& tiles);

// The runs of opaque texels of at least kMinOpaqueRun along each texel row of a picture:
// shorter ones could hide too little of a frame row to be worth looking up.
// rowFirst gets rows + 1 entries (the runs of row y are [rowFirst[y], rowFirst[y + 1])),
// runs two entries a run: its first and last texel. For tiled texels, width <= 65536.
constexpr int kMinOpaqueRun = 64;  // texels
void makeOpaqueRuns(const std::uint32_t* texels, int width, int rows, std::vector<std::uint32_t>& rowFirst,
                    std::vector<std::uint16_t>& runs);
// True when texels u0..u1 (inclusive) of row v are all opaque, by the image's runs.
bool isOpaqueSpan(const Image& image, int v, int u0, int u1);

// A corner: position in pixels (x right, y down) and texture coordinates in texels.
struct Corner {
    float x = 0.f, y = 0.f;
    float u = 0.f, v = 0.f;
};

// The texels a polygon may read (inclusive bounds): the box its corners' coordinates
// span, inside the image.
struct TexelBox {
    int umin = 0, umax = 0, vmin = 0, vmax = 0;
};
TexelBox getTexelBox(const Image& image, const Corner* corners, int count);

// One non-horizontal edge, top end first.
struct Edge {
    double y0 = 0, y1 = 0, x0 = 0, slope = 0;
};

// q(x, y) = q0 + dx * (x - x0) + dy * (y - y0).
struct Plane {
    double q0 = 0, dx = 0, dy = 0, x0 = 0, y0 = 0;
    double at(double x, double y) const { return q0 + dx * (x - x0) + dy * (y - y0); }
};

// A draw made ready to fill. Holds the image's pixel pointer: the texture must live
// until the last fillRows.
struct Polygon {
    Edge edges[4];
    int edgeCount = 0;
    ClipRect clip;           // already inside the target
    int rowBegin = 0, rowEnd = 0;  // rows it touches
    bool textured = false, shaded = false;
    Image image;
    TexelBox box;
    Plane u, v;
    std::int32_t du = 0, dv = 0;  // texels per pixel along x, 16.16
    bool spansWidth = false;      // its corners and clip reach both sides of the frame
    Color4B tint;
    Plane channel[4];             // r, g, b, a across a shaded triangle
};

// Prepares the convex polygon corners[0..count) (3 or 4 corners, either winding). With
// an image, texels are mapped affinely through corners 0, 1 and 2 (exact for triangles
// and parallelograms) and sampled only inside their texel box, so no neighbour of an
// atlas region bleeds in. Each texel (or, without an image, white) is multiplied by
// tint, then blended over the frame. False when nothing would be filled.
bool preparePolygon(const Target& target, const ClipRect& clip, const Image* image, const Corner* corners, int count,
                    Color4B tint, Polygon& out);
// A triangle whose corners carry their own tints, interpolated across it.
bool prepareShadedTriangle(const Target& target, const ClipRect& clip, const Image* image, const Corner corners[3],
                           const Color4B tints[3], Polygon& out);

// True when the polygon paints every pixel of row y of the frame opaquely, so that
// nothing drawn there before it can show. mayCoverRows is a quick test that must hold for
// any row to be covered.
bool mayCoverRows(const Polygon& polygon);
bool coversRowOpaquely(const Target& target, const Polygon& polygon, int y);
// The same for every row of [rowBegin, rowEnd).
bool coversRowsOpaquely(const Target& target, const Polygon& polygon, int rowBegin, int rowEnd);

// How many pixels of rows [rowBegin, rowEnd) the prepared polygon covers (for the
// renderer's overdraw count).
std::int64_t countPixels(const Polygon& polygon, int rowBegin, int rowEnd);

// Fills the prepared polygon's pixels in rows [rowBegin, rowEnd).
void fillRows(const Target& target, const Polygon& polygon, int rowBegin, int rowEnd);

// Sets rows [rowBegin, rowEnd) of the whole frame to colour (no blending).
void clearRows(const Target& target, Color4B colour, int rowBegin, int rowEnd);

} // namespace eng::raster
