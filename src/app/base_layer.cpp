#include "app/base_layer.h"

#include "app/layer_manager.h"
#include "app/ui_manager.h"
#include "engine/scene/input.h"

BaseLayer::~BaseLayer() {
    LayerManager::forgetLayer(this);
}

eng::RefPtr<BaseLayer> BaseLayer::getBackLayer() {
    return nullptr;
}

bool BaseLayer::init() {
    if (!eng::Layer::init()) return false;
    if (isPopup()) {
        setColor({0, 0, 0});
        setOpacity(kPopupOpacity);
    } else {
        setOpacity(0);
    }
    setName(getSceneName());
    UIManager::getInstance().loadScene(getSceneName(), this);
    wireBackButton();

    auto keys = eng::KeyboardListener::create();
    keys->onKeyReleased = [this](int keyCode, eng::KeyEvent& event) {
        if (keyCode != eng::KeyCode::Back) return;
        onBackPressed();
        event.stopPropagation();
    };
    addEventListener(keys);
    return true;
}

void BaseLayer::goBack() {
    // The navigation may destroy this screen; keep it until we are done.
    eng::RefPtr<BaseLayer> self(this);
    auto& layers = LayerManager::getInstance();
    const bool severalLayers = layers.getLayerCount() > 1;
    if (eng::RefPtr<BaseLayer> back = getBackLayer()) {
        if (severalLayers) layers.replaceLayer(back);
        else layers.setLayer(back);
    } else if (severalLayers) {
        layers.popLayer();
    }
}

void BaseLayer::onBackPressed() {
    releaseButton(kBackButtonName);
}
