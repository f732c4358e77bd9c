#include "app/layer_manager.h"

#include <algorithm>

#include "app/base_layer.h"
#include "app/transition.h"
#include "engine/scene/director.h"
#include "engine/scene/scene.h"

namespace {
// Cleared while the singleton is being destroyed, so layers that die with the
// root scene at exit do not reach back into it.
LayerManager* gInstance = nullptr;
} // namespace

LayerManager& LayerManager::getInstance() {
    static LayerManager instance;
    return instance;
}

LayerManager::LayerManager() {
    // The director (and its scheduler, which dying nodes talk to) must outlive us.
    eng::Director::getInstance();
    gInstance = this;
}

LayerManager::~LayerManager() {
    gInstance = nullptr;
    stack_.clear();
    root_ = nullptr;
}

void LayerManager::forgetLayer(BaseLayer* layer) {
    if (!gInstance) return;
    auto& stack = gInstance->stack_;
    stack.erase(std::remove(stack.begin(), stack.end(), layer), stack.end());
}

void LayerManager::setScene(const eng::RefPtr<eng::Scene>& scene) {
    if (scene == root_) return;
    root_ = scene;
    stack_.clear();
}

BaseLayer* LayerManager::getTopLayer() const {
    return stack_.empty() ? nullptr : stack_.back();
}

bool LayerManager::isLayerInStack(const BaseLayer* layer) const {
    return layer && std::find(stack_.begin(), stack_.end(), layer) != stack_.end();
}

BaseLayer* LayerManager::getLayerByName(std::string_view name) const {
    for (BaseLayer* layer : stack_)
        if (layer->getSceneName() == name) return layer;
    return nullptr;
}

void LayerManager::removeTop() {
    // Hold it: the scene may have the last reference, and the stack entry must go
    // before the destructor runs.
    eng::RefPtr<BaseLayer> top(stack_.back());
    stack_.pop_back();
    top->removeFromParent(true);
}

void LayerManager::addOnTop(const eng::RefPtr<BaseLayer>& layer) {
    stack_.push_back(layer.get());
    if (layer->getParent() != root_.get()) {
        layer->thaw(); // a layer frozen in an earlier stack starts afresh
        root_->addChild(layer);
    } else {
        enter(layer.get());
    }
}

void LayerManager::enter(BaseLayer* layer) {
    // Thawing enters it only when the scene runs; otherwise the scene's own start does.
    if (layer) layer->thaw();
}

void LayerManager::pushLayer(const eng::RefPtr<BaseLayer>& layer, Transition* transition) {
    if (!layer || !root_ || isLayerInStack(layer.get())) return;
    // Frozen even before the scene runs: the scene's start must not enter it.
    if (BaseLayer* top = getTopLayer()) top->freeze();
    addOnTop(layer);
    if (transition) transition->play(layer.get(), {});
    changed();
}

void LayerManager::popWork() {
    if (stack_.empty()) return;
    removeTop();
    enter(getTopLayer());
    changed();
}

void LayerManager::popLayer(Transition* transition) {
    if (stack_.empty() || !root_) return;
    if (!transition) return popWork();
    eng::RefPtr<BaseLayer> outgoing(getTopLayer());
    transition->play(outgoing.get(), [this, outgoing] {
        // Something else may have changed the stack meanwhile; pop only what we animated.
        if (getTopLayer() == outgoing.get()) popWork();
    });
}

void LayerManager::replaceWork(const eng::RefPtr<BaseLayer>& layer) {
    if (!root_ || isLayerInStack(layer.get())) return;
    if (!stack_.empty()) removeTop();
    addOnTop(layer);
    changed();
}

void LayerManager::replaceLayer(const eng::RefPtr<BaseLayer>& layer, Transition* transition) {
    if (!layer || !root_ || isLayerInStack(layer.get())) return;
    if (!transition) return replaceWork(layer);
    transition->play(layer.get(), [this, layer] { replaceWork(layer); });
}

void LayerManager::setWork(const eng::RefPtr<BaseLayer>& layer) {
    if (!root_) return;
    // A layer already in the stack stays in the scene untouched: removing it with
    // clean-up would strip its own listeners and timers before it is shown again.
    while (!stack_.empty()) {
        if (stack_.back() == layer.get()) stack_.pop_back();
        else removeTop();
    }
    addOnTop(layer);
    changed();
}

void LayerManager::setLayer(const eng::RefPtr<BaseLayer>& layer, Transition* transition) {
    if (!layer || !root_) return;
    if (!transition) return setWork(layer);
    transition->play(layer.get(), [this, layer] { setWork(layer); });
}

void LayerManager::popToWork(const eng::RefPtr<BaseLayer>& layer) {
    if (!isLayerInStack(layer.get())) return;
    while (stack_.back() != layer.get()) removeTop();
    enter(layer.get());
    changed();
}

void LayerManager::popToLayer(const eng::RefPtr<BaseLayer>& layer, Transition* transition) {
    if (!layer || !root_ || !isLayerInStack(layer.get())) return;
    if (!transition) return popToWork(layer);
    transition->play(getTopLayer(), [this, layer] { popToWork(layer); });
}
