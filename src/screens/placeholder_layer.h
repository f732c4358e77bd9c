// PlaceholderLayer: the first screen until the main menu exists: a dark backdrop, the
// "Main" layout's title, subtitle and "start" button.
#pragma once

#include "app/base_layer.h"

class PlaceholderLayer : public BaseLayer {
public:
    static constexpr eng::Color4B kBackdrop{24, 18, 30, 255};
    static constexpr eng::Size kStartButtonSize{360.f, 96.f}; // points; the button has no picture
    static constexpr int kNoticeFontSize = 26;                 // points
    static constexpr float kNoticeMargin = 24.f;               // points from the screen's edges
    static constexpr eng::Color4B kNoticeColor{255, 196, 120, 255};

    static eng::RefPtr<PlaceholderLayer> create();
    bool init() override;

    std::string getSceneName() const override { return "Main"; }
    bool isPopup() const override { return false; }

protected:
    PlaceholderLayer() = default;
    void showStoreNotice();
    template <class T, class... Args>
    friend eng::RefPtr<T> eng::create(Args&&... args);
};
