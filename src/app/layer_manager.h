// LayerManager: the stack of screens on the game's one scene. The top layer is the
// active screen; every layer under it stays drawn but frozen (exited: no input,
// timers or actions) until the layers above are popped.
//
// Lifetime: the scene owns the layers; the stack only refers to them. Taking a layer
// off the stack removes it from the scene with clean-up, which ends its life. Layers
// given as null are ignored by every operation, as are operations while no scene is
// set. Process-wide singleton; main thread only.
#pragma once

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/ref.h"

namespace eng {
class Scene;
}
class BaseLayer;
class Transition;

class LayerManager {
public:
    static LayerManager& getInstance();

    // A different scene (or null) becomes the root and the stack is forgotten (nothing
    // is removed from the old scene). The same scene again changes nothing.
    void setScene(const eng::RefPtr<eng::Scene>& scene);
    eng::Scene* getScene() const { return root_.get(); }

    BaseLayer* getTopLayer() const; // null when the stack is empty
    bool isLayerInStack(const BaseLayer* layer) const;
    // The bottom-most layer whose getSceneName() equals name exactly; null if none.
    BaseLayer* getLayerByName(std::string_view name) const;
    // Bottom first; the last one is the top.
    const std::vector<BaseLayer*>& getLayers() const { return stack_; }
    std::size_t getLayerCount() const { return stack_.size(); }

    // The transitions are not owned and must outlive their play; null plays none.
    // Puts layer on top (ignored if it is already in the stack); the old top freezes.
    // The transition plays on the new layer after the change.
    void pushLayer(const eng::RefPtr<BaseLayer>& layer, Transition* transition = nullptr);
    // Removes the top layer; the one below is entered again. The transition plays on
    // the outgoing layer before the change.
    void popLayer(Transition* transition = nullptr);
    // Removes the top layer and puts layer in its place (ignored if it is already in
    // the stack); the layers below stay frozen. The transition plays on the new layer
    // before the change.
    void replaceLayer(const eng::RefPtr<BaseLayer>& layer, Transition* transition = nullptr);
    // Removes every layer, top first, and makes layer the only one. A layer that was
    // already in the stack is kept as it is (not cleaned up). Transition as replaceLayer.
    void setLayer(const eng::RefPtr<BaseLayer>& layer, Transition* transition = nullptr);
    // Removes every layer above layer (ignored unless it is in the stack), which is
    // entered again. The transition plays on the current top before the change.
    void popToLayer(const eng::RefPtr<BaseLayer>& layer, Transition* transition = nullptr);

    // Called after every change of the stack (once the change is made); null: none.
    void setOnChanged(std::function<void()> onChanged) { onChanged_ = std::move(onChanged); }

private:
    friend class BaseLayer;
    LayerManager();
    ~LayerManager();
    // A layer being destroyed leaves the stack, so the stack never dangles.
    static void forgetLayer(BaseLayer* layer);

    void removeTop();                      // from the scene with clean-up, and from the stack
    void addOnTop(const eng::RefPtr<BaseLayer>& layer);
    void enter(BaseLayer* layer);          // thaws a frozen layer; it runs once the scene does
    void popWork();
    void replaceWork(const eng::RefPtr<BaseLayer>& layer);
    void setWork(const eng::RefPtr<BaseLayer>& layer);
    void popToWork(const eng::RefPtr<BaseLayer>& layer);

    eng::RefPtr<eng::Scene> root_;
    std::vector<BaseLayer*> stack_;
    std::function<void()> onChanged_;
    void changed() const {
        if (onChanged_) onChanged_();
    }
};
