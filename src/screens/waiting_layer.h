// WaitingLayer: the popup shown while a rewarded video is being prepared and under it
// while it plays: "waiting.png" turning once a second in the middle of the screen. It
// has no buttons and no way back; AppUtils pops it when the video closes.
// Layout "Waiting". Main thread only.
#pragma once

#include "app/base_layer.h"

class WaitingLayer : public BaseLayer {
public:
    static constexpr const char* kSpinnerFile = "waiting.png";
    static constexpr const char* kSpinnerName = "waiting";
    static constexpr float kTurnTime = 1.f; // s per turn

    static eng::RefPtr<WaitingLayer> create();

    std::string getSceneName() const override { return "Waiting"; }
    bool isPopup() const override { return true; }

protected:
    WaitingLayer() = default;
    bool init() override;
    template <class T, class... Args>
    friend eng::RefPtr<T> eng::create(Args&&... args);
};
