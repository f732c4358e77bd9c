// UIElement: one widget of a screen layout, as read from "scenes.plist". The
// subclasses (UIEImage, UIEButton, UIEText) add their own keys and make the widget.
// Positions are design units with the origin at the bottom-left of the 1280 x 720
// canvas (the file measures y from the top; loading flips it).
#pragma once

#include <string>

#include "engine/core/value.h"
#include "engine/scene/geometry.h"
#include "engine/scene/ref.h"

namespace eng {
class Node;
}

class UIElement {
public:
    enum Type { kImage = 0, kImageAlias = 1, kButton = 2, kText = 3 };
    static constexpr float kLayoutHeight = 720.f;       // design units the layouts are drawn for
    static constexpr eng::Vec2 kAnchorTopLeft{0.f, 1.f};
    static constexpr eng::Vec2 kAnchorMiddle{0.5f, 0.5f};

    virtual ~UIElement() = default;

    // Makes a new widget for this element; null when the engine cannot make it.
    virtual eng::RefPtr<eng::Node> getNode() const = 0;
    // Reads the common keys ("type", "name", "pos", the four flags, "zorder", "scale",
    // "anchor"); subclasses read theirs after calling this. False with error holding
    // "missing key 'pos'"-style text (no file or scene: the caller adds those).
    virtual bool load(const eng::ValueMap& dict, std::string* error);

    // A picture base name becomes the first existing file of name + ".png", name + ".jpg"
    // (through the search paths, the name kept as given); empty when neither exists.
    static void getFilePath(std::string& path);

    // Where the element goes on a screen whose visible height is visibleHeight: the y
    // position and the vertical scale after the height flags. contentHeight is the
    // widget's unscaled height. scaleSize stretches; then the first of addPos (keep the
    // distance to the top), halfAddPos (to the centre), scalePos (scale y) applies.
    struct HeightFit {
        float y = 0.f;
        float scaleY = 1.f;
    };
    HeightFit fitToHeight(float visibleHeight, float contentHeight) const;

    int getType() const { return type_; }
    const std::string& getName() const { return name_; }
    eng::Vec2 getPosition() const { return position_; }
    eng::Vec2 getAnchorPoint() const { return anchor_; }
    int getZOrder() const { return zOrder_; }
    float getScale() const { return scale_; }
    bool isAddPos() const { return addPos_; }
    bool isHalfAddPos() const { return halfAddPos_; }
    bool isScaleSize() const { return scaleSize_; }
    bool isScalePos() const { return scalePos_; }

protected:
    int type_ = kImage;
    std::string name_;
    eng::Vec2 position_;
    eng::Vec2 anchor_ = kAnchorTopLeft;
    bool addPos_ = false;
    bool halfAddPos_ = false;
    bool scaleSize_ = false;
    bool scalePos_ = false;
    int zOrder_ = 0;
    float scale_ = 1.f;
};

// "missing key 'k'" when dict lacks key.
bool requireKey(const eng::ValueMap& dict, const char* key, std::string* error);
// A picture for name: the sprite frame of that exact name if the cache has one, else
// the resolved ".png"/".jpg" file; a node without a picture when neither exists.
eng::RefPtr<eng::Node> makePictureNode(const std::string& name);
// The colour under key written as hex text ("RRGGBB" or "RRGGBBAA"). Absent or empty:
// true with present false and out unchanged. Malformed: false with error naming the key.
bool readHexColor(const eng::ValueMap& dict, const char* key, eng::Color4B& out, bool& present, std::string* error);
