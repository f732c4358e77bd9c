// DefeatedLayer: pushed over a lost fight. On creation it pays the fight's experience
// and gold (FightResults::_currentExp, _currentGold) with the level-up, saved before the
// screen shows, and shows the level's still-locked unlocks with the video offer. Leads
// on: "retry" (the same level at once), "map" (the level map at once), "upgrade" (the
// shop over it; back from it the unlocks are checked again). Layout "Defeated".
// Main thread only.
#pragma once

#include "app/base_layer.h"

class DefeatedLayer : public BaseLayer {
public:
    static eng::RefPtr<DefeatedLayer> create();

    std::string getSceneName() const override { return "Defeated"; }
    bool isPopup() const override { return true; }
    // Again on top (back from the shop): hides the unlock row once the level has
    // nothing locked left.
    void onEnter() override;

protected:
    DefeatedLayer() = default;
    bool init() override;
    template <class T, class... Args>
    friend eng::RefPtr<T> eng::create(Args&&... args);
};
