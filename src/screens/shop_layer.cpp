#include "screens/shop_layer.h"

#include <cstdio>
#include <stdexcept>

#include "app/base_button.h"
#include "app/layer_manager.h"
#include "app/sound_utils.h"
#include "app/ui_element.h"
#include "data/save_manager.h"
#include "data/shop_manager.h"
#include "data/skeleton_manager.h"
#include "data/stats_manager.h"
#include "engine/core/kv_store.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/scene/actions.h"
#include "engine/scene/director.h"
#include "engine/skeleton/skeleton_node.h"
#include "engine/ui/color_layer.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/row_layout.h"
#include "platform/app_utils.h"
#include "screens/save_notice.h"
#include "screens/screen_widgets.h"
#include "screens/select_level_layer.h"
#include "screens/select_zone_layer.h"
#include "screens/shop_pictures.h"

namespace {

constexpr const char* kSelectSound = "u10.mp3";
constexpr const char* kBoughtSound = "u17.mp3";
constexpr const char* kTooPoorSound = "u19.mp3";
constexpr const char* kUnlockedKey = "unlockNowSuccess";
constexpr const char* kMaxLevel01Key = "maxLevel01";
constexpr const char* kMaxLevel02Key = "maxLevel02";
constexpr const char* kPreviewAnimation = "win02";
constexpr std::uint8_t kBlurOpacity = 200;
// Not enough gold: the price and the gold counter flash red and pulse, so a device
// with its sound off shows why nothing was bought.
constexpr eng::Color3B kTooPoorTint{255, 70, 60};
constexpr eng::Color3B kNoTint{255, 255, 255};
constexpr float kTooPoorPulse = 1.25f;  // scale at a pulse's peak
constexpr float kTooPoorBeat = 0.12f;   // s up, and again down
constexpr float kTooPoorHold = 0.5f;    // s the red stays after the two pulses
constexpr int kTooPoorTag = 19;

void flashTooPoor(eng::Node* node) {
    if (!node) return;
    node->stopActionByTag(kTooPoorTag);
    node->setScale(1.f);
    node->setColor(kTooPoorTint);
    auto flash = eng::Sequence::create({eng::ScaleTo::create(kTooPoorBeat, kTooPoorPulse), eng::ScaleTo::create(kTooPoorBeat, 1.f),
                                        eng::ScaleTo::create(kTooPoorBeat, kTooPoorPulse), eng::ScaleTo::create(kTooPoorBeat, 1.f),
                                        eng::DelayTime::create(kTooPoorHold),
                                        eng::CallFunc::create([node] { node->setColor(kNoTint); })});
    flash->setTag(kTooPoorTag);
    node->runAction(flash);
}

// The stats a screen adds up: the level's, then power-ups and the costume on top.
struct StatSums {
    int hp = 0, atk = 0, def = 0, speed = 0;
};

std::string formatted(const char* format, int a, int b = 0) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

void setShown(eng::Node* node, bool shown) {
    if (node) node->setVisible(shown);
}

int savedInt(SaveKey key, int def) {
    return SaveManager::getInstance().getInt(key, def);
}

// The level's record, or null for a level the stats do not have (a damaged save).
const Stats* levelStats(int level) {
    try {
        return &StatsManager::getInstance().getPlayerStatsByLevel(level);
    } catch (const std::out_of_range&) {
        return nullptr;
    }
}

} // namespace

eng::RefPtr<ShopLayer> ShopLayer::create() {
    return eng::create<ShopLayer>();
}

ShopLayer::~ShopLayer() {
    eng::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(kSheet);
}

eng::RefPtr<BaseLayer> ShopLayer::getBackLayer() {
    switch (_backLayer) {
    case kZoneMap: return SelectZoneLayer::create();
    case kLevelMap: return SelectLevelLayer::create();
    default: return nullptr;
    }
}

void ShopLayer::onBackPressed() {
    if (eng::Node* blur = getChildByName(kBlurName); blur && blur->isVisible()) {
        releaseButton("change-costume");
        return;
    }
    BaseLayer::onBackPressed();
}

