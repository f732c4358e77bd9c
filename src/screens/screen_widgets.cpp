#include "screens/screen_widgets.h"

#include "engine/ui/label.h"

void ScreenWidgets::onClick(eng::Node* node, eng::Widget::ClickCallback callback) {
    if (auto* widget = dynamic_cast<eng::Widget*>(node)) widget->addClickEventListener(std::move(callback));
}

void ScreenWidgets::setText(eng::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<eng::Label*>(node)) label->setString(text);
}

void ScreenWidgets::setNumber(eng::Node* node, int value) {
    setText(node, std::to_string(value));
}
