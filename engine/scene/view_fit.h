// How the design canvas maps onto the window/screen (the frame, in pixels).
//
// The game chooses the canvas and the rule: frame aspect ratio W/H above the rule's
// showAllAboveRatio gives show-all, the whole design area visible and scaled to fit,
// with bars at the sides. Otherwise (the ratio itself included): fixed width, the
// design width fills the frame width and the visible height follows the frame.
#pragma once

#include "engine/scene/geometry.h"

namespace eng {

struct FitRule {
    double showAllAboveRatio = 0.0; // frame W/H above which bars appear; 0: always show-all
};

struct ViewFit {
    Size frameSize;      // pixels
    Size designSize;     // design points
    float scale = 1.f;   // pixels per design point
    Size visibleSize;    // design points visible on screen
    Vec2 visibleOrigin;  // design point at the bottom-left of the visible area
    Vec2 viewportOffset; // pixels from the frame's left/bottom edge to the canvas (the bars)
    Size viewportSize;   // pixels covered by the visible canvas

    // Frame pixel (origin top-left, Y down) to design point (Y up); points on the
    // bars come out outside the design area.
    Vec2 convertFrameToDesign(Vec2 framePixel) const;
    // The reverse, for the renderer.
    Vec2 convertDesignToFrame(Vec2 designPoint) const;
};

// A design of zero or negative size is the frame itself (one point per pixel); a frame
// of zero or negative size yields the design size at scale 1.
ViewFit computeViewFit(Size framePixels, Size designSize, FitRule rule);

} // namespace eng
