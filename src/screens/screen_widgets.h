// Small steps every screen takes on the widgets of its layout, each doing nothing when
// the layout lacks the widget or it is of another kind.
#pragma once

#include <string>

#include "engine/ui/widget.h"

namespace ScreenWidgets {

// Sets the tap handler of a widget.
void onClick(eng::Node* node, eng::Widget::ClickCallback callback);
// Sets the text of a text widget.
void setText(eng::Node* node, const std::string& text);
// Sets the text of a text widget to a decimal number.
void setNumber(eng::Node* node, int value);

} // namespace ScreenWidgets
