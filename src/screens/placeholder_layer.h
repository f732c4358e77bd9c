// PlaceholderLayer: the first screen until the main menu's own code exists: the "Main"
// layout, with its full-screen "start" button answering a tap.
#pragma once

#include "app/base_layer.h"

class PlaceholderLayer : public BaseLayer {
public:
    static constexpr int kNoticeFontSize = 26;                 // points
    static constexpr float kNoticeMargin = 24.f;               // points from the screen's edges
    static constexpr eng::Color4B kNoticeColor{255, 196, 120, 255};
    static constexpr const char* kNoticeName = "store-notice"; // the label of what befell the save
    static constexpr int kNoticeZ = 10;                        // above the layout's widgets

    static eng::RefPtr<PlaceholderLayer> create();
    bool init() override;

    std::string getSceneName() const override { return "Main"; }
    bool isPopup() const override { return false; }

protected:
    PlaceholderLayer() = default;
    void showNotice(const std::string& notice);
    template <class T, class... Args>
    friend eng::RefPtr<T> eng::create(Args&&... args);
};
