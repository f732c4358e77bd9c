#include "fight/fight_model.h"

#include <algorithm>
#include <vector>

#include "data/fight_world.h"
#include "data/level.h"
#include "data/save_manager.h"
#include "enemies/boss.h"
#include "enemies/enemy.h"
#include "engine/core/random.h"
#include "fight/fight_tables.h"
#include "fight/state_hasher.h"
#include "fighters/collectible_object.h"
#include "fighters/item_drop.h"
#include "fighters/kunoichi.h"

namespace {

// Boxes that show nothing this frame touch nothing.
bool boxesTouch(const eng::Rect& a, const eng::Rect& b) {
    return a.size.width > 0.f && b.size.width > 0.f && a.intersectsRect(b);
}

} // namespace

FightModel::FightModel() : enemies_(eng::Node::create()), items_(eng::Node::create()) {}

FightModel::~FightModel() = default;

void FightModel::setLevel(Level* level, int zoneIndex) {
    level_ = level;
    zoneIndex_ = zoneIndex;
    ledger_ = FightLedger{};
    if (!level) return;
    level->resetWaves();
    ledger_.enemyTotal = ledger_.enemiesRemaining = level->getEnemyTotal();
    ledger_.levelExp = level->exp;
}

bool FightModel::createPlayer() {
    if (SaveManager::getInstance().getPlayerType() != PlayerType::Kunoichi) return false;
    eng::RefPtr<Kunoichi> kunoichi = Kunoichi::create();
    player_ = kunoichi;
    if (!player_) return false;
    player_->setPositionX(fight_world::kMiddle);
    return true;
}

void FightModel::setBoss(eng::RefPtr<Boss> boss) {
    boss_ = std::move(boss);
    if (boss_) boss_->setTarget(player_.get());
}

void FightModel::step(float dt) {
    if (!player_) return;
    updateStreak(dt);
    const int hpBefore = player_->getCurrentHp();
    updateCharacters(dt);
    if (player_ && hpBefore > 0 && player_->getCurrentHp() < 1 && listener_) listener_->onFightLost();
    if (!player_) return;
    updateCollectibles();
    updateKits();
    ++steps_;
}

void FightModel::updateStreak(float dt) {
    streakTimer_ += dt;
    if (streakTimer_ >= kStreakWindow) {
        killStreak_ = 0;
        streakTimer_ = 0.f;
    }
}

HitResult FightModel::resolveHit(Character& attacker, Character& target) {
    HitResult r;
    const int before = target.getCurrentHp();
    r.landed = attacker.checkTargetHit(&target);
    r.damage = before - target.getCurrentHp();
    r.killed = r.damage > 0 && target.getCurrentHp() <= 0;
    return r;
}

void FightModel::updateCharacters(float dt) {
    if (!fightersAdvance(phase_) || !player_) return;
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
        const bool aliveBefore = enemy->getCurrentHp() > 0;
        const HitResult byPlayer = resolveHit(*player_, *enemy);
        if (!enemyAttacksSuspended_) resolveHit(*enemy, *player_);
        // The boss's special strikes its own escort too; what that takes counts as hers.
        HitResult byBoss;
        if (boss_ && boss_->isSpecialAttacking()) byBoss = resolveHit(*boss_, *enemy);
        const int damage = byPlayer.damage + byBoss.damage;
        if (enemy->getCurrentHp() > 0) {
            if (damage != 0) player_->increaseRage(FightLedger::kRagePerHurt);
            continue;
        }
        ++deadThisFrame;
        if (aliveBefore && damage != 0) payKill(enemy);
    }

    for (const auto& enemy : removals) {
        player_->removeAttacker(enemy.get());
        enemies_->removeChild(enemy.get(), true);
    }

    newWave();

    if (static_cast<int>(enemies_->getChildrenCount()) == deadThisFrame && level_ && level_->isLastWave() && !boss_ &&
        listener_)
        listener_->onFightWon();
}

void FightModel::updateBoss(float dt, bool& bossKilled) {
    boss_->update(dt);
    if (phase_ == FightPhase::BossEntrance && !boss_->isAppearing()) phase_ = FightPhase::Running;
    if (boss_->isDead()) {
        player_->removeAttacker(boss_.get());
        boss_->removeFromParent(true);
        boss_ = nullptr;
        if (listener_) listener_->onFightWon();
        return;
    }
    const HitResult byPlayer = resolveHit(*player_, *boss_);
    if (!enemyAttacksSuspended_) resolveHit(*boss_, *player_);
    if (byPlayer.damage == 0) return;
    if (byPlayer.killed) bossKilled = true;
    else player_->increaseRage(FightLedger::kRagePerHurt);
}

void FightModel::payKill(Enemy* enemy) {
    player_->increaseRage(FightLedger::kRagePerKill);
    ledger_.bookKill(enemy->getGold());
    dropItem(enemy);
    killStreak_ = std::min(killStreak_ + 1, kKillWordRows);
    const std::vector<std::string>& words = getKillWords(killStreak_);
    const int pick = eng::Random::getInstance().range(0, static_cast<int>(words.size()) - 1);
    lastKillWord_ = words[static_cast<std::size_t>(pick)];
    if (listener_) listener_->onKill(lastKillWord_);
}

