// TextRenderer: turns a string into a texture with TrueType fonts, with an optional
// outline, word wrapping and alignment in a box. Results are cached (least recently used
// dropped past a bound) so redrawing unchanged text costs a lookup. Main thread only.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/render/geometry.h"

namespace eng {

class Renderer;
class Texture;

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

struct TextRequest {
    std::string text;                 // UTF-8; '\n' breaks lines
    std::string fontName;             // resolved through FileUtils, else the default font
    float fontSize = 30.f;            // points; 1 point = 1 pixel at design scale 1
    Color4B color;                    // fill colour, alpha included
    Color4B outlineColor{0, 0, 0, 255};
    int outlineWidth = 0;             // pixels; 0 = no outline
    float boxWidth = 0.f;             // pixels; 0 = one line per '\n', no wrapping
    float boxHeight = 0.f;            // pixels; 0 = as tall as the lines need
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool operator==(const TextRequest&) const = default;
};

struct RenderedText {
    std::shared_ptr<Texture> texture;  // null for empty text or failure
    int width = 0;                     // pixels (the box width when one is given)
    int height = 0;
};

class TextRenderer {
public:
    static constexpr size_t kDefaultCacheCapacity = 256;  // rendered strings kept

    static TextRenderer& getInstance();
    ~TextRenderer();

    // Binds to renderer (null unbinds); drops the cache and open fonts.
    void setRenderer(Renderer* renderer);
    Renderer* getRenderer() const { return renderer_; }

    // The texture for request: from the cache when the same request was rendered before.
    RenderedText renderText(const TextRequest& request);
    // The size renderText would give (pixels), without rasterising: lines are laid out
    // only, and that layout is kept for the next renderText of the same request.
    // 0 x 0 for empty text, without a renderer, or on failure.
    Size measureText(const TextRequest& request);
    void setCacheCapacity(size_t entries);
    size_t getCacheSize() const { return lru_.size(); }
    // Renders performed so far (cache misses), for tests and profiling.
    std::uint64_t getRenderCount() const { return renders_; }
    // Layouts performed so far (measures and renders that found no layout to reuse).
    std::uint64_t getLayoutCount() const { return layouts_; }
    void clearCache();

private:
    TextRenderer() = default;
    struct KeyHash {
        size_t operator()(const TextRequest& r) const;
    };
    using Lru = std::list<std::pair<TextRequest, RenderedText>>;
    // Lines of a request as they will be drawn, and the texture size they need.
    struct Layout {
        TextRequest request;
        bool valid = false;   // fonts opened and a drawable size
        std::vector<std::string> lines;
        std::vector<int> widths;  // pixels, outline included
        int contentH = 0;
        int width = 0, height = 0;
    };
    const Layout& layOut(const TextRequest& request);
    RenderedText renderUncached(const TextRequest& request);
    void* getFont(const std::string& path, int pixelSize, int outline);  // TTF_Font*
    void closeFonts();

    Renderer* renderer_ = nullptr;
    Lru lru_;  // most recent first
    std::unordered_map<TextRequest, Lru::iterator, KeyHash> index_;
    size_t capacity_ = kDefaultCacheCapacity;
    std::map<std::tuple<std::string, int, int>, void*> fonts_;
    std::uint64_t renders_ = 0;
    std::uint64_t layouts_ = 0;
    Layout lastLayout_;  // the most recent layout; a draw right after a measure reuses it
};

} // namespace eng
