// The design canvas the engine's tests fit frames to: a landscape canvas of 1280 x 720
// points that shows all of itself (with side bars) on frames wider than 1.8 : 1.
#pragma once

#include "engine/scene/view_fit.h"

namespace testcanvas {

inline constexpr eng::Size kDesign{1280.f, 720.f};
inline constexpr eng::FitRule kFit{1.8};

inline eng::ViewFit fit(eng::Size framePixels) { return eng::computeViewFit(framePixels, kDesign, kFit); }

} // namespace testcanvas
