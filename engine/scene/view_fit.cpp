#include "engine/scene/view_fit.h"

#include <algorithm>

namespace eng {

ViewFit computeViewFit(Size frame, Size design, FitRule rule) {
    const bool frameValid = frame.width > 0.f && frame.height > 0.f;
    if (design.width <= 0.f || design.height <= 0.f) design = frameValid ? frame : Size{1.f, 1.f};
    if (!frameValid) frame = design;
    ViewFit fit;
    fit.frameSize = frame;
    fit.designSize = design;
    // Double division: a frame exactly at the rule's ratio must compare equal to it.
    const double ratio = static_cast<double>(frame.width) / static_cast<double>(frame.height);
    if (ratio > rule.showAllAboveRatio) {
        fit.scale = std::min(frame.width / design.width, frame.height / design.height);
        fit.visibleSize = design;
        fit.viewportSize = {design.width * fit.scale, design.height * fit.scale};
        fit.viewportOffset = {(frame.width - fit.viewportSize.width) * 0.5f,
                              (frame.height - fit.viewportSize.height) * 0.5f};
    } else {
        fit.scale = frame.width / design.width;
        fit.visibleSize = {design.width, frame.height / fit.scale};
        fit.viewportSize = frame;
    }
    return fit;
}

Vec2 ViewFit::convertFrameToDesign(Vec2 px) const {
    const float upPx = frameSize.height - px.y;
    return {(px.x - viewportOffset.x) / scale + visibleOrigin.x, (upPx - viewportOffset.y) / scale + visibleOrigin.y};
}

Vec2 ViewFit::convertDesignToFrame(Vec2 p) const {
    const float upPx = (p.y - visibleOrigin.y) * scale + viewportOffset.y;
    return {(p.x - visibleOrigin.x) * scale + viewportOffset.x, frameSize.height - upPx};
}

} // namespace eng
