#include "screens/save_layer.h"

#include <string>

#include "app/layer_manager.h"
#include "data/level_manager.h"
#include "data/save_manager.h"
#include "fight/fight_screen.h"
#include "platform/app_utils.h"
#include "screens/screen_widgets.h"

namespace {

constexpr int kRevivePrices[] = {300, 1000, 1500};
constexpr int kFurtherZonePriceStep = 500;
constexpr float kTick = 1.f; // s between two countdown steps

bool isShown(const eng::Node* node) {
    return node && node->isVisible();
}

} // namespace

eng::RefPtr<SaveLayer> SaveLayer::create() {
    return eng::create<SaveLayer>();
}

int SaveLayer::getRevivePrice(int zone) {
    constexpr int known = static_cast<int>(std::size(kRevivePrices));
    if (zone < 0) return kRevivePrices[0];
    if (zone < known) return kRevivePrices[zone];
    return kRevivePrices[known - 1] + (zone - known + 1) * kFurtherZonePriceStep;
}

bool SaveLayer::init() {
    if (!BaseLayer::init()) return false;
    const int gold = SaveManager::getInstance().getInt(SaveKey::Gold, 0);
    const int price = getRevivePrice(LevelManager::getInstance().getCurrentZoneIndex());
    ScreenWidgets::setText(getChildByName("goldText"), std::to_string(gold));
    ScreenWidgets::setText(getChildByName("goldButtonText"), std::to_string(price));

    auto* free = dynamic_cast<eng::Widget*>(getChildByName("freeSaveButton"));
    auto* goldButton = dynamic_cast<eng::Widget*>(getChildByName("goldButton"));
    eng::Node* goldButtonText = getChildByName("goldButtonText");

    if (free) {
        if (AppUtils::isVideoLoaded()) {
            free->addClickEventListener([this](eng::Widget* sender) {
                if (countdown_ <= 0 || videoShowing_) return;
                videoShowing_ = true;
                // Held until the video closes: the answer must find this offer.
                eng::RefPtr<SaveLayer> self(this);
                eng::RefPtr<eng::Node> button(sender);
                AppUtils::showVideo([self, button](float reward) {
                    self->videoShowing_ = false;
                    button->setVisible(false);
                    if (reward == AppUtils::kRewarded) self->revive(0);
                });
            });
        } else {
            free->setVisible(false);
            AppUtils::loadVideo();
        }
    }
    if (goldButton) {
        if (gold < price) {
            goldButton->setVisible(false);
            if (goldButtonText) goldButtonText->setVisible(false);
            if (free) free->setPositionX(kCentredX);
        } else {
            if (!isShown(free)) goldButton->setPositionX(kCentredX);
            goldButton->addClickEventListener([this, price](eng::Widget*) { revive(price); });
        }
    }
    if (!isShown(free) && !isShown(goldButton)) return false;

    if (auto* next = dynamic_cast<eng::Widget*>(getChildByName("next"))) {
        next->addClickEventListener([this](eng::Widget*) {
            eng::RefPtr<SaveLayer> self(this);
            if (LayerManager::getInstance().getTopLayer() == this) LayerManager::getInstance().popLayer();
        });
    }
    showCountdown();
    schedule(kCountdownKey, [this](float) { tick(); }, kTick);
    return true;
}

void SaveLayer::showCountdown() {
    ScreenWidgets::setText(getChildByName("saveTimeText"), std::to_string(countdown_));
}

void SaveLayer::tick() {
    if (videoShowing_) return;
    --countdown_;
    if (countdown_ >= 0) {
        showCountdown();
        return;
    }
    unschedule(kCountdownKey);
    eng::RefPtr<SaveLayer> self(this);
    if (LayerManager::getInstance().getTopLayer() == this) LayerManager::getInstance().popLayer();
}

void SaveLayer::revive(int price) {
    auto& layers = LayerManager::getInstance();
    // An offer already gone (declined, run out) revives nobody.
    if (!layers.isLayerInStack(this)) return;
    eng::RefPtr<SaveLayer> self(this);
    unschedule(kCountdownKey);
    // The offer goes with anything still over it (a message about the video, say).
    while (layers.isLayerInStack(this)) layers.popLayer();
    if (auto* fight = dynamic_cast<FightScreen*>(layers.getLayerByName(FightScreen::kSceneName)))
        fight->savePlayer(price);
}
