// FightWorld: the fighters' world for one test, as the fight screen will hold it. The
// engine runs headless with the shipped assets (1/60 s per frame), the catalogs the
// fighters read are loaded (tuning values, skeletons preloaded, stats, shop) and the
// progress starts new. A layer in the running scene holds the fighters, and a per-frame
// callback on it is the fight loop: the player advances, then each enemy advances
// and the two test their hits on each other. Scheduled timers run before it in each
// frame, as they do before the fight screen's update. Every effect played is logged.
//
// One world at a time (it owns the engine's singletons while it lives).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/game_config.h"
#include "app/sound_utils.h"
#include "data/save_manager.h"
#include "data/shop_manager.h"
#include "data/skeleton_manager.h"
#include "data/stats_manager.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/task_pool.h"
#include "fighters/character.h"
#include "test_support/headless_harness.h"

namespace test_support {

class FightWorld {
public:
    static constexpr float kDt = static_cast<float>(HeadlessHarness::kDt);
    struct PlayedSound {
        std::string name;
        int priority;
    };

    explicit FightWorld(std::uint64_t seed = 1) : harness_(makeOptions(seed)) {
        if (!harness_.isReady()) {
            error_ = harness_.getError();
            return;
        }
        if (!GameConfig::load(&error_)) return;
        SkeletonManager& skeletons = SkeletonManager::getInstance();
        skeletons.resetForTests();
        if (!skeletons.load(&error_)) return;
        // One parse per skeleton for the whole test instead of one per node.
        skeletons.loadList({"kunoichi.skel", "zombie-pirate01.skel", "skeleton-archer.skel", "effect-blood.skel",
                            "effect-block.skel", "effect-player.skel", "effect-counter.skel", "collectible-item.skel"},
                           {});
        eng::TaskPool::getInstance().waitIdle();
        eng::MainThreadQueue::getInstance().runPending();
        StatsManager::getInstance().load(true);
        SaveManager::getInstance().resetForTests();
        if (!SaveManager::getInstance().loadData(PlayerType::Kunoichi)) {
            error_ = "no progress for the fighter";
            return;
        }
        ShopManager::getInstance().unload();
        ShopManager::getInstance().load();
        ShopManager::getInstance().reload();
        SoundUtils::reset();
        SoundUtils::setPlayObserver([this](const std::string& name, int priority) { sounds.push_back({name, priority}); });

        layer_ = eng::Node::create();
        harness_.getScene()->addChild(layer_);
        layer_->schedule("fightLoop", [this](float dt) { runLoop(dt); });
        ready_ = true;
    }

    ~FightWorld() {
        SoundUtils::setPlayObserver({});
        if (layer_) layer_->removeFromParent();
        layer_ = nullptr;
        player_ = nullptr;
        enemies_.clear();
        ShopManager::getInstance().unload();
        SaveManager::getInstance().resetForTests();
        SkeletonManager::getInstance().resetForTests();
    }
    FightWorld(const FightWorld&) = delete;
    FightWorld& operator=(const FightWorld&) = delete;

    bool isReady() const { return ready_; }
    const std::string& getError() const { return error_; }
    HeadlessHarness& getHarness() { return harness_; }
    eng::Node* getLayer() const { return layer_.get(); }

    // Puts the fighter in the layer and in the loop.
    void setPlayer(const eng::RefPtr<Character>& player, float x) {
        player_ = player;
        player->setPositionX(x);
        layer_->addChild(player, kPlayerZ);
    }
    void addEnemy(const eng::RefPtr<Character>& enemy, float x, bool facingLeft) {
        enemy->setPositionX(x);
        enemy->setFacing(facingLeft ? Character::kFacingLeft : Character::kFacingRight);
        enemies_.push_back(enemy);
        layer_->addChild(enemy, kEnemyZ);
    }
    // Takes the enemy out of the fight (and out of the loop), as the fight screen
    // removes a dead one.
    void removeEnemy(Character* enemy) {
        for (auto it = enemies_.begin(); it != enemies_.end(); ++it) {
            if (it->get() != enemy) continue;
            enemy->removeFromParent();
            enemies_.erase(it);
            return;
        }
    }

    // Runs n frames of 1/60 s.
    void step(int frames = 1) { harness_.stepFrames(frames); }
    // Runs frames while pred() is false, at most limit of them; true when pred() held.
    template <class Pred>
    bool stepUntil(Pred pred, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (pred()) return true;
            step();
        }
        return pred();
    }

    // Effects played since the last call, in order.
    std::vector<std::string> takeSounds() {
        std::vector<std::string> names;
        for (const PlayedSound& s : sounds) names.push_back(s.name);
        sounds.clear();
        return names;
    }

    std::vector<PlayedSound> sounds;
    int frames = 0; // fight-loop frames run

private:
    static constexpr int kEnemyZ = 1;
    static constexpr int kPlayerZ = 3;

    static HarnessOptions makeOptions(std::uint64_t seed) {
        HarnessOptions o;
        o.seed = seed;
        return o;
    }

    void runLoop(float dt) {
        ++frames;
        if (player_) player_->update(dt);
        // A copy: a hit may make a test take an enemy out.
        const std::vector<eng::RefPtr<Character>> enemies = enemies_;
        for (const auto& enemy : enemies) {
            enemy->update(dt);
            if (!player_) continue;
            player_->checkTargetHit(enemy.get());
            enemy->checkTargetHit(player_.get());
        }
    }

    HeadlessHarness harness_;
    std::string error_;
    bool ready_ = false;
    eng::RefPtr<eng::Node> layer_;
    eng::RefPtr<Character> player_;
    std::vector<eng::RefPtr<Character>> enemies_;
};

} // namespace test_support
