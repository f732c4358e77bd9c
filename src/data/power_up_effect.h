// PowerUpEffect: what a power-up or costume adds to the fighter. The numbers are fixed;
// the names are the keys of "powerups.plist".
#pragma once

#include <optional>
#include <string>

enum class PowerUpEffect : int {
    HP = 0,              // hit points += value
    ATK = 1,             // attack += value
    DEF = 2,             // defence += value
    SPEED = 3,           // walking speed += value, points/s
    AutoHP = 4,          // every 10 s: heal value percent
    AutoRage = 5,        // every 1 s: rage += value
    MoreCollectible = 6, // extra percent chance that a kill drops an item
    MoreCritial = 7,     // extra percent chance that a press becomes a charge press
};
constexpr int kPowerUpEffectCount = 8;

constexpr float kAutoHpInterval = 10.f;  // s between AutoHP heals
constexpr float kAutoRageInterval = 1.f; // s between AutoRage fills
constexpr const char* kAutoHpKey = "autoHP";     // schedule key on the fighter
constexpr const char* kAutoRageKey = "autoRage"; // schedule key on the fighter

// The data name of an effect ("HP", ..., "MoreCritial").
const char* getPowerUpEffectName(PowerUpEffect e);
// The effect of a data name; none for a name outside the table (names are case-sensitive).
std::optional<PowerUpEffect> findPowerUpEffect(const std::string& name);
// The shop's description line of an effect with its value, ending in a line break.
std::string getPowerUpEffectLine(PowerUpEffect e, int value);
