// Temporary: widget making until the engine's widgets land.
#include "app/base_layer.h"
#include "app/uie_button.h"
#include "app/uie_text.h"
#include "engine/scene/node.h"

eng::RefPtr<eng::Node> makePictureNode(const std::string&) { return eng::Node::create(); }
eng::RefPtr<eng::Node> UIEButton::getNode() const { return eng::Node::create(); }
eng::RefPtr<eng::Node> UIEText::getNode() const { return eng::Node::create(); }
void BaseLayer::wireBackButton() {}
bool BaseLayer::releaseButton(std::string_view) { return false; }