bool ShopLayer::init() {
    if (!BaseLayer::init()) return false;
    // Kept while the shop lives: the description panel makes icons from it on every tap.
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kSheet);
    initItemlist();
    showLevel();
    ScreenWidgets::onClick(getChildByName("purchase"), [this](eng::Widget*) { buySelected(); });
    ScreenWidgets::onClick(getChildByName("unlockNow"), [this](eng::Widget*) { unlockSelectedByVideo(); });
    if (eng::Node* costumes = getChildByName("costume-list-bg")) {
        costumes->setVisible(false);
        costumes->setLocalZOrder(kCostumeListZ);
    }
    if (eng::Node* change = getChildByName("change-costume")) {
        change->setLocalZOrder(kChangeCostumeZ);
        ScreenWidgets::onClick(change, [this](eng::Widget*) { onChangeCostumeClicked(); });
    }
    addBlurLayer();
    addPreview();
    return true;
}

void ShopLayer::onEnter() {
    BaseLayer::onEnter();
    if (SoundUtils::getLastMusic() != kMusic) SoundUtils::playMusic(kMusic, true);
    refreshPlayerStats();
    refreshItemList();
}

void ShopLayer::showLevel() {
    const int level = savedInt(SaveKey::PlayerLevel, 1);
    const int experience = savedInt(SaveKey::Experience, 0);
    const Stats* stats = levelStats(level);
    const int needed = stats ? stats->getInt("EXP", 0) : 0;
    ScreenWidgets::setText(getChildByName("playerLevel"), formatted("%d", level));
    eng::Node* mark1 = getChildByName("max-level01");
    eng::Node* mark2 = getChildByName("max-level02");
    if (level >= kMaxPlayerLevel) {
        // The two marks take turns, each toggling on its own timer.
        setShown(mark2, false);
        if (mark1) schedule(kMaxLevel01Key, [mark1](float) { mark1->setVisible(!mark1->isVisible()); }, kMaxLevelBlink);
        if (mark2) schedule(kMaxLevel02Key, [mark2](float) { mark2->setVisible(!mark2->isVisible()); }, kMaxLevelBlink);
        setShown(getChildByName("playerExp"), false);
    } else {
        setShown(mark1, false);
        setShown(mark2, false);
        setShown(getChildByName("max-text"), false);
        setShown(getChildByName("max-exp"), false);
        ScreenWidgets::setText(getChildByName("playerExp"), formatted("%d / %d", experience, needed));
    }
}

void ShopLayer::addBlurLayer() {
    const eng::Size visible = eng::Director::getInstance().getVisibleSize();
    auto blur = eng::ColorLayer::create({0, 0, 0, 255}, visible.width, visible.height);
    if (!blur) return;
    blur->setOpacity(kBlurOpacity);
    blur->setPosition(eng::Director::getInstance().getVisibleOrigin());
    blur->setVisible(false);
    // While it shows, nothing under it can be touched.
    auto touches = eng::TouchListener::create();
    touches->swallowTouches = true;
    eng::Node* node = blur.get();
    touches->onTouchBegan = [node](const eng::Touch&) { return node->isVisible(); };
    blur->addEventListener(touches);
    addChild(blur, kBlurZ, kBlurName);
}

void ShopLayer::addPreview() {
    SkeletonManager& skeletons = SkeletonManager::getInstance();
    const float height = eng::Director::getInstance().getVisibleSize().height;
    const eng::Vec2 at{kPreviewX, kPreviewY * height / 720.f};
    if (auto player = skeletons.newSkeleton(skeletons.getCurrentPlayerSkel())) {
        const std::string skin = ShopPictures::wornSkin();
        if (!skin.empty()) player->setSkin(skin);
        player->setPosition(at);
        player->setRotationSkewY(180.f); // faces left, into the shop
        player->setAnimation(kPreviewAnimation, true);
        addChild(player, kPreviewZ, kPlayerName);
    }
    if (auto effect = skeletons.newSkeleton(SkeletonType::ShopEffect)) {
        effect->setPosition(at.x, at.y + kEffectAbove);
        addChild(effect, kPreviewZ, kEffectName);
    }
}

