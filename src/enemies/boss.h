// Boss: an Enemy that records its HP fraction at every blow, so that the fight loop
// can release a new wave (checkNewWave) and the boss states can fall (checkFall) each
// time the HP crosses one of the phase thresholds. Its HP shows in the fight's boss
// bar, never over its head. Main thread only.
#pragma once

#include <array>

#include "enemies/enemy.h"

class Boss : public Enemy {
public:
    // HP fractions whose crossing starts a new phase.
    static constexpr std::array<float, 3> kPhaseThresholds{0.75f, 0.5f, 0.2f};

    // A real blow (hitIndex >= 1) first records the HP fraction as the last one; the
    // (0, 0) call that forgets a finished attack is no blow and keeps it.
    void attacked(int hitIndex, int damage) override;
    bool needHpBar() const override { return false; }

    virtual bool isMiniBoss() const { return false; }
    // True while the boss is still making its entrance.
    virtual bool isAppearing() const { return false; }

    // x where an entrance puts a boss: it comes in from outside the world on the right.
    static constexpr float kEntranceX = 1800.0f;
    // An entrance's start: plays sound at sfxPriority, puts the boss at kEntranceX
    // facing left.
    void startEntrance(const char* sound, int sfxPriority);

    // The latest blow took the HP fraction from above a threshold to at or below it.
    // Stays true until the next blow.
    bool checkNewWave() const { return checkFall(lastHpFraction_); }
    // The same test against a given earlier fraction.
    bool checkFall(float previousFraction) const;
    // The HP fraction just before the latest blow; 0 before the first.
    float getLastHpFraction() const { return lastHpFraction_; }

protected:
    Boss() = default;

private:
    float lastHpFraction_ = 0.0f;
};