void FightModel::dropItem(Enemy* enemy) {
    const CollectibleObjectType type = rollItemDrop(enemy->getDropItem(), player_->getItemChance());
    if (type == CollectibleObjectType::None) return;
    auto item = CollectibleObject::create(type);
    if (!item) return;
    item->setPosition(enemy->getPosition());
    items_->addChild(item);
}

void FightModel::newWave() {
    if (!enemies_ || isFightOver(phase_)) return;
    if (static_cast<int>(enemies_->getChildrenCount()) > getWaveGate(zoneIndex_)) return;
    if (boss_ && (!(boss_->isMiniBoss() || boss_->checkNewWave()) || boss_->getCurrentHp() <= 0)) return;
    if (!level_) return;
    EnemyList wave;
    level_->getNextEnemies(wave);
    for (const auto& enemy : wave) {
        enemy->setTarget(player_.get());
        enemies_->addChild(enemy);
    }
}

void FightModel::updateCollectibles() {
    if (!player_ || player_->getCurrentHp() <= 0 || !items_) return;
    const eng::Rect body = player_->getBodyBox();
    const std::vector<eng::RefPtr<eng::Node>> children = items_->getChildren();
    for (const auto& child : children) {
        auto* item = dynamic_cast<CollectibleObject*>(child.get());
        if (item && boxesTouch(item->getBodyBox(), body)) item->apply(player_.get());
    }
}

void FightModel::updateKits() {
    if (!player_ || !listener_) return;
    const float hp = player_->getHp();
    if (!kit1Used_ && hp < kKit1HpShare && ledger_.remainingShare() > kKit1RemainingShare && listener_->offerKit(1))
        kit1Used_ = true;
    if (!kit2Used_ && hp < kKit2HpShare && listener_->offerKit(2)) kit2Used_ = true;
}

void FightModel::endEntranceWalk() {
    if (phase_ == FightPhase::Intro) phase_ = FightPhase::BossEntrance;
}

bool FightModel::win() {
    if (isFightOver(phase_)) return false;
    phase_ = FightPhase::Over;
    return true;
}

bool FightModel::lose() {
    if (isFightOver(phase_)) return false;
    phase_ = FightPhase::DefeatPending;
    return true;
}

void FightModel::offerRevive() {
    if (phase_ != FightPhase::DefeatPending || reviveOffered_) return;
    phase_ = FightPhase::ReviveOffered;
    reviveOffered_ = true;
}

void FightModel::addToHash(StateHasher& h) const {
    h.add(static_cast<int>(phase_)), h.add(reviveOffered_);
    h.add(ledger_.enemiesRemaining), h.add(ledger_.goldEarned), h.add(ledger_.kills), h.add(killStreak_), h.add(streakTimer_);
    h.add(enemyAttacksSuspended_), h.add(kit1Used_), h.add(kit2Used_);
    if (player_) {
        h.add(player_->getCurrentHp()), h.add(player_->getMaxHp()), h.add(player_->getBaseAtk());
        h.add(player_->getPositionX()), h.add(player_->getPositionY()), h.add(player_->getFacing());
        h.add(player_->getRage()), h.add(player_->getGold()), h.add(player_->getVelocity()), h.add(player_->isDead());
        h.add(static_cast<int>(player_->getCurrentAttack())), h.add(player_->getHitIndex()), h.add(player_->isVulnerable());
    }
    if (boss_) {
        h.add(boss_->getCurrentHp()), h.add(boss_->getPositionX()), h.add(boss_->getPositionY());
        h.add(boss_->getFacing()), h.add(boss_->isDead());
    }
    if (enemies_) {
        for (const auto& child : enemies_->getChildren()) {
            const auto* enemy = dynamic_cast<const Enemy*>(child.get());
            if (!enemy) continue;
            h.add(static_cast<int>(enemy->getSkeletonType()));
            h.add(enemy->getCurrentHp()), h.add(enemy->getPositionX()), h.add(enemy->getPositionY());
            h.add(enemy->getFacing()), h.add(enemy->isDead()), h.add(enemy->getAge());
        }
    }
    if (items_) {
        for (const auto& child : items_->getChildren()) {
            const auto* item = dynamic_cast<const CollectibleObject*>(child.get());
            if (!item) continue;
            h.add(static_cast<int>(item->getType())), h.add(static_cast<int>(item->getState()));
            h.add(item->getPositionX()), h.add(item->getLife());
        }
    }
    for (int i = 0; i < SkillCooldowns::kSkills; ++i) h.add(cooldowns_.isSetUp(i) ? cooldowns_.getCover(i) : -1.f);
}

void FightModel::removeFighters() {
    for (eng::Node* node : {static_cast<eng::Node*>(player_.get()), static_cast<eng::Node*>(boss_.get()), enemies_.get(),
                            items_.get()}) {
        if (node) node->removeFromParent(true);
    }
    player_ = nullptr;
    boss_ = nullptr;
    enemies_ = nullptr;
    items_ = nullptr;
}
