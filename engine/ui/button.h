// Button: a widget with normal, pressed and disabled pictures and an optional caption.
//
// Looks: normal; pressed (pressed picture, else normal) drawn 1 + zoomScale times
// larger around the centre while the finger is down and inside; not bright (disabled
// picture, else the normal picture tinted grey). setEnabled(false) also greys.
// Size: by default the content size is the normal picture's size. After
// ignoreContentAdaptWithSize(false) it is the size given to setContentSize and every
// picture is stretched to fill it (the touch area is that box).
// Touch-enabled by default; see Widget for taps, handlers and lifetimes.
#pragma once

#include <string>

#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"

namespace eng {

class Button : public Widget {
public:
    static constexpr float kDefaultZoomScale = 0.1f;   // pressed growth, fraction of size
    static constexpr Color3B kGreyTint{128, 128, 128}; // normal picture drawn as disabled

    // An empty name means no picture for that state.
    static RefPtr<Button> create(const std::string& normal = {}, const std::string& pressed = {},
                                 const std::string& disabled = {}, TextureResType type = TextureResType::Local);
    bool init() override { return init({}, {}, {}, TextureResType::Local); }
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled,
              TextureResType type);

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::Local);
    void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::Local);
    void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::Local);
    void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::Local);

    // 0 = no zoom; negative is taken as 0.
    void setZoomScale(float zoom);
    float getZoomScale() const { return zoomScale_; }
    // The factor the look is drawn at now: 1, or 1 + zoomScale while pressed.
    float getCurrentZoom() const;

    // Caption: a label centred on the button (made on first use).
    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontName(const std::string& fontName);
    void setTitleFontSize(float points);
    void setTitleColor(Color3B color);
    // Opaque outline of width points around the caption; width 0 removes it.
    void setTitleOutline(Color3B color, int width);
    Label* getTitleLabel() const { return title_.get(); }

    void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return adapt_; }
    void setContentSize(Size size) override;

    void draw(Renderer& renderer, const Affine& worldTransform, float worldOpacity) override;

protected:
    Button() = default;
    template <class T, class... Args>
    friend RefPtr<T> eng::create(Args&&... args);

private:
    Label& title();
    void adaptSize();

    RefPtr<Sprite> normal_, pressed_, disabled_;
    RefPtr<Label> title_;
    float zoomScale_ = kDefaultZoomScale;
    bool adapt_ = true;
    Size customSize_;
    bool hasCustomSize_ = false;
};

} // namespace eng
