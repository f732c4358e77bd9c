// SpriteFrame: one picture inside a texture (a sprite-sheet entry or a whole texture),
// with the trimming and rotation a packer applied, and the quad geometry to draw it.
// Pixel units; local sprite space has its origin at the bottom-left, y up.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/geometry.h"
#include "engine/render/renderer.h"

namespace eng {

class Texture;

// The triangles of a polygon-packed frame, drawn instead of its rectangle (which may
// reach into neighbouring pictures): positions in the frame's untrimmed local space
// (origin bottom-left, y up), texture coordinates in [0,1] (v down), three indices each.
struct FramePolygon {
    std::vector<Vec2> positions;
    std::vector<Vec2> uvs; // one per position
    std::vector<int> indices;
};

class SpriteFrame {
public:
    // rect: the trimmed picture's place in the texture (origin top-left of the texture, y down),
    // with its unrotated width and height; when rotated the picture is stored turned 90°
    // clockwise and occupies rect.height x rect.width texture pixels.
    // offset: trimmed centre minus untrimmed centre, y up. originalSize: untrimmed size.
    static std::shared_ptr<SpriteFrame> create(std::shared_ptr<Texture> texture, Rect rect, bool rotated, Vec2 offset,
                                               Size originalSize);
    // The whole texture, untrimmed.
    static std::shared_ptr<SpriteFrame> createWithTexture(std::shared_ptr<Texture> texture);

    const std::shared_ptr<Texture>& getTexture() const { return texture_; }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    const Vec2& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }
    // The sheet (full path) that added it, empty for frames made in code.
    const std::string& getSheet() const { return sheet_; }
    void setSheet(std::string sheet) { sheet_ = std::move(sheet); }
    // Null for a rectangular frame.
    const FramePolygon* getPolygon() const { return polygon_ ? &*polygon_ : nullptr; }
    void setPolygon(FramePolygon polygon) { polygon_ = std::move(polygon); }

private:
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
    std::string sheet_;
    std::optional<FramePolygon> polygon_;
};

// The quad of a frame drawn on a sprite of the frame's original size: positions of the
// trimmed rect in local space, and UVs that undo a rotation in the texture.
Quad getFrameQuad(const SpriteFrame& frame);

// Only the part of the frame inside subRect (given in the untrimmed local space, origin
// bottom-left, y up). Positions are relative to subRect's bottom-left, so the sprite's
// content becomes subRect.size. False (and a zero-area quad) when nothing is visible.
bool getFrameSubQuad(const SpriteFrame& frame, const Rect& subRect, Quad& out);

} // namespace eng
