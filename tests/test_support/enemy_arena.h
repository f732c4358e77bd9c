// EnemyArena: a FightWorld (engine headless with the shipped assets, 1/60 s frames,
// catalogs loaded, sounds logged) set up for the enemy tests: every enemy, boss and
// effect skeleton is preloaded, the enemy makers are registered, and the fight loop
// is the one the fight screen runs for its enemies: the scripted player advances,
// then each enemy (the boss first) advances, is taken out once dead, and the two sides
// test their hits on each other; a boss in its special attack also tests its hit on
// the other enemies. Scheduled timers run before the loop in each frame.
//
// One arena at a time (it owns the engine's singletons while it lives).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/enemy_factory.h"
#include "data/skeleton_manager.h"
#include "enemies/boss.h"
#include "enemies/enemy.h"
#include "enemies/enemy_makers.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/task_pool.h"
#include "fighters/player.h"
#include "test_support/fight_world.h"
#include "test_support/scripted_player.h"

namespace test_support {

class EnemyArena {
public:
    static constexpr float kDt = FightWorld::kDt;

    explicit EnemyArena(std::uint64_t seed = 1)
        : world_(seed), oldEnemyMaker_(EnemyFactory::getEnemyMaker()), oldBossMaker_(EnemyFactory::getBossMaker()) {
        if (!world_.isReady()) return;
        SkeletonManager::getInstance().loadList(
            {"zombie-pirate01.skel", "zombie-pirate02.skel", "goblin.skel", "skeleton-archer.skel", "sahagin.skel",
             "lamia.skel", "elemental.skel", "hog.skel", "ice-lizard.skel", "orge.skel", "harpy.skel", "fenrir.skel",
             "effect-blow.skel", "effect-lightning.skel", "effect-special.skel", "effect-critical.skel"},
            {});
        eng::TaskPool::getInstance().waitIdle();
        eng::MainThreadQueue::getInstance().runPending();
        registerEnemyMakers();
        world_.getLayer()->unschedule("fightLoop");
        world_.getLayer()->schedule("enemyLoop", [this](float dt) { runLoop(dt); });
        ready_ = true;
    }
    ~EnemyArena() {
        EnemyFactory::setMakers(oldEnemyMaker_, oldBossMaker_);
        player_ = nullptr;
        boss_ = nullptr;
        enemies_.clear();
    }
    EnemyArena(const EnemyArena&) = delete;
    EnemyArena& operator=(const EnemyArena&) = delete;

    bool isReady() const { return ready_; }
    const std::string& getError() const { return world_.getError(); }
    FightWorld& getWorld() { return world_; }

    // The scripted player, at x, in the loop.
    eng::RefPtr<ScriptedPlayer> addPlayer(float x, int hp = 100000, int atk = 50) {
        eng::RefPtr<ScriptedPlayer> p = ScriptedPlayer::create(hp, atk);
        EXPECT_TRUE(p);
        if (!p) return nullptr;
        setPlayer(p, x);
        scripted_ = p.get();
        return p;
    }
    // Any fighter as the player (the real Kunoichi), at x, in the loop.
    void setPlayer(const eng::RefPtr<Character>& player, float x) {
        player_ = player;
        scripted_ = nullptr;
        player->setPositionX(x);
        world_.getLayer()->addChild(player, kPlayerZ);
    }
    // The scripted player; null when the player is a real fighter.
    ScriptedPlayer* getPlayer() const { return scripted_; }
    Character* getFighter() const { return player_.get(); }

    // Adds an enemy as the fight screen does: the player as its target, into the
    // layer (where it stands; the wave or the test placed it).
    void addEnemy(const eng::RefPtr<Enemy>& enemy) {
        ASSERT_TRUE(enemy);
        enemy->setTarget(player_.get());
        enemies_.push_back(enemy);
        world_.getLayer()->addChild(enemy, kEnemyZ);
    }
    void addEnemy(const eng::RefPtr<Enemy>& enemy, float x) {
        ASSERT_TRUE(enemy);
        enemy->setPositionX(x);
        addEnemy(enemy);
    }
    void setBoss(const eng::RefPtr<Boss>& boss) {
        ASSERT_TRUE(boss);
        boss->setTarget(player_.get());
        boss_ = boss;
        world_.getLayer()->addChild(boss, kBossZ);
    }
    bool contains(const Enemy* e) const {
        if (boss_.get() == e) return true;
        for (const auto& x : enemies_)
            if (x.get() == e) return true;
        return false;
    }
    std::size_t getEnemyCount() const { return enemies_.size(); }

    void step(int frames = 1) { world_.step(frames); }
    void stepSeconds(float s) { step(static_cast<int>(s / kDt + 0.5f)); }
    template <class Pred>
    bool stepUntil(Pred pred, int limit = 600) {
        return world_.stepUntil(pred, limit);
    }
    std::vector<std::string> takeSounds() { return world_.takeSounds(); }

    std::vector<const Enemy*> removed; // enemies taken out after their death, in order
    bool playerHitsEnemies = true;     // the player's attack box is tested against the enemies
    bool enemiesHitPlayer = true;

private:
    static constexpr int kEnemyZ = 1, kBossZ = 2, kPlayerZ = 3;

    // Taken out as the fight screen does: the player forgets it first.
    void takeOut(Enemy* e) {
        removed.push_back(e);
        if (auto* p = dynamic_cast<Player*>(player_.get())) p->removeAttacker(e);
        e->removeFromParent();
    }

    void runLoop(float dt) {
        if (player_) player_->update(dt);
        if (boss_) {
            boss_->update(dt);
            if (boss_->isDead()) {
                takeOut(boss_.get());
                boss_ = nullptr;
            } else if (player_) {
                if (playerHitsEnemies) player_->checkTargetHit(boss_.get());
                if (enemiesHitPlayer) boss_->checkTargetHit(player_.get());
            }
        }
        const std::vector<eng::RefPtr<Enemy>> enemies = enemies_;
        for (const auto& e : enemies) {
            e->update(dt);
            if (e->isDead()) {
                takeOut(e.get());
                std::erase(enemies_, e);
                continue;
            }
            if (!player_) continue;
            if (playerHitsEnemies) player_->checkTargetHit(e.get());
            if (enemiesHitPlayer) e->checkTargetHit(player_.get());
            if (boss_ && boss_->isSpecialAttacking()) boss_->checkTargetHit(e.get());
        }
    }

    FightWorld world_;
    EnemyFactory::MakeEnemyFn oldEnemyMaker_;
    EnemyFactory::MakeBossFn oldBossMaker_;
    bool ready_ = false;
    eng::RefPtr<Character> player_;
    ScriptedPlayer* scripted_ = nullptr; // player_ when it is the scripted one
    eng::RefPtr<Boss> boss_;
    std::vector<eng::RefPtr<Enemy>> enemies_;
};

} // namespace test_support
