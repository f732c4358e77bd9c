// EquipTarget: what equipping power-ups and costumes needs from a fighter. The player
// implements it; tests use a recording fake.
#pragma once

#include <functional>
#include <string>

class EquipTarget {
public:
    virtual ~EquipTarget() = default;

    virtual void increaseHpValue(int hp) = 0;        // raises max and current hit points
    virtual void increaseHpPercent(float percent) = 0; // heals percent of max hit points
    virtual void increaseRage(float percent) = 0;   // adds percent of full rage
    virtual void addAtk(int v) = 0;
    virtual void addDef(int v) = 0;
    virtual void addSpeed(int v) = 0;                // points/s
    virtual void addItemChance(int percent) = 0;     // extra chance that a kill drops an item
    virtual void addChargeChance(int percent) = 0;   // extra chance of a charge press
    virtual void setSkin(const std::string& skin) = 0;
    // Runs fn every interval seconds under key on the fighter (replacing an earlier
    // schedule under the same key); it stops when the fighter goes.
    virtual void scheduleRepeat(const std::string& key, float interval, std::function<void()> fn) = 0;
};
