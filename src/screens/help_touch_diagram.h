// The help screen's touch diagram: the fight's 1280 x 720 HUD at three tenths inside the
// "help-touch" picture's little screen, one small picture per touch control and one
// for her bars, so the screen can put each where the player's touch layout has it. The
// layout's recipe places them where the shipped layout has them, by the same mapping.
#pragma once

#include <string>

#include "engine/scene/geometry.h"
#include "fight/touch_layout.h"

namespace HelpTouchDiagram {

constexpr const char* kPictureName = "help-touch";
constexpr float kPictureWidth = 460.f, kPictureHeight = 250.f;
// The HUD's bottom-left corner on the picture (pixels, y up) and its scale there.
constexpr float kScreenLeft = 38.f, kScreenBottom = 17.f;
constexpr float kScale = 0.3f;
constexpr const char* kBarsName = "help-touch-bars";
// The bars' middle on the HUD (points, y up), beside the shipped avatar; a left-handed
// layout mirrors them as the fight does.
constexpr eng::Vec2 kBarsCentre{362.5f, 664.f};

// "help-touch-left", "help-touch-attack", "help-touch-skill1", ...
std::string getPieceName(TouchControl control);
// Where a HUD point (y up) is drawn, for the picture shown in pictureBox (y up).
eng::Vec2 toDiagram(const eng::Rect& pictureBox, eng::Vec2 hudPoint);
// The bars' middle on the HUD under layout.
eng::Vec2 getBarsCentre(const TouchLayout& layout);

} // namespace HelpTouchDiagram
