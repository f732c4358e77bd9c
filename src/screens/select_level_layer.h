// SelectLevelLayer: the level map of the current zone. Levels up to the furthest one
// reached are open (all of a zone already passed, none of a zone beyond the progress);
// the furthest carries the level marker, boss levels show their boss. A tap on an open
// level makes it current and pushes its briefing. Also the shop button, the flying ship
// while a video is ready and, in zone 0, the guiding arrow on the first game. Layout:
// the current zone's name; back leads to a new zone map. Main thread only.
#pragma once

#include <string>

#include "app/base_layer.h"

class SelectLevelLayer : public BaseLayer {
public:
    static constexpr float kBossBelow = 40.f;         // points under a boss button's bottom edge
    static constexpr float kMarkerHeightBoss = 70.f;  // marker height inside a boss button
    static constexpr float kMarkerHeight = 10.f;      // ... inside any other level button
    static constexpr const char* kMarkerName = "levelMarker";
    static constexpr const char* kBossFigureName = "bossFigure";

    static eng::RefPtr<SelectLevelLayer> create();

    // The zone this map was made for (the current zone then).
    std::string getSceneName() const override { return zoneName_; }
    bool isPopup() const override { return false; }
    eng::RefPtr<BaseLayer> getBackLayer() override;
    void onEnter() override;

    // The button of level i: "levelNN-normal", else "-big", else "-boss"; null if none.
    eng::Node* getLevelButton(int index) const;
    // The highest open level index: -1 when none is open.
    int getHighestOpenLevel() const { return highestOpen_; }
    // What a tap on level i does: makes it current and pushes its briefing.
    static void openLevel(int index);

protected:
    SelectLevelLayer() = default;
    bool init() override;
    template <class T, class... Args>
    friend eng::RefPtr<T> eng::create(Args&&... args);

private:
    std::string zoneName_;
    int highestOpen_ = -1;
};
