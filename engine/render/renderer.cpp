#include "engine/render/renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <thread>

#include "engine/render/image_file.h"
#include "engine/render/band_workers.h"
#include "engine/render/log.h"
#include "engine/render/span_raster.h"
#include "engine/render/text_renderer.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"

namespace eng {

namespace {

constexpr int kMaxPixelSize = 16384;  // larger surfaces are surely a caller's mistake

SDL_Renderer* sdlOf(void* p) { return static_cast<SDL_Renderer*>(p); }

SDL_Color toSdl(Color4B c, Color4B m) {
    // Multiply two 8-bit colours, rounding to nearest.
    auto mul = [](std::uint8_t a, std::uint8_t b) { return static_cast<Uint8>((a * b + 127) / 255); };
    return {mul(c.r, m.r), mul(c.g, m.g), mul(c.b, m.b), mul(c.a, m.a)};
}

// SDL rejects a whole draw when any UV strays outside [0,1], even by rounding.
float clampUnit(float v) { return std::clamp(v, 0.f, 1.f); }

Color4B multiply(Color4B c, Color4B m) {
    const SDL_Color x = toSdl(c, m);
    return {x.r, x.g, x.b, x.a};
}

raster::Target targetOf(void* surface) {
    auto* s = static_cast<SDL_Surface*>(surface);
    return {static_cast<std::uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4};
}

raster::Image imageOf(const Texture& tex) {
    return {tex.getTexels().data(),       tex.getPixelWidth(),         tex.getTexelRows(),
            raster::tilesAcross(tex.getPixelWidth()), tex.isOpaque(), tex.getClearTileRows().data(),
            tex.getClearTiles().data(),
            tex.getOpaqueRunRows().empty() ? nullptr : tex.getOpaqueRunRows().data(), tex.getOpaqueRuns().data()};
}

// What the polygon samples decides how it is filled: not at all when every texel it can
// read is clear, without blending when every one is opaque.
bool prepareImage(const Texture& tex, const raster::Corner* corners, int count, raster::Image& image) {
    const raster::TexelBox box = raster::getTexelBox(image, corners, count);
    const Texture::Coverage c = tex.getCoverage(box.umin, box.vmin, box.umax, box.vmax);
    image.opaque = c == Texture::Coverage::Opaque;
    return c != Texture::Coverage::Transparent;
}

// For one draw of an opaque part of a picture at full opacity on a window: blending
// is switched off, so the GPU writes those pixels instead of reading and mixing them
// (a phone pays for every blended screen of the scenery). Restored when it goes.
class OpaqueDraw {
public:
    OpaqueDraw(const Texture& tex, int u0, int v0, int u1, int v1, bool fullAlpha) {
        if (!fullAlpha || tex.getCoverage(u0, v0, u1, v1) != Texture::Coverage::Opaque) return;
        native_ = static_cast<SDL_Texture*>(tex.getNativeHandle());
        SDL_SetTextureBlendMode(native_, SDL_BLENDMODE_NONE);
    }
    ~OpaqueDraw() {
        if (native_) SDL_SetTextureBlendMode(native_, SDL_BLENDMODE_BLEND);
    }
    OpaqueDraw(const OpaqueDraw&) = delete;
    OpaqueDraw& operator=(const OpaqueDraw&) = delete;

private:
    SDL_Texture* native_ = nullptr;
};

// The texels the texture coordinates uvs[0..count) of a draw may read (inclusive).
raster::TexelBox texelBoxOf(const Texture& tex, const SDL_Vertex* vertices, size_t count) {
    raster::Image image;
    image.width = tex.getPixelWidth();
    image.height = tex.getPixelHeight();
    std::vector<raster::Corner> corners(count);
    for (size_t i = 0; i < count; ++i)
        corners[i] = {0.f, 0.f, vertices[i].tex_coord.x * static_cast<float>(image.width),
                      vertices[i].tex_coord.y * static_cast<float>(image.height)};
    return raster::getTexelBox(image, corners.data(), static_cast<int>(count));
}

// Corners a and c against b and d: a parallelogram in position and in texture space
// maps affinely as one polygon (every quad an affine transform makes is one).
bool isParallelogram(const raster::Corner& a, const raster::Corner& b, const raster::Corner& c,
                     const raster::Corner& d) {
    constexpr float kTolerance = 1e-2f;  // pixels and texels
    auto off = [](float p, float q, float r, float s) { return std::fabs(p + q - r - s) > kTolerance; };
    return !off(a.x, c.x, b.x, d.x) && !off(a.y, c.y, b.y, d.y) && !off(a.u, c.u, b.u, d.u) &&
           !off(a.v, c.v, b.v, d.v);
}

} // namespace

// Rows per band of the headless frame: 1280 pixels x 32 rows is 160 KiB, which stays in
// a core's cache while every draw over it is filled.
constexpr int kBandRows = 32;
// Draws made without ever ending a frame are filled once this many are waiting, so that
// they cannot pile up.
constexpr size_t kMaxPendingPolygons = 1 << 16;

struct Renderer::HeldCopy {
    const Texture* texture = nullptr;
    std::shared_ptr<const Texture> keep;  // while held
    SDL_Rect src{};
    SDL_FRect dst{};
    Color4B modulate;
};

struct Renderer::Scratch {
    std::vector<SDL_Vertex> vertices;
    // The headless path's per-draw storage.
    std::vector<raster::Corner> corners;
    std::vector<Color4B> tints;
    std::vector<Vec2> points;
    // The headless frame's pending work, filled band by band at the next flush.
    bool clearPending = false;
    Color4B clearColour;
    std::vector<raster::Polygon> polygons;
    std::vector<std::vector<std::uint32_t>> bands;   // per band: polygons touching it, in draw order
    std::vector<std::vector<std::uint32_t>> covers;  // per band: positions in bands[b] of draws that may hide rows
    // Per frame row, from the last flush: the position in its band's list of the draw that
    // hides everything before it on that row, and whether one does (else the clear shows).
    std::vector<std::uint32_t> rowFirst;
    std::vector<char> rowCovered;
    std::vector<std::shared_ptr<const Texture>> held; // textures pending draws read
    std::unique_ptr<BandWorkers> workers;
    // A window's upright copy at full opacity, held back one draw (trimHiddenRows).
    std::optional<HeldCopy> heldCopy;
};

std::unique_ptr<Renderer> Renderer::createForWindow(void* sdlWindow) {
    if (!sdlWindow) return nullptr;
    auto* window = static_cast<SDL_Window*>(sdlWindow);
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        renderWarn("cannot create a renderer on the window: %s", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<Renderer> out(new Renderer());
    out->sdl_ = r;
    if (SDL_GetRendererOutputSize(r, &out->pixelWidth_, &out->pixelHeight_) != 0 || !out->setUp()) return nullptr;
    return out;
}

std::unique_ptr<Renderer> Renderer::createHeadless(int pixelWidth, int pixelHeight, HeadlessFill fill) {
    if (pixelWidth < 1 || pixelHeight < 1 || pixelWidth > kMaxPixelSize || pixelHeight > kMaxPixelSize) {
        renderWarn("headless renderer size %dx%d out of range", pixelWidth, pixelHeight);
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, pixelWidth, pixelHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        renderWarn("cannot create a %dx%d surface: %s", pixelWidth, pixelHeight, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        renderWarn("cannot create a software renderer: %s", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    std::unique_ptr<Renderer> out(new Renderer());
    out->sdl_ = r;
    out->surface_ = surface;
    out->headless_ = true;
    out->spanFill_ = fill == HeadlessFill::Span;
    out->pixelWidth_ = pixelWidth;
    out->pixelHeight_ = pixelHeight;
    if (!out->setUp()) return nullptr;
    return out;
}

bool Renderer::setUp() {
    scratch_ = std::make_unique<Scratch>();
    fillThreads_ = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, BandWorkers::kMaxThreads);
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(sdlOf(sdl_), &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    frameHeight_ = pixelHeight_;
    SDL_SetRenderDrawBlendMode(sdlOf(sdl_), SDL_BLENDMODE_BLEND);
    // Image and font libraries are reference counted; the renderer holds one reference.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    if (TTF_Init() != 0) renderWarn("font library unavailable: %s", TTF_GetError());
    return true;
}

Renderer::~Renderer() {
    if (scratch_) scratch_->workers.reset();  // helpers stop before anything they read goes
    if (TextureCache::getInstance().getRenderer() == this) TextureCache::getInstance().setRenderer(nullptr);
    if (TextRenderer::getInstance().getRenderer() == this) TextRenderer::getInstance().setRenderer(nullptr);
    life_.reset();  // textures stop touching their SDL handles from here on
    if (sdl_) SDL_DestroyRenderer(sdlOf(sdl_));
    if (surface_) SDL_FreeSurface(static_cast<SDL_Surface*>(surface_));
    if (sdl_) TTF_Quit();
}

void Renderer::setViewport(float scale, float offsetX, float offsetY, int frameWidth, int frameHeight) {
    (void)frameWidth;  // the mapping needs only the height: x grows the same way in both spaces
    scale_ = scale > 0.f ? scale : 1.f;
    offsetX_ = offsetX;
    offsetY_ = offsetY;
    frameHeight_ = frameHeight > 0 ? frameHeight : pixelHeight_;
}

Vec2 Renderer::toPixels(Vec2 p) const {
    return {offsetX_ + p.x * scale_, static_cast<float>(frameHeight_) - (offsetY_ + p.y * scale_)};
}

void Renderer::beginFrame(Color4B clear) {
    // A window's output grows and shrinks with it; reads and the default frame follow.
    if (!headless_) SDL_GetRendererOutputSize(sdlOf(sdl_), &pixelWidth_, &pixelHeight_);
    if (scratch_) scratch_->heldCopy.reset();  // an unfinished frame's, covered by the clear
    clips_.clear();
    applyClip();
    drawCalls_ = 0;
    coveredPixels_ = filledPixels_ = 0;
    if (spanFill_) {
        // Whatever an unfinished frame left pending is covered by the clear anyway.
        dropPendingPixels();
        scratch_->clearPending = true;  // replaces, as SDL's clear does
        scratch_->clearColour = clear;
        return;
    }
    SDL_SetRenderDrawColor(sdlOf(sdl_), clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(sdlOf(sdl_));
}

void Renderer::drawTriangles(const Texture* tex, std::span<const Vertex> vertices, std::span<const int> indices,
                             const Affine& world, Color4B modulate) {
    if (spanFill_) fillTriangles(tex, vertices, indices, world, modulate);
    else submit(tex, vertices, indices, world, modulate, software_);
}

Renderer::PixelRect Renderer::getDrawArea() const {
    if (clips_.empty()) return {0, 0, pixelWidth_, pixelHeight_};
    return clips_.back();
}

bool Renderer::isOutside(const Vec2* p, size_t count) const {
    if (count == 0) return true;
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (size_t i = 1; i < count; ++i) {
        x0 = std::min(x0, p[i].x), x1 = std::max(x1, p[i].x);
        y0 = std::min(y0, p[i].y), y1 = std::max(y1, p[i].y);
    }
    const PixelRect area = getDrawArea();
    const float ax0 = static_cast<float>(std::max(area.x, 0)), ay0 = static_cast<float>(std::max(area.y, 0));
    const float ax1 = static_cast<float>(std::min(area.x + area.w, pixelWidth_));
    const float ay1 = static_cast<float>(std::min(area.y + area.h, pixelHeight_));
    return x1 <= ax0 || x0 >= ax1 || y1 <= ay0 || y0 >= ay1 || ax0 >= ax1 || ay0 >= ay1;
}

void Renderer::fillTriangles(const Texture* tex, std::span<const Vertex> vertices, std::span<const int> indices,
                             const Affine& world, Color4B modulate) {
    if (vertices.empty() || indices.size() < 3 || modulate.a == 0) return;
    if (tex && (!tex->isValid() || tex->getRenderer() != this || tex->isFullyTransparent())) return;
    const size_t count = indices.size() - indices.size() % 3;
    for (size_t i = 0; i < count; ++i) {
        if (indices[i] < 0 || static_cast<size_t>(indices[i]) >= vertices.size()) {
            renderWarn("triangle index %d out of range (%zu vertices); draw skipped", indices[i], vertices.size());
            return;
        }
    }
    auto& corners = scratch_->corners;
    auto& tints = scratch_->tints;
    auto& points = scratch_->points;
    corners.resize(vertices.size());
    tints.resize(vertices.size());
    points.resize(vertices.size());
    const float tw = tex ? static_cast<float>(tex->getPixelWidth()) : 0.f;
    const float th = tex ? static_cast<float>(tex->getPixelHeight()) : 0.f;
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        points[i] = toPixels(world.applyToPoint(v.pos));
        corners[i] = {points[i].x, points[i].y, clampUnit(v.uv.x) * tw, clampUnit(v.uv.y) * th};
        tints[i] = multiply(v.color, modulate);
    }
    if (isOutside(points.data(), points.size())) return;
    if (drawLog_) {
        std::vector<Vec2> uvs(vertices.size());
        for (size_t i = 0; i < vertices.size(); ++i) uvs[i] = {clampUnit(vertices[i].uv.x), clampUnit(vertices[i].uv.y)};
        logDraw(tex, points.data(), uvs.data(), tints.data(), vertices.size(), indices.first(count));
    }
    const raster::Target target = targetOf(surface_);
    const PixelRect area = getDrawArea();
    const raster::ClipRect clip{area.x, area.y, area.x + area.w, area.y + area.h};
    const raster::Image image = tex ? imageOf(*tex) : raster::Image{};
    for (size_t i = 0; i < count;) {
        // Two triangles (a, b, c) and (a, c, d) of one tint forming a parallelogram: the
        // quads skeletons and sprites are made of, filled as one polygon.
        if (i + 6 <= count) {
            const int a = indices[i], b = indices[i + 1], c = indices[i + 2], d = indices[i + 5];
            if (indices[i + 3] == a && indices[i + 4] == c && tints[a] == tints[b] && tints[a] == tints[c] &&
                tints[a] == tints[d] && isParallelogram(corners[a], corners[b], corners[c], corners[d])) {
                const raster::Corner quad[4] = {corners[a], corners[b], corners[c], corners[d]};
                raster::Image own = image;
                if (!tex || prepareImage(*tex, quad, 4, own)) {
                    raster::Polygon& p = nextPolygon();
                    if (raster::preparePolygon(target, clip, tex ? &own : nullptr, quad, 4, tints[a], p)) commitPolygon(tex);
                    else scratch_->polygons.pop_back();
                }
                i += 6;
                continue;
            }
        }
        const raster::Corner tri[3] = {corners[indices[i]], corners[indices[i + 1]], corners[indices[i + 2]]};
        const Color4B triTints[3] = {tints[indices[i]], tints[indices[i + 1]], tints[indices[i + 2]]};
        raster::Image own = image;
        if (!tex || prepareImage(*tex, tri, 3, own)) {
            raster::Polygon& p = nextPolygon();
            if (raster::prepareShadedTriangle(target, clip, tex ? &own : nullptr, tri, triTints, p)) commitPolygon(tex);
            else scratch_->polygons.pop_back();
        }
        i += 3;
    }
    ++drawCalls_;
}

void Renderer::fillQuad(const Texture* tex, const Quad& quad, const Affine& world, Color4B modulate) {
    if (modulate.a == 0) return;
    if (tex && (!tex->isValid() || tex->getRenderer() != this || tex->isFullyTransparent())) return;
    Vec2 points[4];
    raster::Corner corners[4];
    const float tw = tex ? static_cast<float>(tex->getPixelWidth()) : 0.f;
    const float th = tex ? static_cast<float>(tex->getPixelHeight()) : 0.f;
    for (int i = 0; i < 4; ++i) {
        points[i] = toPixels(world.applyToPoint(quad.pos[i]));
        corners[i] = {points[i].x, points[i].y, clampUnit(quad.uv[i].x) * tw, clampUnit(quad.uv[i].y) * th};
    }
    if (isOutside(points, 4)) return;
    if (drawLog_) {
        static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
        const Vec2 uvs[4] = {{clampUnit(quad.uv[0].x), clampUnit(quad.uv[0].y)}, {clampUnit(quad.uv[1].x), clampUnit(quad.uv[1].y)},
                             {clampUnit(quad.uv[2].x), clampUnit(quad.uv[2].y)}, {clampUnit(quad.uv[3].x), clampUnit(quad.uv[3].y)}};
        const Color4B colors[4] = {modulate, modulate, modulate, modulate};
        logDraw(tex, points, uvs, colors, 4, kQuad);
    }
    const PixelRect area = getDrawArea();
    raster::Image image = tex ? imageOf(*tex) : raster::Image{};
    if (tex && !prepareImage(*tex, corners, 4, image)) return;
    raster::Polygon& p = nextPolygon();
    if (raster::preparePolygon(targetOf(surface_), {area.x, area.y, area.x + area.w, area.y + area.h},
                               tex ? &image : nullptr, corners, 4, modulate, p))
        commitPolygon(tex);
    else
        scratch_->polygons.pop_back();
    ++drawCalls_;
}

void Renderer::logDraw(const Texture* tex, const Vec2* points, const Vec2* uvs, const Color4B* colors, size_t count,
                       std::span<const int> indices) {
    LoggedDraw d;
    d.texture = tex;
    d.points.assign(points, points + count);
    d.uvs.assign(uvs, uvs + count);
    d.colors.assign(colors, colors + count);
    d.indices.assign(indices.begin(), indices.end());
    if (!clips_.empty()) {
        const PixelRect& c = clips_.back();
        d.clipX = c.x, d.clipY = c.y, d.clipW = c.w, d.clipH = c.h;
    }
    drawLog_->push_back(std::move(d));
}

raster::Polygon& Renderer::nextPolygon() {
    scratch_->polygons.emplace_back();
    return scratch_->polygons.back();
}

void Renderer::commitPolygon(const Texture* tex) {
    Scratch& s = *scratch_;
    const raster::Polygon& p = s.polygons.back();
    const auto index = static_cast<std::uint32_t>(s.polygons.size() - 1);
    const size_t bandCount = static_cast<size_t>((pixelHeight_ + kBandRows - 1) / kBandRows);
    if (s.bands.size() < bandCount) s.bands.resize(bandCount);
    if (s.covers.size() < bandCount) s.covers.resize(bandCount);
    const raster::Target target = targetOf(surface_);
    const bool mayCover = raster::mayCoverRows(p);
    for (int b = p.rowBegin / kBandRows; b <= (p.rowEnd - 1) / kBandRows; ++b) {
        auto& band = s.bands[static_cast<size_t>(b)];
        auto& covers = s.covers[static_cast<size_t>(b)];
        // A picture that hides the whole band (an opaque backdrop) makes everything drawn
        // there before it invisible: none of it is kept.
        const int r0 = b * kBandRows, r1 = std::min(r0 + kBandRows, pixelHeight_);
        if (mayCover && raster::coversRowsOpaquely(target, p, r0, r1)) {
            band.clear();
            covers.clear();
        }
        if (mayCover) covers.push_back(static_cast<std::uint32_t>(band.size()));
        band.push_back(index);
    }
    if (countCoverage_) coveredPixels_ += static_cast<double>(raster::countPixels(p, p.rowBegin, p.rowEnd));
    // The draw reads the texels when the frame is flushed; the texture must last till then.
    if (tex && (s.held.empty() || s.held.back().get() != tex)) s.held.push_back(tex->shared_from_this());
    if (s.polygons.size() >= kMaxPendingPolygons) flushPixels();
}

void Renderer::findHiddenRows(int band) {
    // Front to back over the draws that may hide whole rows: each row keeps the last one
    // that does, and nothing before it on that row (the clear included) is filled. What
    // an opaque draw covers it overwrites without reading, so the bytes stay the same.
    Scratch& s = *scratch_;
    const raster::Target target = targetOf(surface_);
    const int r0 = band * kBandRows, r1 = std::min(r0 + kBandRows, pixelHeight_);
    std::fill(s.rowFirst.begin() + r0, s.rowFirst.begin() + r1, 0u);
    std::fill(s.rowCovered.begin() + r0, s.rowCovered.begin() + r1, 0);
    const auto& list = s.bands[static_cast<size_t>(band)];
    const auto& covers = s.covers[static_cast<size_t>(band)];
    int open = r1 - r0;
    for (auto it = covers.rbegin(); it != covers.rend() && open > 0; ++it) {
        const raster::Polygon& p = s.polygons[list[*it]];
        for (int y = std::max(r0, p.rowBegin); y < std::min(r1, p.rowEnd); ++y) {
            if (s.rowCovered[static_cast<size_t>(y)] || !raster::coversRowOpaquely(target, p, y)) continue;
            s.rowCovered[static_cast<size_t>(y)] = 1;
            s.rowFirst[static_cast<size_t>(y)] = *it;
            --open;
        }
    }
}

template <typename Fn>
void Renderer::forVisibleRows(int band, std::uint32_t position, int rowBegin, int rowEnd, Fn&& fn) const {
    // Calls fn(y0, y1) for each run of rows of [rowBegin, rowEnd) in the band where the
    // draw at position (or the clear, position ~0u) is not hidden.
    const Scratch& s = *scratch_;
    const int r0 = std::max(band * kBandRows, rowBegin), r1 = std::min(band * kBandRows + kBandRows, rowEnd);
    int start = -1;
    for (int y = r0; y <= r1; ++y) {
        const size_t row = static_cast<size_t>(y);
        const bool shows = y < r1 && (position == ~0u ? !s.rowCovered[row] : s.rowFirst[row] <= position);
        if (shows && start < 0) start = y;
        if (!shows && start >= 0) {
            fn(start, y);
            start = -1;
        }
    }
}

void Renderer::flushPixels() {
    Scratch& s = *scratch_;
    if (!spanFill_ || (!s.clearPending && s.polygons.size() == 0)) return;
    const raster::Target target = targetOf(surface_);
    const int bandCount = (pixelHeight_ + kBandRows - 1) / kBandRows;
    if (s.bands.size() < static_cast<size_t>(bandCount)) s.bands.resize(static_cast<size_t>(bandCount));
    if (s.covers.size() < static_cast<size_t>(bandCount)) s.covers.resize(static_cast<size_t>(bandCount));
    s.rowFirst.resize(static_cast<size_t>(pixelHeight_));
    s.rowCovered.resize(static_cast<size_t>(pixelHeight_));
    if (!s.workers) s.workers = std::make_unique<BandWorkers>(fillThreads_);
    s.workers->run(bandCount, [&](int band) {
        findHiddenRows(band);
        if (s.clearPending)
            forVisibleRows(band, ~0u, 0, pixelHeight_, [&](int y0, int y1) { raster::clearRows(target, s.clearColour, y0, y1); });
        const auto& list = s.bands[static_cast<size_t>(band)];
        for (std::uint32_t k = 0; k < list.size(); ++k) {
            const raster::Polygon& p = s.polygons[list[k]];
            forVisibleRows(band, k, p.rowBegin, p.rowEnd, [&](int y0, int y1) { raster::fillRows(target, p, y0, y1); });
        }
    });
    if (countCoverage_) {
        for (int band = 0; band < bandCount; ++band) {
            if (s.clearPending)
                forVisibleRows(band, ~0u, 0, pixelHeight_,
                               [&](int y0, int y1) { filledPixels_ += static_cast<double>(y1 - y0) * pixelWidth_; });
            const auto& list = s.bands[static_cast<size_t>(band)];
            for (std::uint32_t k = 0; k < list.size(); ++k) {
                const raster::Polygon& p = s.polygons[list[k]];
                forVisibleRows(band, k, p.rowBegin, p.rowEnd, [&](int y0, int y1) {
                    filledPixels_ += static_cast<double>(raster::countPixels(p, y0, y1));
                });
            }
        }
    }
    dropPendingPixels();
}

void Renderer::dropPendingPixels() {
    Scratch& s = *scratch_;
    s.clearPending = false;
    s.polygons.clear();  // the capacity stays for the next frame
    for (auto& band : s.bands) band.clear();
    for (auto& covers : s.covers) covers.clear();
    s.held.clear();
}

void Renderer::setFillThreads(int threads) {
    flushPixels();
    fillThreads_ = std::clamp(threads, 1, BandWorkers::kMaxThreads);
    scratch_->workers.reset();
}

void Renderer::submit(const Texture* tex, std::span<const Vertex> vertices, std::span<const int> indices,
                      const Affine& world, Color4B modulate, bool defeatBlit) {
    releaseHeldCopy();
    if (vertices.empty() || indices.size() < 3 || modulate.a == 0) return;
    if (!clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0)) return;
    SDL_Texture* native = nullptr;
    if (tex) {
        if (!tex->isValid() || tex->getRenderer() != this || tex->isFullyTransparent()) return;
        native = static_cast<SDL_Texture*>(tex->getNativeHandle());
    }
    auto& out = scratch_->vertices;
    auto& points = scratch_->points;
    out.resize(vertices.size());
    points.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        points[i] = toPixels(world.applyToPoint(v.pos));
        out[i].position = {points[i].x, points[i].y};
        out[i].tex_coord = {clampUnit(v.uv.x), clampUnit(v.uv.y)};
        out[i].color = toSdl(v.color, modulate);
    }
    if (isOutside(points.data(), points.size())) return;
    if (defeatBlit && tex) {
        // Arbitrary triangles (meshes, rotated atlas regions) must not meet the software back
        // end's rectangle test, which needs four identical corner colours: one alpha step on
        // every other vertex (under half a percent) is enough to fail it.
        for (size_t i = 1; i < out.size(); i += 2)
            if (out[i].color.a > 0) --out[i].color.a;
    }
    size_t count = indices.size() - indices.size() % 3;
    for (size_t i = 0; i < count; ++i) {
        if (indices[i] < 0 || static_cast<size_t>(indices[i]) >= vertices.size()) {
            renderWarn("triangle index %d out of range (%zu vertices); draw skipped", indices[i], vertices.size());
            return;
        }
    }
    if (drawLog_) {
        std::vector<Vec2> uvs(vertices.size());
        std::vector<Color4B> colors(vertices.size());
        for (size_t i = 0; i < vertices.size(); ++i) {
            uvs[i] = {clampUnit(vertices[i].uv.x), clampUnit(vertices[i].uv.y)};
            colors[i] = multiply(vertices[i].color, modulate);
        }
        logDraw(tex, points.data(), uvs.data(), colors.data(), vertices.size(), indices.first(count));
    }
    bool fullAlpha = tex != nullptr;
    for (size_t i = 0; i < out.size() && fullAlpha; ++i) fullAlpha = out[i].color.a == 255;
    std::optional<OpaqueDraw> opaque;
    if (fullAlpha) {
        const raster::TexelBox box = texelBoxOf(*tex, out.data(), out.size());
        opaque.emplace(*tex, box.umin, box.vmin, box.umax, box.vmax, true);
    }
    if (SDL_RenderGeometry(sdlOf(sdl_), native, out.data(), static_cast<int>(out.size()), indices.data(),
                           static_cast<int>(count)) != 0) {
        renderWarn("draw failed: %s", SDL_GetError());
        return;
    }
    if (countCoverage_) addCoveredTriangles(points.data(), indices.first(count));
    ++drawCalls_;
}

void Renderer::addCoveredTriangles(const Vec2* p, std::span<const int> indices) {
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vec2 a = p[indices[i]], b = p[indices[i + 1]], c = p[indices[i + 2]];
        coveredPixels_ += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0;
    }
}

double Renderer::getCoveredScreens() const {
    const double frame = static_cast<double>(pixelWidth_) * pixelHeight_;
    return frame > 0 ? coveredPixels_ / frame : 0.0;
}

double Renderer::getFilledScreens() const {
    const double frame = static_cast<double>(pixelWidth_) * pixelHeight_;
    return frame > 0 ? filledPixels_ / frame : 0.0;
}

void Renderer::drawTexturedQuad(const Texture* tex, const Quad& quad, const Affine& world, Color4B modulate) {
    if (spanFill_) {
        fillQuad(tex, quad, world, modulate);
        return;
    }
    static constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
    // Centre fan: four triangles no two of which form a rectangle (see below).
    static constexpr int kFanIndices[12] = {4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0};
    Vertex v[5];
    for (int i = 0; i < 4; ++i) v[i] = {quad.pos[i], quad.uv[i], Color4B{}};
    // SDL's software back end replaces two triangles forming an upright rectangle with a
    // plain blit, which loses any mirroring or rotation of the texture. The blit is right
    // (and fast) only for an upright, unmirrored quad with upright UVs; anything else is
    // drawn as a fan that it cannot mistake for a rectangle.
    const bool uprightWorld = world.b == 0.f && world.c == 0.f && world.a > 0.f && world.d > 0.f;
    const bool uprightUV = quad.uv[0].x == quad.uv[3].x && quad.uv[1].x == quad.uv[2].x && quad.uv[0].y == quad.uv[1].y &&
                           quad.uv[2].y == quad.uv[3].y && quad.uv[0].x < quad.uv[1].x && quad.uv[0].y > quad.uv[3].y;
    // Mirrored but unrotated (a fighter facing left) is still a copy, flipped.
    // A 180-degree skew leaves sin(pi) ~ 1e-7 in b or c, which no pixel can show.
    constexpr float kFlatSkew = 1e-5f;
    const bool axisAligned = std::fabs(world.b) <= kFlatSkew * std::fabs(world.a) &&
                             std::fabs(world.c) <= kFlatSkew * std::fabs(world.d) && world.a != 0.f && world.d != 0.f;
    if (axisAligned && uprightUV && tex && copyUprightQuad(*tex, quad, world, modulate)) return;
    if (!software_ || (uprightWorld && uprightUV)) {
        submit(tex, std::span<const Vertex>(v, 4), kQuadIndices, world, modulate, false);
        return;
    }
    v[4] = {{(quad.pos[0].x + quad.pos[2].x) / 2.f, (quad.pos[0].y + quad.pos[2].y) / 2.f},
            {(quad.uv[0].x + quad.uv[2].x) / 2.f, (quad.uv[0].y + quad.uv[2].y) / 2.f},
            Color4B{}};
    submit(tex, v, kFanIndices, world, modulate, false);
}

// Upright quads are most of a frame (sprites, widgets, text). A texture copy is the
// renderers' fast path: the software back end blits instead of rasterising triangles,
// which is an order of magnitude quicker.
bool Renderer::copyUprightQuad(const Texture& tex, const Quad& quad, const Affine& world, Color4B modulate) {
    // Nothing to draw, as submit() would decide.
    if (!tex.isValid() || tex.getRenderer() != this || tex.isFullyTransparent()) return true;
    if (!clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0)) return true;
    if (modulate.a == 0) return true;
    const Vec2 bl = toPixels(world.applyToPoint(quad.pos[0]));
    const Vec2 tr = toPixels(world.applyToPoint(quad.pos[2]));
    const Vec2 corners[2] = {bl, tr};
    if (isOutside(corners, 2)) return true;
    const float tw = static_cast<float>(tex.getPixelWidth());
    const float th = static_cast<float>(tex.getPixelHeight());
    const float u0 = clampUnit(quad.uv[3].x), v0 = clampUnit(quad.uv[3].y);
    const float u1 = clampUnit(quad.uv[1].x), v1 = clampUnit(quad.uv[1].y);
    // A copy takes whole source texels; a quad cut at a fraction of a texel keeps the triangle path.
    const float sx = u0 * tw, sy = v0 * th, sw = (u1 - u0) * tw, sh = (v1 - v0) * th;
    auto whole = [](float f) { return std::fabs(f - std::round(f)) < 1e-3f; };
    if (!whole(sx) || !whole(sy) || !whole(sw) || !whole(sh) || sw < 1.f || sh < 1.f) return false;
    const SDL_Rect src{static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)),
                       static_cast<int>(std::lround(sw)), static_cast<int>(std::lround(sh))};
    const SDL_FRect dst{std::min(bl.x, tr.x), std::min(bl.y, tr.y), std::fabs(tr.x - bl.x), std::fabs(bl.y - tr.y)};
    if (dst.w <= 0.f || dst.h <= 0.f) return true;
    // Mirroring may come from the transform or from the quad itself (a flipped sprite), so
    // read it off the corners as they land on screen (pixel y grows downwards).
    const int flip = (tr.x < bl.x ? SDL_FLIP_HORIZONTAL : 0) | (tr.y > bl.y ? SDL_FLIP_VERTICAL : 0);
    if (!headless_ && flip == 0 && modulate.a == 255) {
        HeldCopy next{&tex, tex.shared_from_this(), src, dst, modulate};
        if (scratch_->heldCopy) {
            trimHiddenRows(*scratch_->heldCopy, next);
            releaseHeldCopy();
        }
        scratch_->heldCopy = std::move(next);
        return true;
    }
    releaseHeldCopy();
    issueCopy(HeldCopy{&tex, nullptr, src, dst, modulate}, flip);
    return true;
}