void ShopLayer::initItemlist() {
    auto list = eng::ListView::create({kListWidth, kListHeight});
    if (!list) return;
    list->setAnchorPoint({0.f, 1.f});
    list->setPosition(kListX, kListTop);
    list->setBounceEnabled(true);
    ShopManager& shop = ShopManager::getInstance();
    eng::RefPtr<eng::RowLayout> row;
    int index = 0;
    int firstId = 0;
    eng::Node* firstHighlight = nullptr;
    for (int id : shop.getPowerUpIds()) {
        if (index % kItemsPerRow == 0) {
            row = eng::RowLayout::create({kListWidth, kRowHeight});
            list->pushBackItem(row);
        }
        eng::RefPtr<eng::Node> item = ShopPictures::makeItem(shop.getPowerUpById(id), {kItemStep, kRowHeight});
        item->setTag(id);
        eng::Node* highlight = item->getChildByName(ShopPictures::kHighlight);
        if (auto* card = dynamic_cast<eng::Widget*>(item->getChildByName(ShopPictures::kCard))) {
            // Through the sender: the card must not hold the screen that holds it.
            card->addTouchEventListener([id, highlight](eng::Widget* sender, eng::TouchEventType type) {
                if (type != eng::TouchEventType::Ended) return;
                SoundUtils::playSound(kSelectSound, BaseButton::kSoundPriority);
                for (eng::Node* n = sender; n; n = n->getParent())
                    if (auto* screen = dynamic_cast<ShopLayer*>(n)) {
                        screen->onItemClicked(id, highlight);
                        return;
                    }
            });
        }
        row->addItem(item);
        if (index == 0) {
            firstId = id;
            firstHighlight = highlight;
        }
        ++index;
    }
    list_ = list.get();
    addChild(list, 0, kListName);
    if (firstHighlight) onItemClicked(firstId, firstHighlight);
}

eng::Node* ShopLayer::getItemNode(int id) const {
    if (!list_) return nullptr;
    for (const auto& row : list_->getItems())
        if (eng::Node* item = row->getChildByTag(id)) return item;
    return nullptr;
}

void ShopLayer::onItemClicked(int id, eng::Node* highlight) {
    PowerUpItem* item = nullptr;
    try {
        item = &ShopManager::getInstance().getPowerUpById(id);
    } catch (const std::out_of_range&) {
        return;
    }
    setShown(highlight_, false);
    setShown(highlight, true);
    highlight_ = highlight;
    selectedId_ = id;

    eng::RefPtr<BaseButton> icon;
    if (eng::Node* slot = getChildByName("desc-slot")) {
        slot->removeAllChildren();
        icon = BaseButton::create(item->icon, "", "", eng::TextureResType::Plist);
        if (icon) {
            icon->setTouchEnabled(false);
            icon->setAnchorPoint({0.5f, 0.5f});
            const eng::Size box = slot->getContentSize();
            icon->setPosition(box.width / 2, box.height / 2);
            slot->addChild(icon);
        }
    }
    eng::Node* purchase = getChildByName("purchase");
    eng::Node* unlockNow = getChildByName("unlockNow");
    setShown(purchase, true);
    setShown(unlockNow, false);
    addBonusValues(0, 0, 0, 0);

    if (item->locked) {
        setShown(purchase, false);
        if (AppUtils::isVideoLoaded()) setShown(unlockNow, true);
        else AppUtils::loadVideo();
        if (icon) icon->setEnabled(false);
        setShown(getChildByName("itemName"), false);
        setShown(getChildByName("itemGold"), false);
        setShown(getChildByName("desc-gold"), false);
        ScreenWidgets::setText(getChildByName("itemDesc"), kLockedText);
        return;
    }
    for (const char* name : {"itemName", "itemGold", "desc-gold"}) setShown(getChildByName(name), true);
    ScreenWidgets::setText(getChildByName("itemName"), item->name);
    ScreenWidgets::setText(getChildByName("itemGold"), formatted("%d", item->price));
    ScreenWidgets::setText(getChildByName("itemDesc"), item->getDesc());
    if (item->bought) {
        setShown(purchase, false);
    } else {
        addBonusValues(item->getEffectValue(PowerUpEffect::HP), item->getEffectValue(PowerUpEffect::ATK),
                       item->getEffectValue(PowerUpEffect::DEF), item->getEffectValue(PowerUpEffect::SPEED));
    }
}

void ShopLayer::buySelected() {
    ShopManager& shop = ShopManager::getInstance();
    try {
        const PowerUpItem& item = shop.getPowerUpById(selectedId_);
        if (item.locked || item.bought) return; // only offered for an open, unbought item
    } catch (const std::out_of_range&) {
        return;
    }
    // The purchase is saved inside buyPowerUpItem, before anything shows it.
    if (!shop.buyPowerUpItem(selectedId_)) {
        SoundUtils::playSound(kTooPoorSound, BaseButton::kSoundPriority);
        flashTooPoor(getChildByName("itemGold"));
        flashTooPoor(getChildByName("playerGold"));
        return;
    }
    SoundUtils::playSound(kBoughtSound, BaseButton::kSoundPriority);
    // Bought in memory even when the store failed; the player hears of that.
    if (eng::KeyValueStore::getInstance().hasUnsavedChanges()) SaveNotice::afterCommit();
    refreshItemList();
    refreshPlayerStats();
    onItemClicked(selectedId_, highlight_);
}

