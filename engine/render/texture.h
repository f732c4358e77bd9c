// Texture: a picture uploaded to one renderer, held once in the form that renderer draws
// from (an SDL texture on a window, the rasteriser's tiled texels headless). Shared
// through std::shared_ptr; released with the last owner, or with the renderer if that
// goes first (the texture then draws nothing). Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Renderer;

class Texture : public std::enable_shared_from_this<Texture> {
public:
    // Uploads straight-alpha RGBA bytes, rows pitch bytes apart (0: tightly packed). Null on failure.
    static std::shared_ptr<Texture> createFromRGBA(Renderer& renderer, int width, int height,
                                                   const std::uint8_t* rgba, const std::string& key = {},
                                                   int pitch = 0);
    // Decodes a PNG or JPG file (a full path) and uploads it. Null on failure (reason in error).
    static std::shared_ptr<Texture> createFromFile(Renderer& renderer, const std::string& path,
                                                   std::string* error = nullptr);
    // Engine internal: an upload in two steps, so that the work on the pixels can leave
    // the main thread. prepareUpload converts them (into the rasteriser's tiles when
    // tiled) and finds what is clear or opaque; it touches no renderer and may run on any
    // thread. finishUpload hands the result to renderer, whose fillsPixelsItself() must
    // equal tiled, on the main thread (a window's SDL texture is made there). Null on failure.
    struct Upload;
    static std::shared_ptr<Upload> prepareUpload(bool tiled, int width, int height, const std::uint8_t* rgba, int pitch);
    static std::shared_ptr<Texture> finishUpload(Renderer& renderer, Upload& upload, const std::string& key);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int getPixelWidth() const { return width_; }
    int getPixelHeight() const { return height_; }
    // The name it was loaded under (a full path for files), or empty.
    const std::string& getKey() const { return key_; }
    // True while the renderer that made it exists.
    bool isValid() const { return !life_.expired(); }
    // Every texel fully transparent: drawing it can never show anything.
    bool isFullyTransparent() const { return transparent_; }
    // Every texel fully opaque.
    bool isOpaque() const { return opaque_; }
    // Engine internal: the texels (ARGB8888, in the rasteriser's tiles, see
    // span_raster.h) for a renderer that fills pixels itself (the headless one); empty
    // for the others.
    const std::vector<std::uint32_t>& getTexels() const { return texels_; }
    // Engine internal, with texels: how many rows from the top the texels hold (whole
    // tile rows); every row below is clear, and reads are clamped to the kept ones.
    int getTexelRows() const { return texelRows_; }
    // Engine internal, with texels: which tile rows and tiles are wholly clear (span_raster.h).
    const std::vector<std::uint8_t>& getClearTileRows() const { return clearTileRows_; }
    const std::vector<std::uint8_t>& getClearTiles() const { return clearTiles_; }
    // Engine internal, with texels: the long opaque runs of each kept row (span_raster.h).
    const std::vector<std::uint32_t>& getOpaqueRunRows() const { return opaqueRunRows_; }
    const std::vector<std::uint16_t>& getOpaqueRuns() const { return opaqueRuns_; }
    // Engine internal: how the texel box x0..x1, y0..y1 (inclusive, inside the texture)
    // shows, from the texels headless and from a bit per texel (opaque or not) on a
    // window, where it lets opaque pictures be drawn without blending. Measured once per
    // box and remembered.
    enum class Coverage : std::uint8_t { Transparent, Opaque, Mixed };
    Coverage getCoverage(int x0, int y0, int x1, int y1) const;
    // Engine internal: the SDL_Texture* and the renderer that owns it. A headless
    // texture has none until this is first asked (only the benchmarks' plain-SDL
    // replays do), which then makes a second copy of the picture.
    void* getNativeHandle() const;
    // Engine internal: true while an SDL texture exists (always on a window; headless
    // only once getNativeHandle was asked).
    bool hasNativeCopy() const { return sdl_ != nullptr; }
    const Renderer* getRenderer() const { return renderer_; }

private:
    Texture() = default;
    static std::shared_ptr<Texture> upload(Renderer& renderer, int width, int height, const void* rgba, int pitch,
                                           const std::string& key);
    mutable void* sdl_ = nullptr;
    const Renderer* renderer_ = nullptr;
    std::weak_ptr<int> life_;
    int width_ = 0, height_ = 0;
    int texelRows_ = 0;
    std::string key_;
    bool transparent_ = false, opaque_ = false;
    std::vector<std::uint32_t> texels_;
    std::vector<std::uint8_t> clearTileRows_, clearTiles_;
    std::vector<std::uint32_t> opaqueRunRows_;
    std::vector<std::uint16_t> opaqueRuns_;
    std::vector<std::uint64_t> opaqueBits_;  // window textures: a bit per texel, row after row
    mutable std::unordered_map<std::uint64_t, Coverage> coverage_;  // by packed texel box
};

} // namespace eng
