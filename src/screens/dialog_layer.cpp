#include "screens/dialog_layer.h"

#include "app/layer_manager.h"
#include "engine/ui/label.h"

eng::RefPtr<DialogLayer> DialogLayer::create(const std::string& message, Action yes, Action no, bool topAligned) {
    return eng::create<DialogLayer>(message, std::move(yes), std::move(no), topAligned);
}

bool DialogLayer::init(const std::string& message, Action yes, Action no, bool topAligned) {
    if (!BaseLayer::init()) return false;
    auto* yesButton = dynamic_cast<eng::Widget*>(getChildByName("yes"));
    auto* noButton = dynamic_cast<eng::Widget*>(getChildByName("no"));
    auto* okButton = dynamic_cast<eng::Widget*>(getChildByName("ok"));
    if (yes) {
        if (okButton) okButton->setVisible(false);
        if (yesButton) yesButton->addClickEventListener([this, yes](eng::Widget*) { close(yes); });
        if (noButton) noButton->addClickEventListener([this, no](eng::Widget*) { close(no); });
    } else {
        if (yesButton) yesButton->setVisible(false);
        if (noButton) noButton->setVisible(false);
        if (okButton) okButton->addClickEventListener([this](eng::Widget*) { close(nullptr); });
    }
    if (auto* msg = dynamic_cast<eng::Label*>(getChildByName("msg"))) {
        msg->setString(message);
        // A fixed box, whatever the text's own size, so every message wraps the same way.
        msg->setDimensions(kMessageWidth, kMessageHeight);
        msg->setHorizontalAlignment(eng::HAlign::Center);
        msg->setVerticalAlignment(topAligned ? eng::VAlign::Top : eng::VAlign::Center);
    }
    return true;
}

void DialogLayer::onBackPressed() {
    auto* no = getChildByName("no");
    if (no && no->isVisible()) releaseButton("no");
    else releaseButton("ok");
}

void DialogLayer::close(const Action& then) {
    // Copied and held: popping destroys this dialog and the button whose handler runs.
    const Action action = then;
    eng::RefPtr<DialogLayer> self(this);
    auto& layers = LayerManager::getInstance();
    if (layers.getTopLayer() == this) layers.popLayer();
    if (action) action();
}
