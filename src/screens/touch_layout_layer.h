// TouchLayoutLayer: the touch layout editor, opened from settings. The fight's HUD over
// a still picture of a zone's scenery (no fight runs); a finger or the mouse drags any
// touch control to a new place, the "size" slider resizes the control last touched and
// the "opacity" slider fades the whole set. "left-handed" mirrors every control,
// "reset" gives back the shipped layout, "save" keeps the layout for the next fights and
// closes, "back" (Escape, the pad's East) closes without keeping it. An edit the layout
// refuses (overlap, off the screen, too small or large) leaves it as it was and "message"
// says why.
//
// Layout "TouchLayout": "message", "size-text", "opacity-text" (texts); the tracks
// "size" and "opacity", which the screen turns into sliders of the same name;
// buttons "left-handed", "reset", "save", "back". Main thread only.
#pragma once

#include <memory>
#include <optional>

#include "app/base_layer.h"
#include "fight/touch_hud.h"
#include "fight/touch_layout.h"

namespace eng {
class Slider;
class TouchListener;
struct Touch;
} // namespace eng

class TouchLayoutLayer : public BaseLayer {
public:
    static constexpr const char* kSizeSlider = "size";
    static constexpr const char* kOpacitySlider = "opacity";
    static constexpr const char* kHudName = "hud"; // the layer holding the fight's HUD

    static eng::RefPtr<TouchLayoutLayer> create();

    std::string getSceneName() const override { return "TouchLayout"; }
    bool isPopup() const override { return true; }

    // --- what tests read ---
    const TouchLayout& getEditedLayout() const { return edited_; }
    const TouchHud& getTouchHud() const { return touchHud_; }
    std::optional<TouchControl> getSelected() const { return selected_; }
    // Whether the HUD is up (on the browser, once the fight's pictures have arrived).
    bool isHudShown() const { return hudShown_; }

    // The size slider's percent for a scale of control, and back (0 is a fingertip,
    // 100 the largest a control may be).
    static int sizePercentOf(TouchControl control, float scale);
    static float scaleOfSizePercent(TouchControl control, int percent);
    static int opacityPercentOf(float opacity);
    static float opacityOfPercent(int percent);

protected:
    TouchLayoutLayer() = default;
    bool init() override;
    template <class T, class... Args>
    friend eng::RefPtr<T> eng::create(Args&&... args);

private:
    void showHud();
    void addTouchListener();
    bool onTouchBegan(const eng::Touch& touch);
    void onTouchMoved(const eng::Touch& touch);
    void onSizeChanged(int percent);
    void onOpacityChanged(int percent);
    void select(TouchControl control);
    // Places the HUD from edited_ and updates the texts and sliders; why is shown when
    // not empty (a refusal), else what the selection allows.
    void refresh(const std::string& why = "");
    void mirror();
    void reset();
    void save();

    TouchLayout edited_;
    TouchHud touchHud_;
    eng::Slider* size_ = nullptr;
    eng::Slider* opacity_ = nullptr;
    std::optional<TouchControl> selected_;
    std::optional<TouchControl> dragging_;
    int dragTouch_ = -1;
    eng::Vec2 grab_;      // from the finger to the dragged control's centre
    bool hudShown_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true); // for the pack fetch's answer
};
