#include "screens/placeholder_layer.h"

#include "data/save_manager.h"
#include "data/shop_manager.h"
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
    // a tap anywhere starts, which loads the fighter's progress as the main menu will.
    // Until the zone map exists it then only says so.
    if (auto* start = dynamic_cast<eng::Button*>(getChildByName("start"))) {
        const eng::Size visible = eng::Director::getInstance().getVisibleSize();
        start->ignoreContentAdaptWithSize(false);
        start->setAnchorPoint({0.f, 0.f});
        start->setPosition(eng::Director::getInstance().getVisibleOrigin());
        start->setContentSize(visible);
        start->addClickEventListener([this](eng::Widget*) {
            SaveManager& save = SaveManager::getInstance();
            save.loadData(PlayerType::Kunoichi);
            ShopManager::getInstance().reload();
            showNotice(save.takeNotice());
            auto* subtitle = dynamic_cast<eng::Label*>(getChildByName("subtitle"));
            if (subtitle) subtitle->setString("The zone map is on its way");
        });
    }
    showNotice(eng::KeyValueStore::getInstance().getRecoveryNotice());
    return true;
}

// What went wrong with the saved progress (a damaged save kept aside at start-up, a
// store that cannot be read): the player must hear of it, on screen. A later notice
// joins the one already shown.
void PlaceholderLayer::showNotice(const std::string& notice) {
    if (notice.empty()) return;
    if (auto* shown = dynamic_cast<eng::Label*>(getChildByName(kNoticeName))) {
        shown->setString(shown->getString() + "\n" + notice);
        return;
    }
    auto label = eng::Label::create(notice, "", kNoticeFontSize);
    if (!label) return;
    const eng::Size visible = eng::Director::getInstance().getVisibleSize();
    label->setDimensions(visible.width - 2 * kNoticeMargin, 0);
    label->setHorizontalAlignment(eng::HAlign::Center);
    label->setTextColor(kNoticeColor);
    label->setAnchorPoint({0.5f, 0.f});
    label->setPosition({visible.width / 2, kNoticeMargin});
    addChild(label, kNoticeZ, kNoticeName);
}
