#include "engine/render/sprite_frame.h"

#include <algorithm>

#include "engine/render/texture.h"

namespace eng {

std::shared_ptr<SpriteFrame> SpriteFrame::create(std::shared_ptr<Texture> texture, Rect rect, bool rotated,
                                                 Vec2 offset, Size originalSize) {
    auto f = std::make_shared<SpriteFrame>();
    f->texture_ = std::move(texture);
    f->rect_ = rect;
    f->rotated_ = rotated;
    f->offset_ = offset;
    f->originalSize_ = originalSize;
    return f;
}

std::shared_ptr<SpriteFrame> SpriteFrame::createWithTexture(std::shared_ptr<Texture> texture) {
    Size size;
    if (texture) size = {static_cast<float>(texture->getPixelWidth()), static_cast<float>(texture->getPixelHeight())};
    return create(std::move(texture), Rect{{0.f, 0.f}, size}, false, {0.f, 0.f}, size);
}

Quad getFrameQuad(const SpriteFrame& frame) {
    const Rect& r = frame.getRect();
    const float w = r.size.width, h = r.size.height;
    const Size& src = frame.getOriginalSize();
    const Vec2& off = frame.getOffset();
    // Trimmed rect centred at the untrimmed centre plus the offset.
    const float x0 = (src.width - w) / 2.f + off.x;
    const float y0 = (src.height - h) / 2.f + off.y;
    Quad q;
    q.pos[0] = {x0, y0};
    q.pos[1] = {x0 + w, y0};
    q.pos[2] = {x0 + w, y0 + h};
    q.pos[3] = {x0, y0 + h};

    const Texture* tex = frame.getTexture().get();
    const float tw = tex ? static_cast<float>(tex->getPixelWidth()) : 0.f;
    const float th = tex ? static_cast<float>(tex->getPixelHeight()) : 0.f;
    const float occupiedW = frame.isRotated() ? h : w;
    const float occupiedH = frame.isRotated() ? w : h;
    float u0 = 0.f, v0 = 0.f, u1 = 1.f, v1 = 1.f;
    // A rect outside its texture (a stale sheet, or the missing-picture checker standing in)
    // shows the whole texture rather than sampling garbage.
    if (tw > 0.f && th > 0.f && r.origin.x >= 0.f && r.origin.y >= 0.f && r.origin.x + occupiedW <= tw &&
        r.origin.y + occupiedH <= th) {
        u0 = r.origin.x / tw;
        v0 = r.origin.y / th;
        u1 = (r.origin.x + occupiedW) / tw;
        v1 = (r.origin.y + occupiedH) / th;
    }
    if (!frame.isRotated()) {
        // Texture rows run down, local y runs up.
        q.uv[0] = {u0, v1};
        q.uv[1] = {u1, v1};
        q.uv[2] = {u1, v0};
        q.uv[3] = {u0, v0};
    } else {
        // Stored turned 90° clockwise: the picture's bottom-left sits at the stored top-left,
        // its bottom-right at the stored bottom-left, and so on round.
        q.uv[0] = {u0, v0};
        q.uv[1] = {u0, v1};
        q.uv[2] = {u1, v1};
        q.uv[3] = {u1, v0};
    }
    return q;
}

bool getFrameSubQuad(const SpriteFrame& frame, const Rect& subRect, Quad& out) {
    const Quad full = getFrameQuad(frame);
    const float tx0 = full.pos[0].x, ty0 = full.pos[0].y;
    const float tw = full.pos[2].x - tx0, th = full.pos[2].y - ty0;
    const float x0 = std::max(tx0, subRect.getMinX()), x1 = std::min(tx0 + tw, subRect.getMaxX());
    const float y0 = std::max(ty0, subRect.getMinY()), y1 = std::min(ty0 + th, subRect.getMaxY());
    if (x1 <= x0 || y1 <= y0 || tw <= 0.f || th <= 0.f) {
        for (int i = 0; i < 4; ++i) out.pos[i] = out.uv[i] = {0.f, 0.f};
        return false;
    }
    // The trimmed quad maps local space to UV affinely, so any point inside interpolates.
    auto uvAt = [&](float x, float y) {
        const float s = (x - tx0) / tw, t = (y - ty0) / th;
        const Vec2 bl = full.uv[0], br = full.uv[1], tl = full.uv[3];
        return Vec2{bl.x + s * (br.x - bl.x) + t * (tl.x - bl.x), bl.y + s * (br.y - bl.y) + t * (tl.y - bl.y)};
    };
    const float xs[4] = {x0, x1, x1, x0};
    const float ys[4] = {y0, y0, y1, y1};
    for (int i = 0; i < 4; ++i) {
        out.uv[i] = uvAt(xs[i], ys[i]);
        out.pos[i] = {xs[i] - subRect.getMinX(), ys[i] - subRect.getMinY()};
    }
    return true;
}

} // namespace eng
