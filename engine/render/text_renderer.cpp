#include "engine/render/text_renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/log.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace eng {

namespace {

constexpr int kMaxTextPixels = 8192;  // a text texture larger than this per side is refused

// Straight-alpha RGBA canvas.
struct Canvas {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    Canvas(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height * 4, 0) {}
};

// Composites a rendered glyph surface over the canvas at (x, y), its alpha scaled by
// alphaScale/255, with the "over" operator on straight alpha: plain SDL blits onto a
// transparent canvas would darken the anti-aliased edges. Integer maths, rounded to
// nearest; a line's texels usually land on empty canvas, which is a plain copy.
void compositeOver(Canvas& dst, SDL_Surface* src, int x, int y, std::uint8_t alphaScale) {
    if (!src) return;
    // The font library renders ARGB8888; anything else is converted first.
    SDL_Surface* s = src->format->format == SDL_PIXELFORMAT_ARGB8888 ? src
                                                                      : SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!s) return;
    SDL_LockSurface(s);
    const int x0 = std::max(0, -x), x1 = std::min(s->w, dst.w - x);
    for (int sy = std::max(0, -y); sy < s->h && y + sy < dst.h; ++sy) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                                 static_cast<size_t>(sy) * s->pitch);
        std::uint8_t* out = dst.px.data() + (static_cast<size_t>(y + sy) * dst.w + x) * 4;
        for (int sx = x0; sx < x1; ++sx) {
            const std::uint32_t p = row[sx];
            const std::uint32_t sa = ((p >> 24) * alphaScale + 127) / 255;
            if (sa == 0) continue;
            const std::uint32_t sc[3] = {(p >> 16) & 0xFFu, (p >> 8) & 0xFFu, p & 0xFFu};
            std::uint8_t* dp = out + sx * 4;
            const std::uint32_t da = dp[3];
            if (da == 0 || sa == 255) {
                dp[0] = static_cast<std::uint8_t>(sc[0]), dp[1] = static_cast<std::uint8_t>(sc[1]);
                dp[2] = static_cast<std::uint8_t>(sc[2]), dp[3] = static_cast<std::uint8_t>(sa);
                continue;
            }
            // Weights scaled by 255: the source's sa * 255, what shows of the canvas da * (255 - sa).
            const std::uint32_t ws = sa * 255, wd = da * (255 - sa), total = ws + wd;
            for (int c = 0; c < 3; ++c) dp[c] = static_cast<std::uint8_t>((sc[c] * ws + dp[c] * wd + total / 2) / total);
            dp[3] = static_cast<std::uint8_t>((total + 127) / 255);
        }
    }
    SDL_UnlockSurface(s);
    if (s != src) SDL_FreeSurface(s);
}

int textWidth(TTF_Font* font, const std::string& s) {
    int w = 0, h = 0;
    if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Greedy word wrap of one paragraph to maxWidth pixels (<= 0: no wrapping). A word wider
// than the box stays whole on its own line and is clipped: breaking inside words reads worse.
void wrapParagraph(TTF_Font* font, const std::string& para, int maxWidth, std::vector<std::string>& lines) {
    if (maxWidth <= 0 || textWidth(font, para) <= maxWidth) {
        lines.push_back(para);
        return;
    }
    std::string current;
    size_t pos = 0;
    while (pos <= para.size()) {
        size_t space = para.find(' ', pos);
        if (space == std::string::npos) space = para.size();
        std::string word = para.substr(pos, space - pos);
        std::string candidate = current.empty() ? word : current + " " + word;
        if (!current.empty() && textWidth(font, candidate) > maxWidth) {
            lines.push_back(current);
            current = word;
        } else {
            current = candidate;
        }
        pos = space + 1;
    }
    lines.push_back(current);
}

} // namespace

size_t TextRenderer::KeyHash::operator()(const TextRequest& r) const {
    size_t h = std::hash<std::string>{}(r.text);
    auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(std::hash<std::string>{}(r.fontName));
    mix(std::hash<float>{}(r.fontSize));
    auto packed = [](Color4B c) { return (size_t(c.r) << 24) | (size_t(c.g) << 16) | (size_t(c.b) << 8) | c.a; };
    mix(packed(r.color));
    mix(packed(r.outlineColor));
    mix(static_cast<size_t>(r.outlineWidth));
    mix(std::hash<float>{}(r.boxWidth));
    mix(std::hash<float>{}(r.boxHeight));
    mix(static_cast<size_t>(r.hAlign) * 3 + static_cast<size_t>(r.vAlign));
    return h;
}

TextRenderer& TextRenderer::getInstance() {
    static TextRenderer instance;
    return instance;
}

TextRenderer::~TextRenderer() {
    closeFonts();  // only closes while the font library is still up; at exit it may be gone
}

void TextRenderer::setRenderer(Renderer* renderer) {
    clearCache();
    closeFonts();
    lastLayout_ = Layout();
    renderer_ = renderer;
}

void TextRenderer::closeFonts() {
    if (TTF_WasInit())
        for (auto& [key, font] : fonts_) TTF_CloseFont(static_cast<TTF_Font*>(font));
    fonts_.clear();
}

void TextRenderer::clearCache() {
    index_.clear();
    lru_.clear();
}

void TextRenderer::setCacheCapacity(size_t entries) {
    capacity_ = std::max<size_t>(1, entries);
    while (lru_.size() > capacity_) {
        index_.erase(lru_.back().first);
        lru_.pop_back();
    }
}

