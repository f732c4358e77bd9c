// The one way a frame of the scene is drawn, shared by the window and the headless
// backend so that a headless screenshot shows exactly what the window would.
#pragma once

#include "engine/scene/view_fit.h"

namespace eng {

class Node;
class Renderer;

constexpr Color4B kFrameClearColor{0, 0, 0, 255}; // the bars and anything the scene leaves bare

// Whether fit leaves bars (show-all on a frame of another shape): frame pixels
// outside the design area.
bool hasBars(const ViewFit& fit);

// Maps the design canvas onto the renderer's output by fit, clears, and draws the
// scene tree; with bars, only inside the design area, so the bars stay the clear
// colour. Does not finish the frame (no present), so a caller may read it first.
void drawSceneFrame(Renderer& renderer, Node& scene, const ViewFit& fit);

} // namespace eng
