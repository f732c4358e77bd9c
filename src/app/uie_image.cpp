#include "app/uie_image.h"

#include "app/utils.h"
#include "engine/scene/node.h"

bool UIEImage::load(const eng::ValueMap& dict, std::string* error) {
    if (!UIElement::load(dict, error)) return false;
    fileName_ = Utils::getString(dict, "fileName", name_);
    return true;
}

eng::RefPtr<eng::Node> UIEImage::getNode() const {
    return makePictureNode(fileName_);
}
