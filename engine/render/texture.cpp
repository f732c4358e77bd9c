#include "engine/render/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <vector>

#include "engine/render/picture_limits.h"
#include "engine/render/renderer.h"
#include "engine/render/span_raster.h"

namespace eng {

namespace {

// Uploads ARGB8888 texels (rows width * 4 bytes apart) as a static SDL texture. Null on failure.
SDL_Texture* createNative(SDL_Renderer* sdl, int width, int height, const std::uint32_t* argb) {
    SDL_Texture* native = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!native) return nullptr;
    if (SDL_UpdateTexture(native, nullptr, argb, width * 4) != 0) {
        SDL_DestroyTexture(native);
        return nullptr;
    }
    SDL_SetTextureBlendMode(native, SDL_BLENDMODE_BLEND);
    // Scaled pictures look far better filtered (the headless rasteriser samples the nearest
    // texel: it is for tests and screenshots, where speed and exact bytes matter more).
    SDL_SetTextureScaleMode(native, SDL_ScaleModeLinear);
    return native;
}

} // namespace

// The result of the work on the pixels, before a renderer takes it.
struct Texture::Upload {
    std::shared_ptr<Texture> texture;      // no renderer yet
    bool tiled = false;
    std::vector<std::uint32_t> converted;  // ARGB rows for the SDL texture (not tiled)
};

std::shared_ptr<Texture::Upload> Texture::prepareUpload(bool tiled, int width, int height, const std::uint8_t* rgba,
                                                        int pitch) {
    if (width < 1 || height < 1 || !rgba) return nullptr;
    if (pitch < width * 4) pitch = width * 4;
    auto up = std::make_shared<Upload>();
    up->tiled = tiled;
    up->texture.reset(new Texture());
    Texture* t = up->texture.get();
    t->width_ = width;
    t->height_ = height;
    // ARGB8888 is the layout SDL's software blitters have fast paths for; the GPU back ends
    // take it natively too, and it is the headless renderer's own frame format.
    // Each picture is held once, in the form its renderer draws from: a renderer that fills
    // pixels itself reads the tiled texels and never an SDL texture, a window's renderer
    // the texture only. Two copies were a third of a fight's memory. Headless, rows are
    // converted one at a time straight into the tiles, so no whole-picture copy is made
    // on the way either.
    const int across = raster::tilesAcross(width);
    int down = (height + raster::kTileSide - 1) >> raster::kTileShift;
    t->texelRows_ = height;
    if (tiled) {
        // Atlas pages and sheets end in clear rows (a third of some). The tiles are kept
        // down to the last tile row that shows anything, and one clear tile row more:
        // sampling is clamped to the kept rows, so whatever lies below reads as that
        // clear row, as it would have read as itself.
        int lastShown = -1;
        for (int y = height - 1; y >= 0 && lastShown < 0; --y) {
            const std::uint8_t* row = rgba + static_cast<std::ptrdiff_t>(y) * pitch;
            for (int x = 0; x < width; ++x)
                if (row[x * 4 + 3] != 0) {
                    lastShown = y;
                    break;
                }
        }
        down = std::min(down, std::max(lastShown, 0) / raster::kTileSide + 2);
        t->texelRows_ = std::min(height, down * raster::kTileSide);
        t->texels_.assign(static_cast<size_t>(across) * down * raster::kTileTexels, 0u);
    }
    std::vector<std::uint32_t>& converted = up->converted;
    converted.resize(static_cast<size_t>(width) * (tiled ? 1 : height));
    // Known once here so that drawing can skip what cannot show (a clear touch area) and
    // store what needs no blending.
    std::uint32_t anyAlpha = 0, allAlpha = 0xFF000000u;
    for (int y = 0; y < height; ++y) {
        std::uint32_t* row = tiled ? converted.data() : converted.data() + static_cast<size_t>(y) * width;
        if (SDL_ConvertPixels(width, 1, SDL_PIXELFORMAT_RGBA32, rgba + static_cast<std::ptrdiff_t>(y) * pitch, pitch,
                              SDL_PIXELFORMAT_ARGB8888, row, width * 4) != 0)
            return nullptr;
        const bool kept = tiled && y < t->texelRows_;
        for (int x = 0; x < width; ++x) {
            anyAlpha |= row[x], allAlpha &= row[x];
            if (kept) t->texels_[raster::tiledIndex(x, y, across)] = row[x];
        }
    }
    t->transparent_ = (anyAlpha & 0xFF000000u) == 0;
    t->opaque_ = (allAlpha & 0xFF000000u) == 0xFF000000u;
    if (!tiled && !t->opaque_ && !t->transparent_) {
        // A sheet holding an opaque backdrop beside clear pictures: which texels are
        // opaque, a bit each (1/32 of the picture), so that the backdrop's draws need no blend.
        const size_t words = (static_cast<size_t>(width) + 63) / 64;
        t->opaqueBits_.assign(words * height, 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if ((converted[static_cast<size_t>(y) * width + x] >> 24) == 255u)
                    t->opaqueBits_[y * words + x / 64] |= std::uint64_t{1} << (x % 64);
    }
    if (tiled) {
        std::vector<std::uint32_t>().swap(converted);
        raster::makeClearMaps(t->texels_.data(), across, down, t->clearTileRows_, t->clearTiles_);
        if (!t->opaque_ && !t->transparent_)
            raster::makeOpaqueRuns(t->texels_.data(), width, t->texelRows_, t->opaqueRunRows_, t->opaqueRuns_);
    }
    return up;
}

std::shared_ptr<Texture> Texture::finishUpload(Renderer& renderer, Upload& up, const std::string& key) {
    if (!up.texture || up.tiled != renderer.fillsPixelsItself()) return nullptr;
    std::shared_ptr<Texture> t = std::move(up.texture);
    t->renderer_ = &renderer;
    t->life_ = renderer.getLifeToken();
    t->key_ = key;
    if (up.tiled) return t;
    t->sdl_ = createNative(static_cast<SDL_Renderer*>(renderer.getNativeHandle()), t->width_, t->height_,
                           up.converted.data());
    std::vector<std::uint32_t>().swap(up.converted);
    if (!t->sdl_) return nullptr;
    return t;
}

std::shared_ptr<Texture> Texture::upload(Renderer& renderer, int width, int height, const void* rgba, int pitch,
                                         const std::string& key) {
    std::shared_ptr<Upload> up =
        prepareUpload(renderer.fillsPixelsItself(), width, height, static_cast<const std::uint8_t*>(rgba), pitch);
    return up ? finishUpload(renderer, *up, key) : nullptr;
}

void* Texture::getNativeHandle() const {
    if (sdl_ || texels_.empty() || life_.expired()) return sdl_;
    // Only a replay of a headless frame on plain SDL calls (the benchmarks' baselines)
    // asks a rasteriser's picture for an SDL texture: made then, from the texels.
    std::vector<std::uint32_t> rows(static_cast<size_t>(width_) * height_, 0u);
    const int across = raster::tilesAcross(width_);
    for (int y = 0; y < texelRows_; ++y)
        for (int x = 0; x < width_; ++x) rows[static_cast<size_t>(y) * width_ + x] = texels_[raster::tiledIndex(x, y, across)];
    sdl_ = createNative(static_cast<SDL_Renderer*>(renderer_->getNativeHandle()), width_, height_, rows.data());
    return sdl_;
}

std::shared_ptr<Texture> Texture::createFromRGBA(Renderer& renderer, int width, int height, const std::uint8_t* rgba,
                                                 const std::string& key, int pitch) {
    if (width < 1 || height < 1 || !rgba) return nullptr;
    if (pitch < width * 4) pitch = width * 4;
    return upload(renderer, width, height, rgba, pitch, key);
}

std::shared_ptr<Texture> Texture::createFromFile(Renderer& renderer, const std::string& path, std::string* error) {
    if (!checkPictureSize(path, error)) return nullptr;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        if (error) *error = path + ": cannot decode picture: " + IMG_GetError();
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        if (error) *error = path + ": cannot convert picture: " + SDL_GetError();
        return nullptr;
    }
    std::shared_ptr<Texture> t = upload(renderer, rgba->w, rgba->h, rgba->pixels, rgba->pitch, path);
    if (!t && error) *error = path + ": cannot upload picture: " + SDL_GetError();
    SDL_FreeSurface(rgba);
    return t;
}

