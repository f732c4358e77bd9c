#include "screens/placeholder_layer.h"

#include "engine/core/kv_store.h"
#include "engine/scene/director.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"

eng::RefPtr<PlaceholderLayer> PlaceholderLayer::create() {
    return eng::create<PlaceholderLayer>();
}

bool PlaceholderLayer::init() {
    if (!BaseLayer::init()) return false;
    // The layout's "start" is a clear button the screen stretches over the whole view:
    // a tap anywhere starts. Until the zone map exists it only says so.
    if (auto* start = dynamic_cast<eng::Button*>(getChildByName("start"))) {
        const eng::Size visible = eng::Director::getInstance().getVisibleSize();
        start->ignoreContentAdaptWithSize(false);
        start->setAnchorPoint({0.f, 0.f});
        start->setPosition(eng::Director::getInstance().getVisibleOrigin());
        start->setContentSize(visible);
        start->addClickEventListener([](eng::Widget* sender) {
            auto* subtitle = dynamic_cast<eng::Label*>(sender->getParent()->getChildByName("subtitle"));
            if (subtitle) subtitle->setString("The zone map is on its way");
        });
    }
    showStoreNotice();
    return true;
}

// A damaged save was kept aside at start-up: the player must hear of it, on screen.
void PlaceholderLayer::showStoreNotice() {
    const std::string& notice = eng::KeyValueStore::getInstance().getRecoveryNotice();
    if (notice.empty()) return;
    auto label = eng::Label::create(notice, "", kNoticeFontSize);
    if (!label) return;
    const eng::Size visible = eng::Director::getInstance().getVisibleSize();
    label->setDimensions(visible.width - 2 * kNoticeMargin, 0);
    label->setHorizontalAlignment(eng::HAlign::Center);
    label->setTextColor(kNoticeColor);
    label->setAnchorPoint({0.5f, 0.f});
    label->setPosition({visible.width / 2, kNoticeMargin});
    addChild(label, 10, "store-notice");
}
