// ClippingNode: a container that draws its children only inside its own content
// rectangle (axis-aligned on screen). Touches on clipped-away parts of descendant
// widgets are not hits. Any Widget can do the same with setClippingEnabled(true).
#pragma once

#include "engine/ui/widget.h"

namespace eng {

class ClippingNode : public Widget {
public:
    static RefPtr<ClippingNode> create(Size size = Size());
    bool init() override { return init(Size()); }
    bool init(Size size);

protected:
    ClippingNode() = default;
    template <class T, class... Args>
    friend RefPtr<T> eng::create(Args&&... args);
};

} // namespace eng