void Renderer::releaseHeldCopy() {
    if (!scratch_ || !scratch_->heldCopy) return;
    HeldCopy c = std::move(*scratch_->heldCopy);
    scratch_->heldCopy.reset();
    if (c.src.h > 0) issueCopy(c, 0);
}

void Renderer::trimHiddenRows(HeldCopy& under, const HeldCopy& over) const {
    // A window's GPU fills every pixel of every draw. Where the next copy (the scenery
    // layer in front) is opaque from some row down to below the held one's bottom, and
    // spans the whole draw area, the held copy's rows there cannot show: it is cut to
    // whole texel rows above them, at the same scale, so the rows it keeps look the same.
    const PixelRect area = getDrawArea();
    const float ax0 = static_cast<float>(std::max(area.x, 0)), ax1 = static_cast<float>(std::min(area.x + area.w, pixelWidth_));
    const float ay1 = static_cast<float>(std::min(area.y + area.h, pixelHeight_));
    const SDL_FRect& o = over.dst;
    const float underBottom = std::min(under.dst.y + under.dst.h, ay1);
    if (o.x > ax0 || o.x + o.w < ax1 || o.y + o.h < underBottom) return;
    const Texture& t = *over.texture;
    // Filtering reads a texel beyond a side of the source for the pixels along that edge:
    // where the edge shows, that column must be opaque too.
    const float texelWide = o.w / static_cast<float>(over.src.w);
    const int u0 = o.x > ax0 - texelWide ? std::max(over.src.x - 1, 0) : over.src.x;
    const int u1 = o.x + o.w < ax1 + texelWide ? std::min(over.src.x + over.src.w, t.getPixelWidth() - 1)
                                               : over.src.x + over.src.w - 1;
    const int bottom = over.src.y + over.src.h - 1;
    int top = bottom + 1;  // the first row of the opaque run that ends at the bottom
    while (top > over.src.y && t.getCoverage(u0, top - 1, u1, top - 1) == Texture::Coverage::Opaque) --top;
    if (top > bottom) return;
    // Pixels whose centres sample between rows top and top + 1 or lower are opaque; one
    // pixel more for rounding.
    const float pixelsPerTexel = o.h / static_cast<float>(over.src.h);
    const float coverY = std::ceil(o.y + (static_cast<float>(top - over.src.y) + 0.5f) * pixelsPerTexel - 0.5f) + 1.f;
    if (coverY >= underBottom) return;
    const float underPerTexel = under.dst.h / static_cast<float>(under.src.h);
    const int keep = static_cast<int>(std::ceil((coverY - under.dst.y) / underPerTexel));
    if (keep >= under.src.h) return;
    if (keep <= 0) {
        under.src.h = 0;  // wholly hidden: not drawn at all
        return;
    }
    under.src.h = keep;
    under.dst.h = static_cast<float>(keep) * underPerTexel;
}

