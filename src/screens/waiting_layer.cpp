#include "screens/waiting_layer.h"

#include "engine/scene/actions.h"
#include "engine/scene/director.h"
#include "engine/ui/sprite.h"

eng::RefPtr<WaitingLayer> WaitingLayer::create() {
    return eng::create<WaitingLayer>();
}

bool WaitingLayer::init() {
    if (!BaseLayer::init()) return false;
    auto& director = eng::Director::getInstance();
    const eng::Size visible = director.getVisibleSize();
    const eng::Vec2 origin = director.getVisibleOrigin();
    auto spinner = eng::Sprite::create(kSpinnerFile);
    spinner->setAnchorPoint({0.5f, 0.5f});
    spinner->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    spinner->runAction(eng::RepeatForever::create(eng::RotateBy::create(kTurnTime, 360.f)));
    addChild(spinner, 0, kSpinnerName);
    return true;
}
