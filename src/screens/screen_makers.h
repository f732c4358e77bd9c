// ScreenMakers: registers, at launch, the makers of the screens that other screens
// reach through ScreenRegistry (the shop, the settings and the rating prompt).
#pragma once

namespace ScreenMakers {

void registerAll();

} // namespace ScreenMakers
