#include "screens/unlock_offer.h"

#include <stdexcept>

#include "app/base_button.h"
#include "app/base_layer.h"
#include "data/level.h"
#include "data/save_manager.h"
#include "data/shop_manager.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/ui/image_view.h"
#include "platform/app_utils.h"
#include "screens/save_notice.h"

namespace {

constexpr const char* kShopSheet = "shop.plist";
constexpr const char* kItemFrame = "item-active";
constexpr float kFirstItemX = 30.f;  // points right of the slot's left edge
constexpr float kItemGap = 20.f;     // points between two pictures
constexpr float kItemDrop = 10.f;    // points below the slot's top edge
constexpr int kItemZ = 2;            // over the slot
constexpr int kIconZ = 3;

void setVisibleIfAny(BaseLayer& screen, const char* name, bool visible) {
    if (auto* node = screen.getChildByName(name)) node->setVisible(visible);
}

} // namespace

std::vector<int> UnlockOffer::getStillLocked(const Level& level) {
    std::vector<int> ids;
    ShopManager& shop = ShopManager::getInstance();
    for (int id : level.unlockedItemIds) {
        try {
            if (shop.getPowerUpById(id).locked) ids.push_back(id);
        } catch (const std::out_of_range&) {
            // A level naming a power-up the catalog lacks has nothing to show for it.
        }
    }
    return ids;
}

void UnlockOffer::show(BaseLayer& screen, const std::vector<int>& ids) {
    eng::Node* slot = screen.getChildByName(kSlotName);
    auto& frames = eng::SpriteFrameCache::getInstance();
    frames.addSpriteFramesWithFile(kShopSheet);
    if (slot) {
        ShopManager& shop = ShopManager::getInstance();
        const eng::Vec2 origin = slot->getPosition();
        for (std::size_t i = 0; i < ids.size(); ++i) {
            auto frame = eng::ImageView::create(kItemFrame, eng::TextureResType::Plist);
            auto icon = BaseButton::create(shop.getPowerUpById(ids[i]).icon, "", "", eng::TextureResType::Plist);
            for (eng::Node* node : {static_cast<eng::Node*>(frame.get()), static_cast<eng::Node*>(icon.get())}) {
                if (!node) continue;
                const float width = node->getContentSize().width * node->getScaleX();
                node->setAnchorPoint({0.f, 1.f});
                node->setPosition(origin.x + kFirstItemX + static_cast<float>(i) * (width + kItemGap),
                                  origin.y - kItemDrop);
            }
            if (frame) screen.addChild(frame, kItemZ, kItemName);
            if (icon) {
                icon->setTouchEnabled(false);
                screen.addChild(icon, kIconZ, kItemName);
            }
        }
    }
    frames.removeSpriteFramesFromFile(kShopSheet);

    if (ids.empty()) hide(screen);
    auto* offer = dynamic_cast<eng::Widget*>(screen.getChildByName(kOfferName));
    if (!offer || !offer->isVisible()) return;
    if (!AppUtils::isVideoLoaded()) {
        offer->setVisible(false);
        AppUtils::loadVideo();
        return;
    }
    // The screen is reached through the button, so the handler does not hold the
    // screen that holds it; the video's callback holds it until the video closes.
    offer->addClickEventListener([ids](eng::Widget* sender) {
        eng::RefPtr<BaseLayer> owner(dynamic_cast<BaseLayer*>(sender->getParent()));
        if (!owner) return;
        AppUtils::showVideo([owner, ids](float reward) {
            if (reward == AppUtils::kRewarded) {
                SaveManager& save = SaveManager::getInstance();
                const bool saved = save.update([&] {
                    for (int id : ids) save.addInt(SaveKey::VideoPowerUps, id);
                });
                if (!saved) SaveNotice::afterCommit();
                ShopManager::getInstance().reload();
                hide(*owner);
            }
            setVisibleIfAny(*owner, kOfferName, false);
        });
    });
}

void UnlockOffer::hide(BaseLayer& screen) {
    for (const auto& child : screen.getChildren())
        if (child->getName() == kItemName) child->setVisible(false);
    setVisibleIfAny(screen, kSlotName, false);
    setVisibleIfAny(screen, kLabelName, false);
    setVisibleIfAny(screen, kOfferName, false);
}