void Renderer::issueCopy(const HeldCopy& copy, int flip) {
    const Texture& tex = *copy.texture;
    const SDL_Rect& src = copy.src;
    const SDL_FRect& dst = copy.dst;
    const Color4B modulate = copy.modulate;
    auto* native = static_cast<SDL_Texture*>(tex.getNativeHandle());
    const OpaqueDraw opaque(tex, src.x, src.y, src.x + src.w - 1, src.y + src.h - 1, modulate.a == 255);
    SDL_SetTextureColorMod(native, modulate.r, modulate.g, modulate.b);
    SDL_SetTextureAlphaMod(native, modulate.a);
    const int rc = flip ? SDL_RenderCopyExF(sdlOf(sdl_), native, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip))
                        : SDL_RenderCopyF(sdlOf(sdl_), native, &src, &dst);
    SDL_SetTextureColorMod(native, 255, 255, 255);
    SDL_SetTextureAlphaMod(native, 255);
    if (rc != 0) {
        renderWarn("draw failed: %s", SDL_GetError());
        return;
    }
    if (countCoverage_) coveredPixels_ += static_cast<double>(dst.w) * dst.h;
    ++drawCalls_;
}

void Renderer::drawSolidRect(const Rect& r, const Affine& world, Color4B color) {
    Quad q;
    q.pos[0] = {r.getMinX(), r.getMinY()};
    q.pos[1] = {r.getMaxX(), r.getMinY()};
    q.pos[2] = {r.getMaxX(), r.getMaxY()};
    q.pos[3] = {r.getMinX(), r.getMaxY()};
    drawTexturedQuad(nullptr, q, world, color);
}

