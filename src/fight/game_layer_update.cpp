// The fight screen's per-step update: camera, counters, the fighters and their hits,
// kill rewards, item drops, kill words, waves and items.
#include "fight/game_layer.h"

#include <cstdio>
#include <utility>

#include "data/level_manager.h"
#include "enemies/boss.h"
#include "enemies/enemy.h"
#include "engine/core/random.h"
#include "engine/scene/actions.h"
#include "engine/skeleton/skeleton_node.h"
#include "engine/ui/label.h"
#include "fight/fight_tables.h"
#include "fighters/collectible_object.h"
#include "fighters/item_drop.h"
#include "fighters/player.h"

namespace {

constexpr float kLookAheadReturnSpeed = 400.f; // points/s back to the player once the boss has appeared
constexpr float kStreakWindow = 3.5f;          // s: kills within one window count as a streak
constexpr float kRagePerHit = 0.5f;            // percent for a blow that hurts without killing
constexpr float kRagePerKill = 1.f;            // percent
constexpr float kSpecialHintBlinkTime = 1.f;   // s
constexpr int kSpecialHintBlinks = 5;
constexpr float kSos1HpShare = 0.5f;           // the first kit: below half HP ...
constexpr float kSos1RemainingShare = 0.6f;    // ... with most of the level still to fight
constexpr float kSos2HpShare = 0.3f;           // the second kit: below 30 % HP

Level* currentLevel() {
    Zone* zone = LevelManager::getInstance().getCurrentZone();
    return zone ? zone->getCurrentLevel() : nullptr;
}

// Boxes that show nothing this frame touch nothing.
bool boxesTouch(const eng::Rect& a, const eng::Rect& b) {
    return a.size.width > 0.f && b.size.width > 0.f && a.intersectsRect(b);
}

} // namespace

void GameLayer::update(float dt) {
    if (script_) applyScriptedEvents();
    if (!player_) return;

    // While the boss makes its entrance the fighters stand still in the loop, but she
    // is seen walking in: only her skeleton moves on.
    if (!running_ && player_->getSkeleton()) player_->getSkeleton()->update(dt);

    updateCamera(dt);
    updateCounters();
    updateStreak(dt);

    const int hpBefore = player_->getCurrentHp();
    updateCharacters(dt);
    if (player_ && hpBefore > 0 && player_->getCurrentHp() < 1) failGame();
    if (!player_) return;

    updateHealthBar(dt);
    updateCollectibles();
    updateSpecialHint();
    updateSos();

    ++frames_;
    const bool acted = std::exchange(eventsActed_, false);
    FightSession::getInstance().checkStep(fightId_, frames_, acted, [this] { return computeStateHash(); });
    if (script_) postScriptStep();
}

void GameLayer::updateCamera(float dt) {
    cameraTarget_->setPosition(player_->getPositionX() + lookAhead_, player_->getPositionY());
    if (!introPlaying_ && lookAhead_ > 0.f) lookAhead_ = std::max(0.f, lookAhead_ - kLookAheadReturnSpeed * dt);
}

void GameLayer::updateCounters() {
    // The labels lay their text out again only when it changes.
    if (goldText_) {
        std::string gold = std::to_string(player_->getGold());
        if (gold != lastGoldText_) {
            goldText_->setString(gold);
            lastGoldText_ = std::move(gold);
        }
    }
    if (enemyText_ && enemyText_->isVisible()) {
        std::string count = "x " + std::to_string(enemiesRemaining_);
        if (count != lastEnemyText_) {
            enemyText_->setString(count);
            lastEnemyText_ = std::move(count);
        }
    }
}

void GameLayer::updateStreak(float dt) {
    // A fixed window: kills do not restart it.
    streakTimer_ += dt;
    if (streakTimer_ >= kStreakWindow) {
        killStreak_ = 0;
        streakTimer_ = 0.f;
    }
}

