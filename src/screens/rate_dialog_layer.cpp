#include "screens/rate_dialog_layer.h"

#include "app/layer_manager.h"
#include "engine/ui/label.h"
#include "platform/app_utils.h"
#include "platform/rate_prompt.h"
#include "screens/screen_widgets.h"

eng::RefPtr<RateDialogLayer> RateDialogLayer::create() {
    return eng::create<RateDialogLayer>();
}

bool RateDialogLayer::init() {
    // The request counts before the screen is built, whether it shows or not.
    if (!RatePrompt::takeTurn()) return false;
    if (!BaseLayer::init()) return false;
    if (auto* msg = dynamic_cast<eng::Label*>(getChildByName("msg"))) {
        msg->setDimensions(kMessageWidth, kMessageHeight);
        msg->setHorizontalAlignment(eng::HAlign::Center);
        msg->setVerticalAlignment(eng::VAlign::Center);
    }
    ScreenWidgets::onClick(getChildByName("dislike"), [this](eng::Widget*) { close(RatePrompt::kAfterDislike); });
    ScreenWidgets::onClick(getChildByName("later"), [this](eng::Widget*) { close(RatePrompt::kAfterLater); });
    ScreenWidgets::onClick(getChildByName("rate"), [this](eng::Widget* sender) {
        sender->scheduleOnce(kRateKey, kRateDelay, [this](float) {
            close(RatePrompt::kRated);
            AppUtils::rate(true, true);
        });
    });
    return true;
}

void RateDialogLayer::onBackPressed() {
    releaseButton("later");
}

void RateDialogLayer::close(int count) {
    // The choice is stored before the prompt goes, so nothing can come between.
    RatePrompt::setCount(count);
    eng::RefPtr<RateDialogLayer> self(this);
    auto& layers = LayerManager::getInstance();
    if (layers.getTopLayer() == this) layers.popLayer();
}
