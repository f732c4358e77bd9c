// The emergency kit: dropped by the player when the fight goes badly, opened by a
// rewarded video, it gives one of four items: a large heal, slow regeneration, a
// blessing (no enemy blow lands, full rage, every skill ready) or berserk (more attack).
#include "fight/game_layer.h"

#include <cstdio>

#include "app/base_button.h"
#include "app/utils.h"
#include "data/skeleton_manager.h"
#include "engine/scene/actions.h"
#include "engine/scene/scheduler.h"
#include "engine/skeleton/skeleton_node.h"
#include "engine/ui/sprite.h"
#include "fight/rewarded_video.h"
#include "fighters/player.h"

namespace {

// Under the player (z 3) and beside her, toward the middle of the arena: the kit
// never hides her, whether it lands or she walks past it.
constexpr int kKitZ = 2;
constexpr float kKitBeside = 170.f;        // points between her feet and the kit's
constexpr float kKitLife = 12.f;           // s the kit waits to be tapped
constexpr eng::Size kKitTouchSize{150.f, 150.f};
constexpr float kBloodHeal = 50.f;         // percent, at once
constexpr float kRegeneration = 1.f;       // percent ...
constexpr float kRegenerationInterval = 10.f; // ... every this many s, for the rest of the fight
constexpr float kBlessingTime = 18.f;      // s before the blessing starts to fade
constexpr float kBerserkTime = 28.f;       // s before berserk starts to fade
constexpr float kBerserkAtk = 20.f;        // percent of attack
constexpr float kFadeTime = 2.f;           // s the lasting effect blinks before it ends
constexpr int kFadeBlinks = 20;

enum class SosItem { Blood, Heal, Blessing, Berserk };

const char* itemAnimation(SosItem item) {
    switch (item) {
    case SosItem::Blood: return "item_blood";
    case SosItem::Heal: return "item_heal";
    case SosItem::Blessing: return "item_blessing";
    case SosItem::Berserk: return "item_berserk";
    }
    return "";
}

// A quarter each: the first of the successive draws that succeeds.
SosItem drawSosItem() {
    if (Utils::isPercentRate(25, 100)) return SosItem::Blood;
    if (Utils::isPercentRate(25, 75)) return SosItem::Heal;
    if (Utils::isPercentRate(25, 50)) return SosItem::Blessing;
    return SosItem::Berserk;
}

std::string keyFor(const char* format, int kind) {
    char key[48];
    std::snprintf(key, sizeof key, format, kind);
    return key;
}

// Preloaded with the fight (kFightNamedSkeletons), so the kit's appearance reads no file.
eng::RefPtr<eng::SkeletonNode> makeSosSkeleton(const char* name) {
    return SkeletonManager::getInstance().newNamedSkeleton(name);
}

void playHealEffect(eng::SkeletonNode* effect) {
    effect->setAnimation("effect_heal", false);
    effect->addAnimation("effect_heal02", false);
}

} // namespace

bool GameLayer::isVideoLoaded() {
    if (!replaying_) {
        const bool loaded = RewardedVideo::get().isVideoLoaded();
        // Only changes are recorded: the question is asked every step while a kit is due.
        if (loaded != videoLoaded_) {
            noteEvent({frames_, FightControl::VideoLoaded, true, loaded ? 1 : 0});
            videoLoaded_ = loaded;
        }
    }
    return videoLoaded_;
}

bool GameLayer::showSOS(int kind) {
    if (!isVideoLoaded()) return false;
    if (!gameLayer_ || !getPlayer() || gameLayer_->getChildByName(kSosKitName)) return false;
    auto kit = makeSosSkeleton("sos-kit");
    if (!kit) return false;
    kit->setAnimation("appear", false);
    kit->addAnimation("idle", true);
    const eng::Vec2 feet = getPlayer()->getPosition();
    const float side = feet.x < kWorldWidth / 2.f ? 1.f : -1.f;
    kit->setPosition(feet.x + side * kKitBeside, feet.y);
    gameLayer_->addChild(kit, kKitZ, kSosKitName);
    kitKind_ = kind;

    eng::SkeletonNode* kitNode = kit.get();
    scheduleOnce(keyFor("disappearSOS_%d", kind), kKitLife, [this, kitNode](float) {
        kitNode->setAnimation("disappear", false, [this, kitNode] {
            kitNode->removeFromParent();
            kitKind_ = 0;
        });
    });

    auto touch = BaseButton::create("", "", "", eng::TextureResType::Local);
    if (touch) {
        touch->ignoreContentAdaptWithSize(false);
        touch->setContentSize(kKitTouchSize);
        touch->setAnchorPoint({0.5f, 0.f});
        touch->setPosition(0.f, 0.f);
        touch->setZoomScale(0.f);
        touch->addClickEventListener([this](eng::Widget*) { onControl(FightControl::Kit, true); });
        kit->addChild(touch);
    }
    return true;
}

