#include "data/power_up_effect.h"

#include <cstdio>

namespace {

struct EffectInfo {
    const char* name;
    const char* line; // printf format; "%d" is the value where it appears
};
// Indexed by PowerUpEffect.
constexpr EffectInfo kEffects[kPowerUpEffectCount] = {
    {"HP", "Health +%d\n"},
    {"ATK", "Attack +%d\n"},
    {"DEF", "Defense +%d\n"},
    {"SPEED", "Speed +%d\n"},
    {"AutoHP", "Regenerate yourself\nautomatically\n"},
    {"AutoRage", "Fill Ragebar more quickly\n"},
    {"MoreCollectible", "Increase chance collecting\ncoins & items\n"},
    {"MoreCritial", "Increase critial chance\n"},
};

bool isValid(PowerUpEffect e) {
    return static_cast<int>(e) >= 0 && static_cast<int>(e) < kPowerUpEffectCount;
}

} // namespace

const char* getPowerUpEffectName(PowerUpEffect e) {
    return isValid(e) ? kEffects[static_cast<int>(e)].name : "";
}

std::optional<PowerUpEffect> findPowerUpEffect(const std::string& name) {
    for (int i = 0; i < kPowerUpEffectCount; ++i)
        if (name == kEffects[i].name) return static_cast<PowerUpEffect>(i);
    return std::nullopt;
}

std::string getPowerUpEffectLine(PowerUpEffect e, int value) {
    if (!isValid(e)) return "";
    const char* format = kEffects[static_cast<int>(e)].line;
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}