void GameLayer::updateCharacters(float dt) {
    if (!running_ || !player_) return;
    player_->update(dt);

    bool bossKilled = false;
    if (boss_) updateBoss(dt, bossKilled);

    int deadThisFrame = 0;
    std::vector<eng::RefPtr<Enemy>> removals;
    // The children as they were when the loop began: rewards may add items, and a
    // wave adds enemies only after it.
    const std::vector<eng::RefPtr<eng::Node>> children = enemies_->getChildren();
    for (const auto& child : children) {
        auto* enemy = dynamic_cast<Enemy*>(child.get());
        if (!enemy) continue;
        enemy->update(dt);
        if (bossKilled) {
            // The boss's fall ends its escort too, without rewards.
            enemy->die();
            continue;
        }
        if (enemy->isDead()) {
            removals.emplace_back(enemy);
            continue;
        }
        const int hpBefore = enemy->getCurrentHp();
        player_->checkTargetHit(enemy);
        if (!enemyAttacksSuspended_) enemy->checkTargetHit(player_.get());
        if (boss_ && boss_->isSpecialAttacking()) boss_->checkTargetHit(enemy);
        const int hp = enemy->getCurrentHp();
        if (hp > 0) {
            if (hp != hpBefore) player_->increaseRage(kRagePerHit);
            continue;
        }
        ++deadThisFrame;
        if (hp != hpBefore) payKill(enemy);
    }

    for (const auto& enemy : removals) {
        player_->removeAttacker(enemy.get());
        enemies_->removeChild(enemy.get(), true);
    }

    newWave();

    Level* level = currentLevel();
    if (static_cast<int>(enemies_->getChildrenCount()) == deadThisFrame && level && level->isLastWave() && !boss_)
        winGame();
}

void GameLayer::updateBoss(float dt, bool& bossKilled) {
    boss_->update(dt);
    if (introPlaying_ && !boss_->isAppearing()) introPlaying_ = false;
    if (boss_->isDead()) {
        player_->removeAttacker(boss_.get());
        boss_->removeFromParent(true);
        boss_ = nullptr;
        winGame();
        return;
    }
    const int hpBefore = boss_->getCurrentHp();
    player_->checkTargetHit(boss_.get());
    if (!enemyAttacksSuspended_) boss_->checkTargetHit(player_.get());
    const int hp = boss_->getCurrentHp();
    if (hp == hpBefore) return;
    if (hp > 0) player_->increaseRage(kRagePerHit);
    else bossKilled = true;
}

void GameLayer::payKill(Enemy* enemy) {
    player_->increaseRage(kRagePerKill);
    goldEarned_ += enemy->getGold();
    --enemiesRemaining_;
    ++kills_;
    dropItem(enemy);
    killStreak_ = std::min(killStreak_ + 1, kKillWordRows);
    playKillWord();
}

void GameLayer::dropItem(Enemy* enemy) {
    const CollectibleObjectType type = rollItemDrop(enemy->getDropItem(), player_->getItemChance());
    if (type == CollectibleObjectType::None) return;
    auto item = CollectibleObject::create(type);
    if (!item) return;
    item->setPosition(enemy->getPosition());
    items_->addChild(item);
}

void GameLayer::playKillWord() {
    const std::vector<std::string>& words = ::getKillWords(killStreak_);
    const int pick = eng::Random::getInstance().range(0, static_cast<int>(words.size()) - 1);
    lastKillWord_ = words[static_cast<std::size_t>(pick)];
    if (killWords_) killWords_->setAnimation(lastKillWord_, false);
}

void GameLayer::newWave() {
    if (!enemies_ || gameOver_) return;
    if (static_cast<int>(enemies_->getChildrenCount()) > getWaveGate(zoneIndex_)) return;
    if (boss_ && (!(boss_->isMiniBoss() || boss_->checkNewWave()) || boss_->getCurrentHp() <= 0)) return;
    Level* level = currentLevel();
    if (!level) return;
    EnemyList wave;
    level->getNextEnemies(wave);
    for (const auto& enemy : wave) {
        enemy->setTarget(player_.get());
        enemies_->addChild(enemy);
    }
}

void GameLayer::updateCollectibles() {
    if (!player_ || player_->getCurrentHp() <= 0 || !items_) return;
    const eng::Rect body = player_->getBodyBox();
    const std::vector<eng::RefPtr<eng::Node>> children = items_->getChildren();
    for (const auto& child : children) {
        auto* item = dynamic_cast<CollectibleObject*>(child.get());
        if (item && boxesTouch(item->getBodyBox(), body)) item->apply(player_.get());
    }
}

void GameLayer::updateSpecialHint() {
    if (specialBlinking_ || !specialHint_ || !player_->isRageFull()) return;
    auto blink = eng::RepeatForever::create(eng::Blink::create(kSpecialHintBlinkTime, kSpecialHintBlinks));
    blink->setTag(kSpecialHintBlinkTag);
    specialHint_->runAction(blink);
    specialBlinking_ = true;
}

void GameLayer::updateSos() {
    const float hp = player_->getHp();
    const float remaining = enemyTotal_ > 0 ? static_cast<float>(enemiesRemaining_) / static_cast<float>(enemyTotal_) : 0.f;
    if (!sos1Used_ && hp < kSos1HpShare && remaining > kSos1RemainingShare && showSOS(1)) sos1Used_ = true;
    if (!sos2Used_ && hp < kSos2HpShare && showSOS(2)) sos2Used_ = true;
}
