#include "engine/platform/frame_drawing.h"

#include "engine/render/renderer.h"
#include "engine/scene/node.h"

namespace eng {

bool hasBars(const ViewFit& fit) {
    return fit.viewportSize.width < fit.frameSize.width || fit.viewportSize.height < fit.frameSize.height;
}

void drawSceneFrame(Renderer& renderer, Node& scene, const ViewFit& fit) {
    renderer.setViewport(fit.scale, fit.viewportOffset.x, fit.viewportOffset.y,
                         static_cast<int>(fit.frameSize.width), static_cast<int>(fit.frameSize.height));
    renderer.beginFrame(kFrameClearColor);
    // The bars show nothing: a fight's world is wider than the design area, and its
    // scenery, fighters and effects would otherwise spill into them as the camera
    // moves. Clipping here keeps every screen inside, whatever its nodes reach.
    const bool clip = hasBars(fit);
    if (clip) renderer.pushClip(Rect(fit.visibleOrigin, fit.visibleSize));
    scene.visit(renderer, Affine::identity(), 1.f);
    if (clip) renderer.popClip();
}

} // namespace eng
