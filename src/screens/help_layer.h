// HelpLayer: how to play, over the pause screen or the first fight. Its "back" button
// covers the whole visible area, so a tap anywhere closes it (as the back key does).
// The keys and pad buttons it names are the player's own bindings: a key cap shows an
// arrow where an arrow key is bound, the key's short name otherwise. Layout "Help".
// Main thread only.
#pragma once

#include "app/base_layer.h"

class HelpLayer : public BaseLayer {
public:
    static eng::RefPtr<HelpLayer> create();

    std::string getSceneName() const override { return "Help"; }
    bool isPopup() const override { return true; }

protected:
    HelpLayer() = default;
    bool init() override;
    template <class T, class... Args>
    friend eng::RefPtr<T> eng::create(Args&&... args);
};
