#include "engine/platform/frame_drawing.h"

#include "engine/render/renderer.h"
#include "engine/scene/node.h"

namespace eng {

void drawSceneFrame(Renderer& renderer, Node& scene, const ViewFit& fit) {
    renderer.setViewport(fit.scale, fit.viewportOffset.x, fit.viewportOffset.y,
                         static_cast<int>(fit.frameSize.width), static_cast<int>(fit.frameSize.height));
    renderer.beginFrame(kFrameClearColor);
    scene.visit(renderer, Affine::identity(), 1.f);
}

} // namespace eng
