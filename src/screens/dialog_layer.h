// DialogLayer: a popup with a message and either "yes" / "no" or a single "ok". The
// dialog pops itself before it runs the chosen action, so an action may push or
// replace screens freely. Layout "Dialog": buttons "yes", "no", "ok", text "msg".
#pragma once

#include <functional>
#include <string>

#include "app/base_layer.h"

class DialogLayer : public BaseLayer {
public:
    using Action = std::function<void()>;
    static constexpr float kMessageWidth = 700.f;  // points: the box the message is set in
    static constexpr float kMessageHeight = 300.f;

    // With a yes action: "yes" and "no" (no may be empty); without: "ok" alone.
    // topAligned sets the message at the top of its box, else in its middle.
    static eng::RefPtr<DialogLayer> create(const std::string& message, Action yes, Action no, bool topAligned);

    std::string getSceneName() const override { return "Dialog"; }
    bool isPopup() const override { return true; }
    // "no" when it shows, else "ok".
    void onBackPressed() override;

protected:
    DialogLayer() = default;
    using BaseLayer::init; // not hidden by the overload below
    bool init(const std::string& message, Action yes, Action no, bool topAligned);
    template <class T, class... Args>
    friend eng::RefPtr<T> eng::create(Args&&... args);

private:
    void close(const Action& then);
};
