// Renderer: the one drawing seam. On a window it wraps an SDL renderer (accelerated when
// there is one). Headless it fills an offscreen frame itself with the engine's span
// rasteriser (see HeadlessFill): turned and mirrored pictures cost about what upright
// ones do, and the bytes are the same on every machine and for any thread count.
// Positions handed in are in design points (y up) after the given transform; the
// viewport maps them to pixels. Draws that cannot show anything (fully transparent,
// wholly outside the frame or the clip) are dropped before any pixel is touched and
// are not counted as draw calls. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/render/geometry.h"

namespace eng {

class Texture;
namespace raster { struct Polygon; }

// One vertex of textured triangles: position in the local space of the transform
// passed with it, texture coordinates in [0,1] (v down the texture), colour multiplier.
struct Vertex {
    Vec2 pos;
    Vec2 uv;
    Color4B color;
};

// Four corners of a quad, in order bottom-left, bottom-right, top-right, top-left.
struct Quad {
    Vec2 pos[4];
    Vec2 uv[4];
};

// One draw as it reached the frame, for replaying a frame elsewhere (the benchmarks'
// bare SDL comparison): its texture (null: a solid fill), triangles in frame pixels
// (x right, y down) with texture coordinates in [0,1] and per-vertex colours (the
// draw's modulation applied), and the clip it was drawn in (pixels; w < 0: none).
struct LoggedDraw {
    const Texture* texture = nullptr;
    std::vector<Vec2> points;
    std::vector<Vec2> uvs;
    std::vector<Color4B> colors;
    std::vector<int> indices;
    int clipX = 0, clipY = 0, clipW = -1, clipH = -1;
};

// How a headless renderer fills its frame.
enum class HeadlessFill {
    Span,        // the engine's span rasteriser, in bands over several threads (the default)
    SdlSoftware, // SDL's software renderer: slow on turned pictures; kept as the fall-back
                 // and for content tools whose committed output was made with it
};

class Renderer {
public:
    // On an SDL_Window (passed as void* to keep SDL out of this header): accelerated
    // when available, else software. Null on failure (the reason is logged).
    static std::unique_ptr<Renderer> createForWindow(void* sdlWindow);
    // Offscreen frame of pixelWidth x pixelHeight (each 1..16384), drawn in software. Null on failure.
    static std::unique_ptr<Renderer> createHeadless(int pixelWidth, int pixelHeight,
                                                    HeadlessFill fill = HeadlessFill::Span);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Design to pixel mapping: px = offsetX + x*scale, py = frameHeight - (offsetY + y*scale),
    // offsets in pixels from the bottom-left (letterbox bars), frame size in pixels.
    // Defaults: scale 1, no offset, frame = output size.
    void setViewport(float scale, float offsetX, float offsetY, int frameWidth, int frameHeight);
    float getScale() const { return scale_; }
    // Output size in pixels (on a window: as of the last beginFrame).
    int getPixelWidth() const { return pixelWidth_; }
    int getPixelHeight() const { return pixelHeight_; }
    bool isHeadless() const { return headless_; }
    // Engine internal: true when this renderer fills its frame itself (headless), so
    // textures keep their texels for it.
    bool fillsPixelsItself() const { return spanFill_; }

    // Clears to colour and resets the clip stack.
    void beginFrame(Color4B clear);
    // Triangles (indices.size() a multiple of 3, each < vertices.size()) with texture tex
    // (null: untextured). Each vertex colour is multiplied by modulate (tint, and alpha
    // = opacity). A texture made by another renderer, or gone, draws nothing.
    // On SDL's software back end (a window without GPU) every other vertex loses one
    // alpha step (see the .cpp).
    void drawTriangles(const Texture* tex, std::span<const Vertex> vertices, std::span<const int> indices,
                       const Affine& world, Color4B modulate);
    // On a window an upright quad at full opacity is held back until the next draw: when
    // that one is opaque over the rows below some row and spans the frame (a scenery
    // layer in front), the held one is cut above them, so the GPU fills no hidden rows.
    void drawTexturedQuad(const Texture* tex, const Quad& quad, const Affine& world, Color4B modulate);
    // A filled rectangle given in local space (colour layers), alpha-blended.
    void drawSolidRect(const Rect& local, const Affine& world, Color4B color);
    // Clipping to an axis-aligned rect in design points; nested clips intersect.
    void pushClip(const Rect& design);
    void popClip();
    // Finishes the frame: presents on a window, flushes the offscreen surface headless.
    void endFrame();

