#include "app/base_layer.h"

#include "app/base_button.h"
#include "app/layer_manager.h"
#include "app/menu_focus.h"
#include "app/ui_manager.h"
#include "engine/scene/input.h"

BaseLayer::~BaseLayer() {
    LayerManager::forgetLayer(this);
}

eng::RefPtr<BaseLayer> BaseLayer::getBackLayer() {
    return nullptr;
}

bool BaseLayer::init() {
    if (isPopup()) {
        if (!eng::ColorLayer::init(kOpaqueBlack)) return false;
        setOpacity(kPopupOpacity);
    } else if (!eng::ColorLayer::init(kTransparent)) {
        return false;
    }
    setName(getSceneName());
    UIManager::getInstance().loadScene(getSceneName(), this);
    wireBackButton();

    auto keys = eng::KeyboardListener::create();
    if (usesMenuFocus()) {
        auto focus = MenuFocus::create();
        addChild(focus, kMenuFocusZ);
        menuFocus_ = focus;
    }
    keys->onKeyPressed = [this](int keyCode, eng::KeyEvent& event) {
        if (menuFocus_ && menuFocus_->onKeyPressed(keyCode)) event.stopPropagation();
    };
    keys->onKeyReleased = [this](int keyCode, eng::KeyEvent& event) {
        if (isBackKey(keyCode)) {
            onBackPressed();
            event.stopPropagation();
        } else if (menuFocus_ && menuFocus_->onKeyReleased(keyCode)) {
            event.stopPropagation();
        }
    };
    addEventListener(keys);
    return true;
}

bool BaseLayer::isBackKey(int keyCode) const {
    return keyCode == eng::KeyCode::Back || (menuFocus_ && MenuFocus::isBackKey(keyCode));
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

void BaseLayer::wireBackButton() {
    auto* back = dynamic_cast<eng::Widget*>(getChildByName(kBackButtonName));
    if (!back) return;
    // Reach the screen through the sender: the handler must not outlive a captured layer.
    back->addClickEventListener([](eng::Widget* sender) {
        if (auto* layer = dynamic_cast<BaseLayer*>(sender->getParent())) layer->goBack();
    });
}

bool BaseLayer::releaseButton(std::string_view name) {
    auto* widget = dynamic_cast<eng::Widget*>(getChildByName(name));
    if (!widget) return false;
    widget->releaseUpEvent();
    return true;
}