void GameLayer::tapSosKit() {
    if (isGameOver() || kitKind_ == 0 || kitVideoShowing_) return;
    kitVideoShowing_ = true;
    // A replay has the video's result in its record.
    if (replaying_) return;
    std::weak_ptr<bool> alive = alive_;
    RewardedVideo::get().showVideo([this, alive](float reward) {
        // The result may come on the ad service's thread, and after the fight. Handed
        // to the main loop, it acts at the start of a step, where input does, and is
        // recorded there.
        const bool watched = reward >= RewardedVideo::kWatched;
        eng::Scheduler::performFunctionInMainThread([this, alive, watched] {
            if (alive.lock()) onControl(FightControl::VideoResult, true, watched ? 1 : 0);
        });
    });
}

void GameLayer::openSosKit(int kind, bool watched) {
    if (kind == 0) return;
    unschedule(keyFor("disappearSOS_%d", kind));
    if (gameLayer_) {
        if (eng::Node* kit = gameLayer_->getChildByName(kSosKitName)) kit->removeFromParent();
    }
    kitKind_ = 0;
    if (!watched) return;
    giveSosItem(kind);
}

void GameLayer::giveSosItem(int kind) {
    if (!getPlayer()) return;
    auto itemSkeleton = makeSosSkeleton("sos-item");
    auto effectSkeleton = makeSosSkeleton("effect-sos");
    if (!itemSkeleton || !effectSkeleton) return;
    getPlayer()->addChild(itemSkeleton);
    getPlayer()->addChild(effectSkeleton);
    eng::SkeletonNode* item = itemSkeleton.get();
    eng::SkeletonNode* effect = effectSkeleton.get();
    Player* player = getPlayer();
    const SosItem drawn = drawSosItem();

    if (drawn == SosItem::Heal) {
        player->increaseHpPercent(kRegeneration);
        playHealEffect(effect);
        player->schedule(keyFor("autoHPSOS_%d", kind), [player, effect](float) {
            player->increaseHpPercent(kRegeneration);
            playHealEffect(effect);
        }, kRegenerationInterval);
    }

    item->setAnimation(itemAnimation(drawn), false, [this, kind, drawn, player, item, effect] {
        switch (drawn) {
        case SosItem::Blood:
            if (player->getCurrentHp() >= 1) player->increaseHpPercent(kBloodHeal);
            effect->removeFromParent();
            break;
        case SosItem::Heal:
            break;
        case SosItem::Blessing: {
            model_.setEnemyAttacksSuspended(true);
            player->increaseRage(Player::kFullRage);
            model_.getCooldowns().clearAll();
            for (int i = 0; i < kSkillCount; ++i) showSkillCover(i);
            effect->setAnimation("effect_blessing", true);
            // Held: the timer is the screen's, the effect the player's, who may go first.
            eng::RefPtr<eng::SkeletonNode> held(effect);
            scheduleOnce(keyFor("removeSOSEffect_%d", kind), kBlessingTime, [this, held](float) {
                eng::SkeletonNode* node = held.get();
                node->runAction(eng::Sequence::create({eng::Blink::create(kFadeTime, kFadeBlinks),
                                                       eng::CallFunc::create([this, node] {
                                                           model_.setEnemyAttacksSuspended(false);
                                                           node->removeFromParent();
                                                       })}));
            });
            break;
        }
        case SosItem::Berserk: {
            // The end takes back exactly what the start gave: lowering by 20 % of the
            // raised attack would leave her weaker than before (100 -> 120 -> 96).
            const int before = player->getBaseAtk();
            player->increaseAtkPercent(kBerserkAtk);
            const int gained = player->getBaseAtk() - before;
            effect->setAnimation("effect_berserk", true);
            eng::RefPtr<eng::SkeletonNode> held(effect);
            eng::RefPtr<Player> holder(player);
            scheduleOnce(keyFor("removeSOSEffect_%d", kind), kBerserkTime, [held, holder, gained](float) {
                eng::SkeletonNode* node = held.get();
                Player* p = holder.get();
                node->runAction(eng::Sequence::create({eng::Blink::create(kFadeTime, kFadeBlinks),
                                                       eng::CallFunc::create([node, p, gained] {
                                                           p->addAtk(-gained);
                                                           node->removeFromParent();
                                                       })}));
            });
            break;
        }
        }
        item->removeFromParent();
    });
}
