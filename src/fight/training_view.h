// TrainingView: the fight seen as the hit tests see it, toggled by F3. Drawn over the
// fight world (in the game layer, above the foreground): every fighter's body box
// (green) and attack box while it shows (red), each enemy's range rectangles (contact
// yellow, near orange, medium cyan, far blue; the mirrored reach behind it fainter)
// and every item's body box (white). It reads the fight each time it is drawn and
// changes nothing. Main thread only.
#pragma once

#include "engine/scene/node.h"

class GameLayer;

class TrainingView : public eng::Node {
public:
    static constexpr int kZOrder = 10;        // above the zone's foreground
    static constexpr float kLineWidth = 2.f;  // points

    // The view of fight, which must outlive it (the view is the fight's child's child).
    static eng::RefPtr<TrainingView> create(const GameLayer* fight);

    void draw(eng::Renderer& renderer, const eng::Affine& worldTransform, float worldOpacity) override;

protected:
    TrainingView() = default;
    template <class T, class... Args>
    friend eng::RefPtr<T> eng::create(Args&&... args);

private:
    const GameLayer* fight_ = nullptr;
};
