// Slider: a horizontal control for a percentage, 0 to 100: a track, the part of it up
// to the value filled, and a knob at the value. A finger that comes down on it sets
// the value under it and drags it while it moves, also beyond the ends (clamped).
//
// Size: the track's width plus the knob's width (half a knob of room at each end, so a
// knob at 0 or 100 can be caught), and the taller of the track and the knob; the
// track runs across the middle. Pictures as Button names them (file or sheet frame).
// Touch-enabled by default; see Widget for taps, handlers and lifetimes.
#pragma once

#include <functional>
#include <string>

#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"

namespace eng {

class Slider : public Widget {
public:
    static constexpr int kMaxPercent = 100;

    // sender, the value 0..100 and whether the finger has come off (or the touch was
    // given up): every change while dragging comes with false, the end once with true.
    using ChangeCallback = std::function<void(Slider* sender, int percent, bool finished)>;

    static RefPtr<Slider> create(const std::string& track, const std::string& fill, const std::string& knob,
                                 TextureResType type = TextureResType::Local);
    bool init() override { return init({}, {}, {}, TextureResType::Local); }
    bool init(const std::string& track, const std::string& fill, const std::string& knob, TextureResType type);

    // Clamped to 0..100; the change callback is not called.
    void setPercent(int percent);
    int getPercent() const { return percent_; }
    // Replaces an earlier one; empty removes it.
    void addChangeListener(ChangeCallback callback) { onChange_ = std::move(callback); }
    bool isDragging() const { return dragging_; }

    // A key's step: the value moves by delta (clamped) and the change callback hears it
    // as a finished change, as a tap would; nothing while disabled or hidden.
    void nudge(int delta);

    // The value a touch at this world point sets (clamped).
    int percentAt(Vec2 worldPoint) const;

    void onExit() override;

protected:
    Slider() = default;
    template <class T, class... Args>
    friend RefPtr<T> eng::create(Args&&... args);

    void onTouchStep(TouchEventType type, const Touch& touch) override;

private:
    static RefPtr<Sprite> makePicture(const std::string& name, TextureResType type);
    void layout();
    void report(bool finished);

    RefPtr<Sprite> track_, fill_, knob_;
    int percent_ = kMaxPercent;
    bool dragging_ = false;
    ChangeCallback onChange_;
};

} // namespace eng
