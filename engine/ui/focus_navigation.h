// Moving a focus between a screen's widgets with arrow keys or a pad's d-pad, for
// players without a pointer. Pure geometry over the widget tree: which widgets can
// take focus, and which one lies next in a direction. Drawing the focus and acting
// on it belong to the screens.
#pragma once

#include <vector>

#include "engine/ui/widget.h"

namespace eng {

enum class FocusDirection { Left, Right, Up, Down };

// The widgets under root a tap could reach now: touch-enabled, enabled, shown, with
// a box of some size whose centre is on the visible screen and inside every clipping
// ancestor. In draw order (back to front).
std::vector<Widget*> findFocusableWidgets(Node& root);

// The centre of a widget's box in world (design) points.
Vec2 focusCentre(const Widget& widget);

// The candidate next to `from` in direction: only widgets whose centre lies that way
// count. The gaps between the boxes decide: the gap ahead plus three times the gap to
// the side (zero for a widget in line, whose box overlaps across the move), then the
// same measure between the centres. Null when none.
Widget* findFocusInDirection(const std::vector<Widget*>& candidates, const Widget& from, FocusDirection direction);

// The widget whose centre is nearest to point (the first focus of a screen). Null when
// there are none.
Widget* findFocusNearest(const std::vector<Widget*>& candidates, Vec2 point);

} // namespace eng
