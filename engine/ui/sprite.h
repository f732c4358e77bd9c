// Sprite: draws one sprite frame (a sheet entry or a whole picture file).
//
// Content size is the frame's untrimmed size in points (1 texture pixel = 1 point);
// the trimmed, possibly rotated picture is drawn where the packer cut it from. A
// picture that cannot be found shows the missing-picture checker and warns once; it
// never fails. Colour (setColor) tints, opacity (node opacity x ancestors) fades.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/scene/input.h"
#include "engine/scene/node.h"

namespace eng {

class SpriteFrame;
class Texture;

class Sprite : public Node {
public:
    // No picture (content size 0) until setSpriteFrame or setTexture.
    static RefPtr<Sprite> create();
    // From the picture file (found through FileUtils; loaded through TextureCache).
    static RefPtr<Sprite> create(const std::string& fileName);
    // From a named frame of SpriteFrameCache.
    static RefPtr<Sprite> createWithSpriteFrameName(const std::string& frameName);
    static RefPtr<Sprite> createWithSpriteFrame(std::shared_ptr<SpriteFrame> frame);

    bool init() override { return true; }
    bool init(std::shared_ptr<SpriteFrame> frame);

    // Replaces the picture; resets the texture rectangle and the content size.
    // A null frame leaves the sprite without picture.
    void setSpriteFrame(std::shared_ptr<SpriteFrame> frame);
    // By name through SpriteFrameCache; an unknown name gives the checker (warned).
    void setSpriteFrame(const std::string& frameName);
    // The whole texture as the picture; a file name that cannot be loaded gives the checker.
    void setTexture(const std::string& fileName);
    void setTexture(std::shared_ptr<Texture> texture);
    const std::shared_ptr<SpriteFrame>& getSpriteFrame() const { return frame_; }
    bool hasPicture() const { return frame_ != nullptr; }

    // Shows only the part rect of the untrimmed picture. rect is in points with its
    // origin at the picture's top-left corner and y down (like a sheet's frame rect),
    // so (0, 0, w, h - d) keeps the top and drops the bottom d rows. The content size
    // becomes rect.size; an empty rect draws nothing. Clamped to the picture. A part of
    // a polygon-packed frame is drawn as its rectangle, the whole frame as its triangles.
    void setTextureRect(const Rect& rect);
    // The current texture rectangle (the whole picture unless set).
    const Rect& getTextureRect() const { return textureRect_; }

    // Mirror the picture inside the content box (the transform is unchanged).
    void setFlippedX(bool flipped);
    bool isFlippedX() const { return flippedX_; }
    void setFlippedY(bool flipped);
    bool isFlippedY() const { return flippedY_; }

    void draw(Renderer& renderer, const Affine& worldTransform, float worldOpacity) override;

protected:
    Sprite() = default;
    template <class T, class... Args>
    friend RefPtr<T> eng::create(Args&&... args);

private:
    void updateQuad();

    std::shared_ptr<SpriteFrame> frame_;
    Rect textureRect_;
    bool flippedX_ = false;
    bool flippedY_ = false;
    bool visibleQuad_ = false;
    Quad quad_{};
    std::vector<Vertex> polygon_; // the frame's triangles as drawn, when it has them
};

} // namespace eng
