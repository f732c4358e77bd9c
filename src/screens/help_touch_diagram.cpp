#include "screens/help_touch_diagram.h"

namespace HelpTouchDiagram {

std::string getPieceName(TouchControl control) {
    return std::string(kPictureName) + "-" + std::string(getTouchControlName(control));
}

eng::Vec2 toDiagram(const eng::Rect& pictureBox, eng::Vec2 hudPoint) {
    const float sx = pictureBox.size.width / kPictureWidth, sy = pictureBox.size.height / kPictureHeight;
    return {pictureBox.getMinX() + (kScreenLeft + hudPoint.x * kScale) * sx,
            pictureBox.getMinY() + (kScreenBottom + hudPoint.y * kScale) * sy};
}

eng::Vec2 getBarsCentre(const TouchLayout& layout) {
    return layout.isLeftHanded() ? eng::Vec2{TouchLayout::kCanvasWidth - kBarsCentre.x, kBarsCentre.y} : kBarsCentre;
}

} // namespace HelpTouchDiagram
