// The shop's costume mode: the list of the fighter's costumes over the dark veil, the
// selection of a row with its stat preview, and wearing a costume.
#include "screens/shop_layer.h"

#include "app/base_button.h"
#include "app/sound_utils.h"
#include "data/save_manager.h"
#include "data/shop_manager.h"
#include "engine/skeleton/skeleton_node.h"
#include "engine/ui/image_view.h"
#include "engine/ui/label.h"
#include "screens/save_notice.h"
#include "screens/shop_pictures.h"

namespace {

constexpr const char* kCostumeListName = "costume-list-bg";
constexpr const char* kFocusName = "costume-focus";
constexpr const char* kRowButton = "row";   // the row's invisible, full-size button
constexpr const char* kIconName = "icon";
constexpr const char* kTextName = "text";
constexpr const char* kEquipName = "button"; // "equip", on every row but the worn one
constexpr const char* kEquipPicture = "equip";
constexpr const char* kSelectSound = "u5.mp3";
constexpr const char* kEquipSound = "u8.mp3";
constexpr const char* kChangeAnimation = "win01";
constexpr const char* kPreviewAnimation = "win02";
constexpr const char* kEffectAnimation = "changecostume";
constexpr eng::Color4B kWhite{255, 255, 255, 255};

void setLit(eng::Node* row, bool lit) {
    if (!row) return;
    if (auto* text = dynamic_cast<eng::Label*>(row->getChildByName(kTextName)))
        text->setTextColor({kWhite.r, kWhite.g, kWhite.b, lit ? kWhite.a : ShopLayer::kDimmedTextAlpha});
    for (const char* name : {kEquipName, kIconName})
        if (auto* w = dynamic_cast<eng::Widget*>(row->getChildByName(name))) w->setEnabled(lit);
}

int bonus(const ShopCostume* costume, PowerUpEffect e) {
    return costume ? costume->getEffect(e) : 0;
}

ShopLayer* shopOf(eng::Node* node) {
    for (; node; node = node->getParent())
        if (auto* shop = dynamic_cast<ShopLayer*>(node)) return shop;
    return nullptr;
}

} // namespace

bool ShopLayer::isCostumeListOpen() const {
    const eng::Node* list = getChildByName(kCostumeListName);
    return list && list->isVisible();
}

eng::Node* ShopLayer::getCostumeRow(int id) const {
    const eng::Node* list = getChildByName(kCostumeListName);
    if (!list || !list->isVisible()) return nullptr;
    for (const auto& child : list->getChildren())
        if (child->getName() != kFocusName && child->getTag() == id) return child.get();
    return nullptr;
}

void ShopLayer::onChangeCostumeClicked() {
    eng::Node* list = getChildByName(kCostumeListName);
    if (!list) return;
    eng::Node* blur = getChildByName(kBlurName);
    if (!list->isVisible()) {
        addBonusValues(0, 0, 0, 0);
        list->setVisible(true);
        initCostumeList();
        if (blur) blur->setVisible(true);
        return;
    }
    list->removeAllChildren();
    selectedRow_ = nullptr;
    list->setVisible(false);
    if (blur) blur->setVisible(false);
    onItemClicked(selectedId_, highlight_);
}