void* TextRenderer::getFont(const std::string& path, int pixelSize, int outline) {
    auto key = std::make_tuple(path, pixelSize, outline);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    // An outlined font is a separate instance: toggling the outline on one font would
    // flush its glyph cache on every text.
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        renderWarn("cannot open font %s: %s", path.c_str(), TTF_GetError());
    } else if (outline > 0) {
        TTF_SetFontOutline(font, outline);
    }
    fonts_[key] = font;  // a failure is remembered too, so it warns once
    return font;
}

RenderedText TextRenderer::renderText(const TextRequest& request) {
    if (auto it = index_.find(request); it != index_.end()) {
        lru_.splice(lru_.begin(), lru_, it->second);
        return it->second->second;
    }
    RenderedText result = renderUncached(request);
    lru_.emplace_front(request, result);
    index_[request] = lru_.begin();
    while (lru_.size() > capacity_) {
        index_.erase(lru_.back().first);
        lru_.pop_back();
    }
    return result;
}

Size TextRenderer::measureText(const TextRequest& request) {
    if (auto it = index_.find(request); it != index_.end())
        return Size(static_cast<float>(it->second->second.width), static_cast<float>(it->second->second.height));
    if (!renderer_ || request.text.empty() || !TTF_WasInit()) return Size();
    const Layout& layout = layOut(request);
    if (!layout.valid) return Size();
    return Size(static_cast<float>(layout.width), static_cast<float>(layout.height));
}

const TextRenderer::Layout& TextRenderer::layOut(const TextRequest& req) {
    if (lastLayout_.request == req && !lastLayout_.request.text.empty()) return lastLayout_;
    ++layouts_;
    Layout& out = lastLayout_;
    out = Layout();
    out.request = req;
    const std::string path = resolveFontPath(req.fontName);
    if (path.empty()) return out;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(req.fontSize)));
    const int outline = std::max(0, req.outlineWidth);
    auto* fill = static_cast<TTF_Font*>(getFont(path, pixelSize, 0));
    auto* stroke = outline > 0 ? static_cast<TTF_Font*>(getFont(path, pixelSize, outline)) : nullptr;
    if (!fill || (outline > 0 && !stroke)) return out;

    const int boxW = std::max(0, static_cast<int>(std::lround(req.boxWidth)));
    const int boxH = std::max(0, static_cast<int>(std::lround(req.boxHeight)));
    const int wrapWidth = boxW > 0 ? std::max(1, boxW - 2 * outline) : 0;
    size_t start = 0;
    while (true) {
        size_t nl = req.text.find('\n', start);
        wrapParagraph(fill, req.text.substr(start, nl == std::string::npos ? std::string::npos : nl - start), wrapWidth,
                      out.lines);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    const int lineSkip = TTF_FontLineSkip(fill);
    const int lineHeight = TTF_FontHeight(fill);
    int contentW = 0;
    for (const std::string& line : out.lines) {
        out.widths.push_back(textWidth(fill, line) + 2 * outline);
        contentW = std::max(contentW, out.widths.back());
    }
    out.contentH = static_cast<int>(out.lines.size() - 1) * lineSkip + lineHeight + 2 * outline;
    out.width = boxW > 0 ? boxW : contentW;
    out.height = boxH > 0 ? boxH : out.contentH;
    out.valid = out.width > 0 && out.height > 0 && out.width <= kMaxTextPixels && out.height <= kMaxTextPixels;
    return out;
}

RenderedText TextRenderer::renderUncached(const TextRequest& req) {
    RenderedText out;
    out.width = std::max(0, static_cast<int>(std::lround(req.boxWidth)));
    out.height = std::max(0, static_cast<int>(std::lround(req.boxHeight)));
    if (!renderer_ || req.text.empty() || !TTF_WasInit()) return out;
    ++renders_;
    const Layout& layout = layOut(req);
    if (!layout.valid) return out;
    const std::string path = resolveFontPath(req.fontName);
    const int pixelSize = std::max(1, static_cast<int>(std::lround(req.fontSize)));
    const int outline = std::max(0, req.outlineWidth);
    auto* fill = static_cast<TTF_Font*>(getFont(path, pixelSize, 0));
    auto* stroke = outline > 0 ? static_cast<TTF_Font*>(getFont(path, pixelSize, outline)) : nullptr;
    const int w = layout.width, h = layout.height;
    const int lineSkip = TTF_FontLineSkip(fill);

    Canvas canvas(w, h);
    int y = 0;
    if (req.vAlign == VAlign::Center) y = (h - layout.contentH) / 2;
    else if (req.vAlign == VAlign::Bottom) y = h - layout.contentH;
    const SDL_Color opaqueFill{req.color.r, req.color.g, req.color.b, 255};
    const SDL_Color opaqueStroke{req.outlineColor.r, req.outlineColor.g, req.outlineColor.b, 255};
    for (size_t i = 0; i < layout.lines.size(); ++i, y += lineSkip) {
        const std::string& line = layout.lines[i];
        if (line.empty()) continue;
        int x = 0;
        if (req.hAlign == HAlign::Center) x = (w - layout.widths[i]) / 2;
        else if (req.hAlign == HAlign::Right) x = w - layout.widths[i];
        // Outline first, then the fill on top, inset by the outline width.
        if (stroke) {
            SDL_Surface* s = TTF_RenderUTF8_Blended(stroke, line.c_str(), opaqueStroke);
            compositeOver(canvas, s, x, y, req.outlineColor.a);
            SDL_FreeSurface(s);
        }
        SDL_Surface* f = TTF_RenderUTF8_Blended(fill, line.c_str(), opaqueFill);
        compositeOver(canvas, f, x + outline, y + outline, req.color.a);
        SDL_FreeSurface(f);
    }
    out.texture = Texture::createFromRGBA(*renderer_, w, h, canvas.px.data(), "<text>");
    out.width = w;
    out.height = h;
    return out;
}

} // namespace eng
