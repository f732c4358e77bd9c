// UIEImage: a picture element (types 0 and 1). "fileName" defaults to the element's name.
#pragma once

#include "app/ui_element.h"

class UIEImage : public UIElement {
public:
    // The frame of that name if cached, else the resolved picture file.
    eng::RefPtr<eng::Node> getNode() const override;
    bool load(const eng::ValueMap& dict, std::string* error) override;

    const std::string& getFileName() const { return fileName_; }

private:
    std::string fileName_;
};