void ShopLayer::unlockSelectedByVideo() {
    const int id = selectedId_;
    // Held until the video closes: its answer must find this screen.
    eng::RefPtr<ShopLayer> self(this);
    AppUtils::showVideo([self, id](float reward) {
        if (reward == AppUtils::kRewarded) {
            // Saved before the screen shows the unlock.
            if (!SaveManager::getInstance().addInt(SaveKey::VideoPowerUps, id)) SaveNotice::afterCommit();
            ShopManager::getInstance().reload();
            self->scheduleOnce(kUnlockedKey, 0.f, [raw = self.get(), id](float) {
                raw->refreshItemList();
                if (eng::Node* item = raw->getItemNode(id))
                    raw->onItemClicked(id, item->getChildByName(ShopPictures::kHighlight));
            });
        }
        setShown(self->getChildByName("unlockNow"), false);
    });
}

void ShopLayer::refreshItemList() {
    ShopManager& shop = ShopManager::getInstance();
    for (int id : shop.getPowerUpIds()) {
        eng::Node* node = getItemNode(id);
        if (!node) continue;
        const PowerUpItem& item = shop.getPowerUpById(id);
        if (!item.locked) {
            if (auto* icon = dynamic_cast<eng::Widget*>(node->getChildByName(ShopPictures::kIcon))) icon->setEnabled(true);
            setShown(node->getChildByName(ShopPictures::kLocked), false);
        }
        if (item.bought) setShown(node->getChildByName(ShopPictures::kEquipped), true);
    }
}

void ShopLayer::refreshPlayerStats() {
    StatSums sum;
    if (const Stats* stats = levelStats(savedInt(SaveKey::PlayerLevel, 1))) {
        sum = {stats->getInt("HP", 0), stats->getInt("ATK", 0), stats->getInt("DEF", 0), stats->getInt("MoveSpeed", 0)};
    }
    ShopManager& shop = ShopManager::getInstance();
    for (int id : SaveManager::getInstance().getInts(SaveKey::BoughtPowerUps)) {
        try {
            const PowerUpItem& item = shop.getPowerUpById(id);
            sum.hp += item.getEffectValue(PowerUpEffect::HP);
            sum.atk += item.getEffectValue(PowerUpEffect::ATK);
            sum.def += item.getEffectValue(PowerUpEffect::DEF);
            sum.speed += item.getEffectValue(PowerUpEffect::SPEED);
        } catch (const std::out_of_range&) {
            // An id the catalog no longer has adds nothing.
        }
    }
    if (const ShopCostume* worn = ShopPictures::wornCostume()) {
        sum.hp += worn->getEffect(PowerUpEffect::HP);
        sum.atk += worn->getEffect(PowerUpEffect::ATK);
        sum.def += worn->getEffect(PowerUpEffect::DEF);
        sum.speed += worn->getEffect(PowerUpEffect::SPEED);
    }
    ScreenWidgets::setText(getChildByName("playerGold"), formatted("%d", savedInt(SaveKey::Gold, 0)));
    ScreenWidgets::setText(getChildByName("playerHp"), formatted("%d", sum.hp));
    ScreenWidgets::setText(getChildByName("playerAtk"), formatted("%d", sum.atk));
    ScreenWidgets::setText(getChildByName("playerDef"), formatted("%d", sum.def));
    ScreenWidgets::setText(getChildByName("playerSpeed"), formatted("%d", sum.speed));
}

void ShopLayer::addBonusValues(int hp, int atk, int def, int speed) {
    auto show = [this](const char* name, int value) {
        std::string text;
        if (value > 0) text = formatted("+%d", value);
        else if (value < 0) text = "-" + std::to_string(-static_cast<long long>(value));
        ScreenWidgets::setText(getChildByName(name), text);
    };
    show("playerHpBonus", hp);
    show("playerAtkBonus", atk);
    show("playerDefBonus", def);
    show("playerSpeedBonus", speed);
}
