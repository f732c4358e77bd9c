// SelectZoneLayer: the world map. The fighter, in its worn costume, stands on the
// furthest zone reached; zones already passed carry a marker. The first three zones
// open their level map whatever the progress; the others do nothing yet. Also the shop
// button, the flying ship while a video is ready, and the guiding arrow on the first
// game. Layout "SelectZone"; back leads to a new main menu. Main thread only.
#pragma once

#include <array>

#include "app/base_layer.h"

class SelectZoneLayer : public BaseLayer {
public:
    // Button names by zone index; "<name>-locked" (from 1) and "<name>-comingsoon"
    // (from 3) belong with them.
    static constexpr std::array<const char*, 6> kZoneNames = {"zone-beach01", "zone-forest", "zone-beach02",
                                                              "zone-desert", "zone-darkness", "zone-lava"};
    static constexpr int kPlayableZones = 3;      // zones 0..2 open a level map
    static constexpr float kFighterScale = 0.8f;
    static constexpr float kCloudDrift = 60.f;    // s to drift one window width left
    static constexpr eng::Vec2 kShopButtonAt{1065.f, 200.f};
    static constexpr const char* kFighterName = "fighter";
    static constexpr const char* kZoneMarkerName = "zoneMarker";
    static constexpr const char* kArrowName = "arrow";
    static constexpr const char* kShopButtonName = "shopButton";
    static constexpr const char* kShipName = "flyingShip";

    static eng::RefPtr<SelectZoneLayer> create();

    std::string getSceneName() const override { return "SelectZone"; }
    bool isPopup() const override { return false; }
    eng::RefPtr<BaseLayer> getBackLayer() override;
    void onEnter() override;

    // What a tap on zone i does: a level map for i < kPlayableZones, else nothing.
    static void openZone(int index);

protected:
    SelectZoneLayer() = default;
    bool init() override;
    template <class T, class... Args>
    friend eng::RefPtr<T> eng::create(Args&&... args);
};
