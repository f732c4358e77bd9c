#include "screens/shop_pictures.h"

#include "app/base_button.h"
#include "app/ui_element.h"
#include "data/power_up_item.h"
#include "data/save_manager.h"
#include "data/shop_manager.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/ui/image_view.h"

eng::RefPtr<eng::Node> ShopPictures::makeItem(const PowerUpItem& item, eng::Size cell) {
    auto node = eng::Node::create();
    node->setContentSize(cell);
    auto place = [&node, cell](const eng::RefPtr<eng::Node>& picture, const char* name) {
        if (!picture) return;
        picture->setAnchorPoint({0.f, 1.f});
        picture->setPosition(0.f, cell.height);
        node->addChild(picture, 0, name);
    };
    auto highlight = eng::ImageView::create(kHighlight, eng::TextureResType::Plist);
    highlight->setVisible(false);
    place(highlight, kHighlight);

    auto card = eng::ImageView::create(kCard, eng::TextureResType::Plist);
    card->setTouchEnabled(true);
    place(card, kCard);

    auto icon = BaseButton::create(item.icon, "", "", eng::TextureResType::Plist);
    if (icon) {
        icon->setTouchEnabled(false);
        icon->setZoomScale(0.f);
        icon->setEnabled(!item.locked);
    }
    place(icon, kIcon);

    auto equipped = eng::ImageView::create(kEquipped, eng::TextureResType::Plist);
    equipped->setVisible(item.bought);
    place(equipped, kEquipped);

    auto locked = eng::ImageView::create(kLocked, eng::TextureResType::Plist);
    locked->setVisible(item.locked);
    place(locked, kLocked);
    return node;
}

eng::RefPtr<BaseButton> ShopPictures::makePicture(const std::string& picture) {
    eng::RefPtr<BaseButton> button;
    if (eng::SpriteFrameCache::getInstance().getSpriteFrameByName(picture)) {
        button = BaseButton::create(picture, "", "", eng::TextureResType::Plist);
    } else {
        std::string file = picture;
        UIElement::getFilePath(file);
        button = BaseButton::create(file, "", "", eng::TextureResType::Local);
    }
    if (button) {
        button->setTouchEnabled(false);
        button->setZoomScale(0.f);
    }
    return button;
}

const ShopCostume* ShopPictures::wornCostume() {
    const int id = SaveManager::getInstance().getInt(SaveKey::WornCostume, 0);
    ShopManager& shop = ShopManager::getInstance();
    if (shop.getCostumeIds().count(id) == 0) return nullptr;
    return &shop.getCostumeById(id);
}

std::string ShopPictures::wornSkin() {
    const ShopCostume* worn = wornCostume();
    return worn ? worn->skin : std::string();
}
