#include "screens/placeholder_layer.h"

#include "engine/ui/button.h"
#include "engine/ui/label.h"

eng::RefPtr<PlaceholderLayer> PlaceholderLayer::create() {
    return eng::create<PlaceholderLayer>();
}

bool PlaceholderLayer::init() {
    if (!BaseLayer::init()) return false;
    // Screens are transparent; this one draws its own backdrop behind the layout.
    auto backdrop = eng::ColorLayer::create(kBackdrop);
    if (!backdrop) return false;
    addChild(backdrop, -1);

    if (auto* start = dynamic_cast<eng::Button*>(getChildByName("start"))) {
        // Without a picture the button would have no area to tap.
        start->ignoreContentAdaptWithSize(false);
        start->setContentSize(kStartButtonSize);
        start->addClickEventListener([](eng::Widget* sender) {
            auto* subtitle = dynamic_cast<eng::Label*>(sender->getParent()->getChildByName("subtitle"));
            if (subtitle) subtitle->setString("The zone map is on its way");
        });
    }
    return true;
}
