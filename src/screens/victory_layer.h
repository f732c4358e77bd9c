// VictoryLayer: pushed over a won fight. On creation it pays the level's experience and
// gold (first-win values for the furthest level reached, which also moves the frontier
// on; replay values otherwise) plus the fight's own gold (FightResults::_currentGold),
// levels the fighter up, and shows the power-ups the level unlocked. Everything is
// saved before the screen shows. Leads on: "map" (through the menu area's loading
// screen), "next" (the next level at once, or the next zone's map; disabled after the
// last level of the last zone), "rate", "upgrade" (the shop over it). Layout "Victory".
// Main thread only.
#pragma once

#include "app/base_layer.h"

class VictoryLayer : public BaseLayer {
public:
    static constexpr float kUnlockX = 150.f;  // first unlocked picture, right of "unlockText"
    static constexpr float kUnlockGap = 20.f; // points between unlocked pictures
    static constexpr float kRateDelay = 0.5f; // s

    static eng::RefPtr<VictoryLayer> create();

    std::string getSceneName() const override { return "Victory"; }
    bool isPopup() const override { return true; }

    int getEarnedExp() const { return earnedExp_; }
    int getEarnedGold() const { return earnedGold_; } // the level's, without the fight's

protected:
    VictoryLayer() = default;
    bool init() override;
    template <class T, class... Args>
    friend eng::RefPtr<T> eng::create(Args&&... args);

private:
    void showUnlocks(const std::vector<int>& ids);
    void wireButtons(int zone, int level, int lastZone, int lastLevel);

    int earnedExp_ = 0;
    int earnedGold_ = 0;
};
