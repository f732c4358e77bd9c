// RateDialogLayer: the rating prompt: "no", "later" and "rate". It is made only when
// it is due for the place that asked (RatePrompt; AppUtils::rate records the place),
// and making it counts as that place's request. "no" and "later" set the place's
// counter and close; "rate" half a second later closes, marks the place as rated and
// opens the store page. The back key is "later".
// Layout "RateDialog": buttons "dislike", "later", "rate", text "msg". Main thread only.
#pragma once

#include "app/base_layer.h"

class RateDialogLayer : public BaseLayer {
public:
    static constexpr float kMessageWidth = 700.f;  // points: the box the message is set in
    static constexpr float kMessageHeight = 300.f;
    static constexpr float kRateDelay = 0.5f;      // s from the tap on "rate" to the store
    static constexpr const char* kRateKey = "rate"; // its schedule, on the button

    // Null when the prompt is not due (the request is counted all the same).
    static eng::RefPtr<RateDialogLayer> create();

    std::string getSceneName() const override { return "RateDialog"; }
    bool isPopup() const override { return true; }
    // "later".
    void onBackPressed() override;

protected:
    RateDialogLayer() = default;
    bool init() override;
    template <class T, class... Args>
    friend eng::RefPtr<T> eng::create(Args&&... args);

private:
    // Sets the counter, then takes the prompt away.
    void close(int count);
};