Texture::Coverage Texture::getCoverage(int x0, int y0, int x1, int y1) const {
    if (transparent_) return Coverage::Transparent;
    if (opaque_) return Coverage::Opaque;
    if (texels_.empty() && opaqueBits_.empty()) return Coverage::Mixed;
    // Boxes come from sprite frames and atlas regions, so few distinct ones recur every
    // frame; a bound keeps odd callers (a shrinking texture rectangle) from piling up.
    constexpr size_t kMaxRemembered = 4096;
    const std::uint64_t key = (std::uint64_t(x0) << 48) | (std::uint64_t(y0) << 32) | (std::uint64_t(x1) << 16) | std::uint64_t(y1);
    if (auto it = coverage_.find(key); it != coverage_.end()) return it->second;
    Coverage c = Coverage::Mixed;
    if (!texels_.empty()) {
        std::uint32_t any = 0, all = 0xFF000000u;
        for (int y = y0; y <= y1; ++y) {
            if (y >= texelRows_) {
                all = 0;  // the clear rows no tile is kept for
                break;
            }
            for (int x = x0; x <= x1; ++x) {
                const std::uint32_t p = texels_[raster::tiledIndex(x, y, raster::tilesAcross(width_))];
                any |= p, all &= p;
            }
        }
        c = (any >> 24) == 0 ? Coverage::Transparent : (all >> 24) == 255 ? Coverage::Opaque : Coverage::Mixed;
    } else {
        const size_t words = (static_cast<size_t>(width_) + 63) / 64;
        bool all = true;
        for (int y = y0; y <= y1 && all; ++y) {
            const std::uint64_t* row = opaqueBits_.data() + static_cast<size_t>(y) * words;
            for (int w = x0 / 64; w <= x1 / 64 && all; ++w) {
                const int lo = std::max(x0 - w * 64, 0), hi = std::min(x1 - w * 64, 63);  // bits of this word in the box
                const std::uint64_t mask = (hi == 63 ? ~std::uint64_t{0} : (std::uint64_t{1} << (hi + 1)) - 1) &
                                           ~((std::uint64_t{1} << lo) - 1);
                all = (row[w] & mask) == mask;
            }
        }
        c = all ? Coverage::Opaque : Coverage::Mixed;
    }
    if (coverage_.size() >= kMaxRemembered) coverage_.clear();
    coverage_.emplace(key, c);
    return c;
}

Texture::~Texture() {
    if (sdl_ && !life_.expired()) SDL_DestroyTexture(static_cast<SDL_Texture*>(sdl_));
}

} // namespace eng
