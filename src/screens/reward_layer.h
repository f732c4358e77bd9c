// RewardLayer: the briefing pushed over the level map when a level is chosen: the
// level's enemies (or its boss), the experience and gold it pays (first win or replay),
// the power-ups it unlocks that are still locked with the offer to unlock them by
// video. "fight" goes through the fight's loading screen to a new fight; "map" (and the
// back key) closes the briefing. Layout "Reward". Main thread only.
#pragma once

#include <vector>

#include "app/base_layer.h"

class RewardLayer : public BaseLayer {
public:
    static constexpr float kPictureGap = 20.f; // points between two enemy pictures

    static eng::RefPtr<RewardLayer> create();

    std::string getSceneName() const override { return "Reward"; }
    bool isPopup() const override { return true; }
    void onBackPressed() override;

    // The enemy picture numbers ("monsterNN") of a level, from the first shown; zones
    // beyond the third reuse the third zone's rows. Empty when none are listed.
    static std::vector<int> getMonsterPictures(int zone, int level);
    // Whether winning (zone, level) now pays the first-win rewards: it is the furthest
    // level reached.
    static bool isFirstWin(int zone, int level);
    // Opens the fight through its loading screen, replacing every screen.
    static void startFight();

protected:
    RewardLayer() = default;
    bool init() override;
    template <class T, class... Args>
    friend eng::RefPtr<T> eng::create(Args&&... args);
};
