// FightScreen: what the popups over a fight call on the fight screen beneath them. The
// fight screen implements it; the revive offer finds it on the screen stack by the name
// "Game" and reaches it through this interface, so the offer builds without the fight.
#pragma once

class FightScreen {
public:
    static constexpr const char* kSceneName = "Game"; // the fight screen's layout and stack name

    // Revives the fallen fighter at full health and takes `price` gold (>= 0) from the
    // saved progress; the fight goes on and its pending defeat banner is cancelled.
    virtual void savePlayer(int price) = 0;

protected:
    ~FightScreen() = default;
};