void Renderer::pushClip(const Rect& design) {
    Vec2 a = toPixels({design.getMinX(), design.getMaxY()});  // top-left in pixels
    Vec2 b = toPixels({design.getMaxX(), design.getMinY()});  // bottom-right
    int x0 = static_cast<int>(std::lround(std::min(a.x, b.x)));
    int y0 = static_cast<int>(std::lround(std::min(a.y, b.y)));
    int x1 = static_cast<int>(std::lround(std::max(a.x, b.x)));
    int y1 = static_cast<int>(std::lround(std::max(a.y, b.y)));
    if (!clips_.empty()) {
        const PixelRect& top = clips_.back();
        x0 = std::max(x0, top.x);
        y0 = std::max(y0, top.y);
        x1 = std::min(x1, top.x + top.w);
        y1 = std::min(y1, top.y + top.h);
    }
    releaseHeldCopy();
    clips_.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
    applyClip();
}

void Renderer::popClip() {
    if (clips_.empty()) {
        renderWarn("popClip without pushClip");
        return;
    }
    releaseHeldCopy();
    clips_.pop_back();
    applyClip();
}

void Renderer::applyClip() {
    if (spanFill_) return;  // the rasteriser reads the clip stack itself
    if (clips_.empty()) {
        SDL_RenderSetClipRect(sdlOf(sdl_), nullptr);
        return;
    }
    const PixelRect& c = clips_.back();
    // An empty clip is not handed to SDL (some back ends treat it as "no clip");
    // drawTriangles skips drawing instead.
    if (c.w <= 0 || c.h <= 0) return;
    SDL_Rect r{c.x, c.y, c.w, c.h};
    SDL_RenderSetClipRect(sdlOf(sdl_), &r);
}

