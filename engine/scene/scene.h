// Scene: the root node the director runs; Layer: a plain full-screen node.
// Both take the director's visible size as their content size when created.
#pragma once

#include "engine/scene/node.h"

namespace eng {

class Scene : public Node {
public:
    static RefPtr<Scene> create();
    bool init() override;
};

class Layer : public Node {
public:
    static RefPtr<Layer> create();
    bool init() override;
};

} // namespace eng
