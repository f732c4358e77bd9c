// How the design canvas maps onto the window/screen (the frame, in pixels).
//
// Frame aspect ratio W/H above kShowAllMinRatio: show-all, the whole design
// area is visible and scaled to fit, with bars at the sides. Otherwise (the
// ratio itself included): fixed width, the design width fills the frame width
// and the visible height follows the frame.
#pragma once

#include "engine/scene/geometry.h"

namespace eng {

constexpr Size kDesignSize{1280.f, 720.f};  // design points
constexpr double kShowAllMinRatio = 1.8;     // frame W/H above which bars appear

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

// A frame of zero or negative size yields the design size at scale 1.
ViewFit computeViewFit(Size framePixels, Size designSize = kDesignSize);

} // namespace eng
