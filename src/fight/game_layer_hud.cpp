// The fight screen's HUD: the "Game" layout's widgets wired to the fight, the skill
// cooldowns, the avatar's special attack, the bars, the level banner and kill words.
#include "fight/game_layer.h"
#include "app/warning.h"

#include <cstdio>
#include <stdexcept>

#include "app/base_button.h"
#include "data/game_config.h"
#include "app/sound_utils.h"
#include "data/level_manager.h"
#include "data/save_manager.h"
#include "data/shop_manager.h"
#include "data/skeleton_manager.h"
#include "enemies/boss.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/scene/actions.h"
#include "engine/scene/director.h"
#include "engine/skeleton/skeleton_node.h"
#include "engine/ui/image_view.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "fight/fight_hand_over.h"
#include "fighters/message_dispatcher.h"
#include "fighters/player.h"

namespace {

constexpr const char* kHudSheet = "game.plist"; // costume and boss avatars
constexpr eng::Color3B kHpTint{177, 32, 32};
constexpr eng::Color3B kLastHitTint{255, 145, 27};
constexpr float kBossFrameInset = 5.f;      // points of the boss frame the fill does not cover
constexpr float kBlinkTime = 1.f;           // s
constexpr int kBlinkCount = 5;
constexpr float kBannerStay = 1.f;          // s the level banner stays after its animation
constexpr const char* kBannerName = "startEffect";
constexpr const char* kRemoveBannerKey = "removeStartEffect";
constexpr eng::Vec2 kKillWordsFromTopRight{160.f, 200.f};
constexpr int kUiSoundPriority = 1;

// The held controls' buttons and pressed looks, in the order of held_.
struct HeldNames {
    const char* button;
    const char* pressedLook;
};
constexpr HeldNames kHeldNames[] = {{"moveLeftButton", "move-left-active"},
                                    {"moveRightButton", "move-right-active"},
                                    {"jumpButton", "jump-active"},
                                    {"atkPowerButton", "atk-power-active"}};

// Boss avatars by BossType.
constexpr const char* kBossAvatars[] = {"", "sahagin", "harpy", "lamia", "fenrir"};

std::string formatted(const char* format, int value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

float cooldownOf(int skill) {
    const float t[] = {GameConfig::CountdownSkill01, GameConfig::CountdownSkill02, GameConfig::CountdownSkill03,
                       GameConfig::CountdownSkill04};
    return t[skill];
}

float widthOf(const eng::Node* n) { return n ? n->getContentSize().width : 0.f; }

eng::RefPtr<eng::RepeatForever> makeBlink(int tag) {
    auto blink = eng::RepeatForever::create(eng::Blink::create(kBlinkTime, kBlinkCount));
    blink->setTag(tag);
    return blink;
}

} // namespace

void GameLayer::initUIs() {
    // The sheet is in the frame cache only while the HUD's own pictures are made.
    auto& frames = eng::SpriteFrameCache::getInstance();
    frames.addSpriteFramesWithFile(kHudSheet);
    initBars();
    initPause();
    initHeldControls();
    specialHint_ = hud_->getChildByName("special-atk");
    if (specialHint_) specialHint_->setVisible(false);
    initSkills();
    initAvatars();
    frames.removeSpriteFramesFromFile(kHudSheet);
    placeTouchControls();
    initBanner();

    auto words = SkeletonManager::getInstance().newSkeleton(SkeletonType::PraiseText);
    if (words) {
        const eng::Director& director = eng::Director::getInstance();
        const eng::Vec2 origin = director.getVisibleOrigin();
        const eng::Size visible = director.getVisibleSize();
        words->setPosition(origin.x + visible.width - kKillWordsFromTopRight.x,
                           origin.y + visible.height - kKillWordsFromTopRight.y);
        hud_->addChild(words);
        killWords_ = words.get();
    }
}

void GameLayer::initBars() {
    hpBar_ = hud_->getChildByName("hp-bar");
    hpFill_ = hud_->getChildByName("hp-status");
    rageBar_ = hud_->getChildByName("rage-bar");
    rageFill_ = hud_->getChildByName("rage-status");
    bossBar_ = hud_->getChildByName("boss-hp-bar");
    bossFill_ = hud_->getChildByName("boss-hp-status");
    goldText_ = dynamic_cast<eng::Label*>(hud_->getChildByName("goldText"));
    enemyText_ = dynamic_cast<eng::Label*>(hud_->getChildByName("enemyText"));
    if (hpFill_) {
        hpFill_->setColor(kHpTint);
        auto segment = eng::ImageView::create("hp-status", eng::TextureResType::Plist);
        if (segment) {
            segment->setAnchorPoint(hpFill_->getAnchorPoint());
            segment->setPosition(hpFill_->getPosition());
            segment->setScaleY(hpFill_->getScaleY());
            segment->setColor(kLastHitTint);
            segment->setVisible(false);
            hud_->addChild(segment, hpFill_->getLocalZOrder(), "last-hit");
            lastHit_ = segment.get();
        }
    }
    if (!getBoss()) {
        if (bossBar_) bossBar_->setVisible(false);
        if (bossFill_) bossFill_->setVisible(false);
    }
}

void GameLayer::initPause() {
    auto* pause = dynamic_cast<BaseButton*>(hud_->getChildByName("pause"));
    if (!pause) return;
    pause_ = pause;
    // The sound plays after the pause screen is up, not on the release itself.
    const std::string sound = pause->getSoundPath();
    pause->setSoundPath("");
    pause->addClickEventListener([this, sound](eng::Widget*) {
        showWaitingPopup(FightHandOvers::get().showPause);
        SoundUtils::playSound(sound, kUiSoundPriority);
    });
}

void GameLayer::initHeldControls() {
    for (std::size_t i = 0; i < std::size(kHeldNames); ++i) {
        eng::Node* look = hud_->getChildByName(kHeldNames[i].pressedLook);
        if (look) look->setVisible(false);
        held_[i].pressedLook = look;
        auto* button = dynamic_cast<eng::Button*>(hud_->getChildByName(kHeldNames[i].button));
        if (!button) continue;
        held_[i].button = button;
        button->addTouchEventListener([this](eng::Widget* sender, eng::TouchEventType type) { processControls(sender, type); });
    }
}

void GameLayer::placeTouchControls() {
    touchHud_.collect(hud_.get());
    for (int i = 0; i < kSkillCount; ++i)
        touchHud_.addPicture(static_cast<TouchControl>(static_cast<int>(TouchControl::Skill1) + i),
                             skills_[static_cast<std::size_t>(i)].overlay);
    touchHud_.place(TouchLayout::getActive(), eng::Director::getInstance().getVisibleSize().height);
}

void GameLayer::initSkills() {
    for (int i = 0; i < kSkillCount; ++i) {
        SkillSlot& slot = skills_[static_cast<std::size_t>(i)];
        auto* button = dynamic_cast<eng::Button*>(hud_->getChildByName(formatted("skill%02d", i + 1)));
        slot.bright = hud_->getChildByName(formatted("skill%02d-bright", i + 1));
        if (slot.bright) slot.bright->setVisible(false);
        if (!button) continue;
        slot.button = button;
        button->setZoomScale(0.f);
        auto overlay = eng::Sprite::create("countdown.png");
        overlay->setAnchorPoint(button->getAnchorPoint());
        overlay->setPosition(button->getPosition());
        hud_->addChild(overlay);
        slot.overlay = overlay.get();
        slot.width = overlay->getContentSize().width;
        model_.getCooldowns().setUp(i, overlay->getContentSize().height, cooldownOf(i));
        overlay->schedule(formatted("countdown%02d", i + 1), [this, i](float) { tickSkill(i); }, SkillCooldowns::kTick);
        const FightControl control = static_cast<FightControl>(static_cast<int>(FightControl::Skill1) + i);
        button->addTouchEventListener([this, control](eng::Widget*, eng::TouchEventType type) {
            if (type == eng::TouchEventType::Began) onControl(control, true);
        });
    }
}

void GameLayer::initAvatars() {
    const int costumeId = SaveManager::getInstance().getInt(SaveKey::WornCostume, 0);
    std::string picture;
    try {
        picture = ShopManager::getInstance().getCostumeById(costumeId).avatar;
    } catch (const std::out_of_range&) {
        // A worn costume the catalog no longer has: the fight goes on without its face.
        warn(ShopManager::kCostumesFile, "costume " + std::to_string(costumeId),
             "not in the catalog, though worn; the fight shows no avatar");
    }
    auto avatar = eng::ImageView::create(picture, eng::TextureResType::Plist);
    if (avatar) {
        avatar->setAnchorPoint({0.f, 1.f});
        if (eng::Node* at = hud_->getChildByName("avatar-node")) avatar->setPosition(at->getPosition());
        avatar->setTouchEnabled(true);
        avatar->addTouchEventListener([this](eng::Widget* sender, eng::TouchEventType type) { processControls(sender, type); });
        hud_->addChild(avatar, 0, "avatar");
        avatar_ = avatar.get();
    }
    if (!getBoss()) return;
    Zone* zone = LevelManager::getInstance().getCurrentZone();
    const Level* level = zone ? zone->getCurrentLevel() : nullptr;
    const int bossType = level ? static_cast<int>(level->bossType) : 0;
    if (bossType > 0 && bossType < static_cast<int>(std::size(kBossAvatars))) {
        auto face = eng::ImageView::create(kBossAvatars[bossType], eng::TextureResType::Plist);
        face->setAnchorPoint({0.f, 1.f});
        if (eng::Node* at = hud_->getChildByName("boss-avatar")) face->setPosition(at->getPosition());
        hud_->addChild(face, 0, "boss-face");
    }
    if (eng::Node* icon = hud_->getChildByName("ic-monster")) icon->setVisible(false);
    if (enemyText_) enemyText_->setVisible(false);
}

void GameLayer::initBanner() {
    SkeletonManager& skeletons = SkeletonManager::getInstance();
    eng::RefPtr<eng::SkeletonNode> banner;
    std::string animation;
    if (getBoss()) {
        banner = skeletons.newSkeleton(SkeletonType::WarningBanner);
        animation = "warning";
    } else {
        banner = skeletons.newSkeleton(SkeletonType::StageTitle);
        if (banner) banner->setSkin(formatted("zone%02d", zoneIndex_ + 1));
        animation = formatted("stage%02d", levelIndex_ + 1);
    }
    if (!banner) return;
    const eng::Director& director = eng::Director::getInstance();
    const eng::Vec2 origin = director.getVisibleOrigin();
    const eng::Size visible = director.getVisibleSize();
    banner->setPosition(origin.x + visible.width / 2.f, origin.y + visible.height / 2.f);
    hud_->addChild(banner, 0, kBannerName);
    eng::Node* hud = hud_.get();
    banner->setAnimation(animation, false, [hud] {
        hud->scheduleOnce(kRemoveBannerKey, kBannerStay, [hud](float) {
            if (eng::Node* b = hud->getChildByName(kBannerName)) b->removeFromParent();
        });
    });
}

bool GameLayer::isSkillReady(int i) const { return model_.getCooldowns().isReady(i); }

void GameLayer::showSkillCover(int i) {
    const SkillSlot& slot = skills_[static_cast<std::size_t>(i)];
    if (!slot.overlay) return;
    const float cover = model_.getCooldowns().getCover(i);
    slot.overlay->setTextureRect(cover != 0.f ? eng::Rect(0.f, 0.f, slot.width, cover) : eng::Rect(0.f, 0.f, 0.f, 0.f));
}

void GameLayer::tickSkill(int i) {
    const bool becameReady = model_.getCooldowns().tick(i);
    showSkillCover(i);
    SkillSlot& slot = skills_[static_cast<std::size_t>(i)];
    if (becameReady && slot.bright) slot.bright->runAction(makeBlink(kSkillBlinkTag));
}

void GameLayer::pressSkill(int i) {
    if (!getPlayer() || !isSkillReady(i)) return;
    const auto message = static_cast<MessageType>(static_cast<int>(MessageType::Skill01) + i);
    if (!MessageDispatcher::getInstance().discharge(getPlayer(), message)) return;
    model_.getCooldowns().restart(i);
    showSkillCover(i);
    SkillSlot& slot = skills_[static_cast<std::size_t>(i)];
    if (slot.bright) {
        slot.bright->stopActionByTag(kSkillBlinkTag);
        slot.bright->setVisible(false);
    }
}

void GameLayer::pressAvatar() {
    if (!getPlayer() || !getPlayer()->isRageFull()) return;
    if (!MessageDispatcher::getInstance().discharge(getPlayer(), MessageType::SpecialAttack)) return;
    getPlayer()->decreaseRage(Player::kFullRage);
    if (specialHint_) {
        specialHint_->stopActionByTag(kSpecialHintBlinkTag);
        specialHint_->setVisible(false);
    }
    specialBlinking_ = false;
    if (eng::Node* arrow = getChildByName(kArrowName)) arrow->removeFromParent();
}

void GameLayer::updateHealthBar(float) {
    if (!getPlayer()) return;
    const float hpFillWidth = widthOf(hpFill_);
    if (hpBar_ && hpFill_ && hpFillWidth > 0.f) {
        const float full = widthOf(hpBar_) / hpFillWidth;
        hpFill_->setScaleX(getPlayer()->getHp() * full);
        if (lastHit_) {
            const float lost = getPlayer()->getLastDamageFraction();
            lastHit_->setVisible(lost > 0.f);
            if (lost > 0.f) {
                lastHit_->setScaleX(full * lost);
                // The lost part sits past the fill's end: to its right, or to its left when a
                // left-handed layout anchors the bar at its right end.
                const float away = hpFill_->getAnchorPoint().x < 0.5f ? 1.f : -1.f;
                lastHit_->setPositionX(hpFill_->getPositionX() + away * hpFillWidth * hpFill_->getScaleX());
            }
        }
    }
    if (rageBar_ && rageFill_ && widthOf(rageFill_) > 0.f)
        rageFill_->setScaleX(widthOf(rageBar_) / widthOf(rageFill_) * (getPlayer()->getRage() / Player::kFullRage));
    if (getBoss() && bossBar_ && bossFill_ && widthOf(bossFill_) > 0.f)
        bossFill_->setScaleX(getBoss()->getHp() * ((widthOf(bossBar_) - kBossFrameInset) / widthOf(bossFill_)));
}
