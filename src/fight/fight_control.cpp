#include "fight/fight_control.h"

#include <array>

namespace {

constexpr std::array<std::string_view, kFightControlCount> kNames = {
    "left", "right", "jump", "attack", "special", "skill1", "skill2", "skill3", "skill4", "rage", "win", "lose", "revive", "kit",
    "video-loaded", "video-result",
};

} // namespace

std::string_view getFightControlName(FightControl control) {
    const int i = static_cast<int>(control);
    return i >= 0 && i < kFightControlCount ? kNames[static_cast<std::size_t>(i)] : std::string_view("?");
}

std::optional<FightControl> findFightControl(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<FightControl>(i);
    return std::nullopt;
}
