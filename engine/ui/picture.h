// Engine-internal helpers of the picture widgets: a Sprite that is not in the tree,
// loaded by name and kind and drawn stretched into the widget's box.
#pragma once

#include <string>

#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"

namespace eng::ui_detail {

// A sprite for name of kind type; an empty name gives null (no picture).
RefPtr<Sprite> loadPicture(const std::string& name, TextureResType type);

// Draws picture scaled to fill box, and by zoom around the box centre, with tint.
void drawPicture(Sprite& picture, Renderer& renderer, const Affine& world, float opacity, Size box,
                 float zoom, Color3B tint);

} // namespace eng::ui_detail