void ShopLayer::initCostumeList() {
    eng::Node* list = getChildByName(kCostumeListName);
    if (!list) return;
    auto focus = eng::ImageView::create(kFocusName, eng::TextureResType::Plist);
    focus->setAnchorPoint({0.f, 1.f});
    focus->setVisible(false);
    list->addChild(focus, 0, kFocusName);
    selectedRow_ = nullptr;

    ShopManager& shop = ShopManager::getInstance();
    const int worn = SaveManager::getInstance().getInt(SaveKey::WornCostume, 0);
    const float top = list->getContentSize().height - kCostumeFirstRowGap;
    int r = 0;
    for (int id : shop.getCostumeIds()) {
        const ShopCostume& costume = shop.getCostumeById(id);
        auto row = eng::Node::create();
        row->setTag(id);
        row->setPosition(0.f, top - kCostumeRowStep * static_cast<float>(r++));

        auto tap = BaseButton::create("", "", "", eng::TextureResType::Local);
        tap->ignoreContentAdaptWithSize(false);
        tap->setContentSize(focus->getContentSize());
        tap->setAnchorPoint({0.f, 1.f});
        tap->setZoomScale(0.f);
        tap->addClickEventListener([](eng::Widget* sender) {
            if (ShopLayer* screen = shopOf(sender)) screen->onCostumeRowClicked(sender->getParent());
        });
        row->addChild(tap, 0, kRowButton);

        if (auto icon = ShopPictures::makePicture(costume.icon)) {
            icon->setAnchorPoint({0.f, 0.5f});
            icon->setPosition(kCostumeIconX, kCostumeRowMiddle);
            icon->setEnabled(false);
            row->addChild(icon, 1, kIconName);
        }
        auto text = eng::Label::create(costume.name, kCostumeFont, kCostumeTextSize);
        text->setAnchorPoint({0.f, 0.5f});
        text->setPosition(kCostumeTextX, kCostumeRowMiddle);
        text->setTextColor({kWhite.r, kWhite.g, kWhite.b, kDimmedTextAlpha});
        row->addChild(text, 1, kTextName);

        if (id == worn) {
            focus->setPosition(row->getPosition());
            focus->setVisible(true);
            setLit(row.get(), true);
            selectedRow_ = row.get();
        } else {
            auto equip = BaseButton::create(kEquipPicture, "equip-active", "", eng::TextureResType::Plist);
            equip->setAnchorPoint({0.f, 0.5f});
            equip->setPosition(kCostumeButtonX, kCostumeRowMiddle);
            equip->setEnabled(false);
            equip->setZoomScale(0.f);
            equip->addClickEventListener([id](eng::Widget* sender) {
                ShopLayer* screen = shopOf(sender);
                if (!screen) return;
                eng::RefPtr<ShopLayer> keep(screen); // closing the list removes this button
                screen->equipCostume(id);
                screen->onChangeCostumeClicked();
            });
            row->addChild(equip, 2, kEquipName);
        }
        list->addChild(row, 1);
    }
}

void ShopLayer::onCostumeRowClicked(eng::Node* row) {
    if (!row) return;
    if (row == selectedRow_) {
        // A second tap wears it; the worn costume's row has nothing to do.
        if (auto* equip = dynamic_cast<eng::Widget*>(row->getChildByName(kEquipName))) equip->releaseUpEvent();
        return;
    }
    SoundUtils::playSound(kSelectSound, BaseButton::kSoundPriority);
    if (eng::Node* list = getChildByName(kCostumeListName)) {
        if (eng::Node* focus = list->getChildByName(kFocusName)) {
            focus->setPosition(row->getPosition());
            focus->setVisible(true);
        }
    }
    setLit(selectedRow_, false);
    setLit(row, true);
    selectedRow_ = row;
    ShopManager& shop = ShopManager::getInstance();
    const ShopCostume* chosen = shop.getCostumeIds().count(row->getTag()) ? &shop.getCostumeById(row->getTag()) : nullptr;
    const ShopCostume* worn = ShopPictures::wornCostume();
    addBonusValues(bonus(chosen, PowerUpEffect::HP) - bonus(worn, PowerUpEffect::HP),
                   bonus(chosen, PowerUpEffect::ATK) - bonus(worn, PowerUpEffect::ATK),
                   bonus(chosen, PowerUpEffect::DEF) - bonus(worn, PowerUpEffect::DEF),
                   bonus(chosen, PowerUpEffect::SPEED) - bonus(worn, PowerUpEffect::SPEED));
}

void ShopLayer::equipCostume(int id) {
    ShopManager& shop = ShopManager::getInstance();
    if (!shop.getCostumeIds().count(id)) return;
    SoundUtils::playSound(kEquipSound, BaseButton::kSoundPriority);
    // Saved before the preview and the stats show it.
    if (!SaveManager::getInstance().setInt(SaveKey::WornCostume, id)) SaveNotice::afterCommit();
    if (auto* player = dynamic_cast<eng::SkeletonNode*>(getChildByName(kPlayerName))) {
        player->setSkin(shop.getCostumeById(id).skin);
        player->setAnimation(kChangeAnimation, false);
        player->addAnimation(kPreviewAnimation, true);
    }
    if (auto* effect = dynamic_cast<eng::SkeletonNode*>(getChildByName(kEffectName)))
        effect->setAnimation(kEffectAnimation, false);
    refreshPlayerStats();
}
