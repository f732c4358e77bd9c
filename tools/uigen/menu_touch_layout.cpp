// The touch layout editor ("TouchLayout"): a toolbar across the middle of the screen,
// in the band the fighters use, so the fight's HUD around it stays in view and every
// control can be dragged. The screen lays the HUD and the scenery under it.
#include "uigen/output.h"
#include "uigen/registry.h"
#include "uigen/style.h"

namespace uigen {
namespace {

using namespace style;

constexpr int kToolbarW = 820, kToolbarH = 256;
constexpr float kMiddleY = 292; // the toolbar's centre, from the top of a 720 screen
constexpr float kRowX = 396;    // where the slider rows' texts begin

bool writeToolbar(Output& out) {
    return out.writePicture("images/menu/panel-toolbar.png", panel(kToolbarW, kToolbarH, kIndigo, 22));
}

eng::ValueMap touchLayoutScene() {
    const float top = kMiddleY - kToolbarH / 2.f;
    eng::ValueVector e{image("panel", "panel-toolbar", centred(640, kMiddleY, kPanelZ)),
                       text("title", "Touch Layout", centred(640, top + 24, kLabelZ), 30, kTextGold + "FF", kTextInk + "FF"),
                       text("message", "Drag a control to move it", centred(640, top + 58, kLabelZ), 22,
                            kTextCream + "FF", kTextInk + "FF")};
    const float sizeY = top + 96, opacityY = top + 134;
    e.push_back(text("size-text", "Size", centred(kRowX, sizeY - 13, kLabelZ, false), 24, kTextCream + "FF", kTextInk + "FF"));
    e.push_back(image("size", "slider-track", centred(780, sizeY)));
    e.push_back(text("opacity-text", "Opacity 100%", centred(kRowX, opacityY - 13, kLabelZ, false), 24, kTextCream + "FF",
                     kTextInk + "FF"));
    e.push_back(image("opacity", "slider-track", centred(780, opacityY)));
    const float buttonsY = top + 198;
    e.push_back(button("left-handed", "btn-indigo", centred(420, buttonsY), caption("LEFT-HANDED", 22), "u1"));
    e.push_back(button("reset", "btn-red", centred(640, buttonsY), caption("RESET", 28), "u1"));
    e.push_back(button("save", "btn-green", centred(860, buttonsY), caption("SAVE", 28), "u1"));
    e.push_back(button("back", "btn-close", centred(640 + kToolbarW / 2.f - 10, top + 10, kOverlayZ), {}, "u1"));
    return scene("TouchLayout", "", std::move(e));
}

const Registration toolbar(PictureRecipe{"touch-layout", writeToolbar});
const Registration layout(SceneRecipe{36, "TouchLayout", touchLayoutScene});

} // namespace
} // namespace uigen