    // The output as tightly packed RGBA bytes, row 0 at the top (size w*h*4).
    std::vector<std::uint8_t> readPixels();
    // Writes the output to a PNG file; false (and a warning) on failure.
    bool savePNG(const std::string& path);
    // One output pixel (x right, y down, in pixels); transparent black when out of range.
    Color4B getPixel(int x, int y);

    // Headless: how many threads fill the frame (1..8; default: the machine's cores, at
    // most 8). The bytes drawn are the same for every count.
    void setFillThreads(int threads);
    int getFillThreads() const { return fillThreads_; }

    // Draw calls issued since beginFrame.
    int getDrawCallCount() const { return drawCalls_; }
    // While set (off by default: it costs a walk over every draw's rows), each frame
    // counts the pixels its kept draws cover, what a GPU fills (on a window: the
    // triangles' areas, unclipped), and, headless, the pixels the rasteriser really
    // fills, hidden draws skipped and the clear included. In screens (frame pixels),
    // since beginFrame; the filled count is complete after endFrame.
    void setCountCoverage(bool on) { countCoverage_ = on; }
    double getCoveredScreens() const;
    double getFilledScreens() const;
    // While set, every draw that is kept (one per draw call) is also appended to log;
    // null stops. Costs a copy of each draw's vertices: for benchmarks and tools only.
    void setDrawLog(std::vector<LoggedDraw>* log) { drawLog_ = log; }
    // Engine internal: the SDL_Renderer*.
    void* getNativeHandle() const { return sdl_; }
    // Engine internal: lives as long as this renderer; textures hold it weakly.
    const std::shared_ptr<int>& getLifeToken() const { return life_; }

private:
    struct PixelRect { int x, y, w, h; };
    PixelRect getDrawArea() const;
    bool isOutside(const Vec2* pixelCorners, size_t count) const;
    void fillTriangles(const Texture* tex, std::span<const Vertex> vertices, std::span<const int> indices,
                       const Affine& world, Color4B modulate);
    void fillQuad(const Texture* tex, const Quad& quad, const Affine& world, Color4B modulate);
    raster::Polygon& nextPolygon();
    void commitPolygon(const Texture* tex);
    // Headless draws are gathered and filled band by band here: at endFrame and before
    // any read of the frame.
    void flushPixels();
    void findHiddenRows(int band);
    template <typename Fn>
    void forVisibleRows(int band, std::uint32_t position, int rowBegin, int rowEnd, Fn&& fn) const;
    void dropPendingPixels();
    bool copyUprightQuad(const Texture& tex, const Quad& quad, const Affine& world, Color4B modulate);
    struct HeldCopy;
    void issueCopy(const HeldCopy& copy, int flip);
    void releaseHeldCopy();
    void trimHiddenRows(HeldCopy& under, const HeldCopy& over) const;
    void logDraw(const Texture* tex, const Vec2* points, const Vec2* uvs, const Color4B* colors, size_t count,
                 std::span<const int> indices);
    Renderer() = default;
    bool setUp();
    Vec2 toPixels(Vec2 design) const;
    void applyClip();
    void submit(const Texture* tex, std::span<const Vertex> vertices, std::span<const int> indices,
                const Affine& world, Color4B modulate, bool defeatBlit);

    std::vector<LoggedDraw>* drawLog_ = nullptr;
    void* sdl_ = nullptr;      // SDL_Renderer*
    void* surface_ = nullptr;  // SDL_Surface* when headless
    bool headless_ = false;
    bool spanFill_ = false;  // headless with the span rasteriser
    bool software_ = false;  // SDL's software back end (always when headless)
    int pixelWidth_ = 0, pixelHeight_ = 0;
    float scale_ = 1.f, offsetX_ = 0.f, offsetY_ = 0.f;
    int frameHeight_ = 0;
    std::vector<PixelRect> clips_;
    struct Scratch;
    std::unique_ptr<Scratch> scratch_;  // SDL vertex storage reused across draws
    int drawCalls_ = 0;
    bool countCoverage_ = false;
    double coveredPixels_ = 0, filledPixels_ = 0;
    void addCoveredTriangles(const Vec2* points, std::span<const int> indices);
    int fillThreads_ = 1;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

} // namespace eng