void Renderer::endFrame() {
    releaseHeldCopy();
    if (spanFill_) {
        flushPixels();
        return;
    }
    if (headless_) {
        SDL_RenderFlush(sdlOf(sdl_));
        return;
    }
    else SDL_RenderPresent(sdlOf(sdl_));
}

std::vector<std::uint8_t> Renderer::readPixels() {
    std::vector<std::uint8_t> out(static_cast<size_t>(pixelWidth_) * pixelHeight_ * 4);
    if (spanFill_) {
        flushPixels();
        auto* s = static_cast<SDL_Surface*>(surface_);
        if (SDL_ConvertPixels(s->w, s->h, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch, SDL_PIXELFORMAT_RGBA32,
                              out.data(), pixelWidth_ * 4) != 0)
            std::fill(out.begin(), out.end(), 0);
        return out;
    }
    releaseHeldCopy();
    if (SDL_RenderReadPixels(sdlOf(sdl_), nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), pixelWidth_ * 4) != 0) {
        renderWarn("cannot read pixels: %s", SDL_GetError());
        std::fill(out.begin(), out.end(), 0);
    }
    return out;
}

Color4B Renderer::getPixel(int x, int y) {
    if (x < 0 || y < 0 || x >= pixelWidth_ || y >= pixelHeight_) return {0, 0, 0, 0};
    if (spanFill_) {
        flushPixels();
        const raster::Target t = targetOf(surface_);
        const std::uint32_t p = t.pixels[static_cast<std::ptrdiff_t>(y) * t.pitch + x];
        return {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p),
                static_cast<std::uint8_t>(p >> 24)};
    }
    releaseHeldCopy();
    std::uint8_t px[4] = {0, 0, 0, 0};
    SDL_Rect r{x, y, 1, 1};
    if (SDL_RenderReadPixels(sdlOf(sdl_), &r, SDL_PIXELFORMAT_RGBA32, px, 4) != 0) return {0, 0, 0, 0};
    return {px[0], px[1], px[2], px[3]};
}

bool Renderer::savePNG(const std::string& path) {
    std::vector<std::uint8_t> pixels = readPixels();
    return saveRGBAToPNG(path, pixelWidth_, pixelHeight_, pixels.data());
}

} // namespace eng
