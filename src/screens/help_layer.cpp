#include "screens/help_layer.h"

#include "engine/scene/director.h"
#include "engine/ui/button.h"

eng::RefPtr<HelpLayer> HelpLayer::create() {
    return eng::create<HelpLayer>();
}

bool HelpLayer::init() {
    if (!BaseLayer::init()) return false;
    if (auto* back = dynamic_cast<eng::Button*>(getChildByName(kBackButtonName))) {
        auto& director = eng::Director::getInstance();
        back->ignoreContentAdaptWithSize(false);
        back->setZoomScale(0.f);
        back->setAnchorPoint({0.f, 0.f});
        back->setPosition(director.getVisibleOrigin());
        back->setContentSize(director.getVisibleSize());
    }
    return true;
}
