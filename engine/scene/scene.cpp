#include "engine/scene/scene.h"

#include "engine/scene/director.h"

namespace eng {

RefPtr<Scene> Scene::create() { return eng::create<Scene>(); }

bool Scene::init() {
    setContentSize(Director::getInstance().getVisibleSize());
    return true;
}

RefPtr<Layer> Layer::create() { return eng::create<Layer>(); }

bool Layer::init() {
    setContentSize(Director::getInstance().getVisibleSize());
    return true;
}

} // namespace eng
