// SaveLayer: the revive offer pushed over a lost fight: continue for gold (the zone's
// price) or, while a video is ready, for free by watching it. It counts down from 9 and
// closes itself one second after 0; "next" declines. It revives through the fight
// screen beneath it (FightScreen, found by the name "Game"). Its creation fails when
// there is nothing to offer. Layout "Save". Main thread only.
#pragma once

#include "app/base_layer.h"

class SaveLayer : public BaseLayer {
public:
    static constexpr int kCountdownStart = 9;        // seconds shown first
    static constexpr float kCentredX = 530.f;        // x of the one revive button left
    static constexpr const char* kCountdownKey = "updateSaveTime";

    // Null when the saved gold is below the price and no video is ready.
    static eng::RefPtr<SaveLayer> create();

    std::string getSceneName() const override { return "Save"; }
    bool isPopup() const override { return true; }

    // Gold a revive costs in a zone: 300, 1000, 1500 in zones 0 to 2, then 500 more for
    // each further zone.
    static int getRevivePrice(int zone);
    // Seconds left on the countdown (-1 once it ran out).
    int getCountdown() const { return countdown_; }

protected:
    SaveLayer() = default;
    bool init() override;
    template <class T, class... Args>
    friend eng::RefPtr<T> eng::create(Args&&... args);

private:
    void tick();
    void showCountdown();
    void revive(int price);

    int countdown_ = kCountdownStart;
    bool videoShowing_ = false; // the countdown waits while the video plays
};
