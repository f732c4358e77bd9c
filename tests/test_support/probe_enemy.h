// ProbeEnemy: an Enemy kind made for one test, so that a rule can be checked with the
// exact numbers it is about ("IdleRate" 100 and "IdleBeforeAttack" 1.5, 190 HP ...).
// It draws a shipped skeleton (the ZombiePirate01's by default), reads its stats from
// the record the test gives, and uses the common states like every regular kind.
#pragma once

#include <map>
#include <string>

#include "data/stats.h"
#include "enemies/enemy.h"
#include "enemies/enemy_idle.h"
#include "engine/scene/input.h" // Node's listener handles are destroyed here

namespace test_support {

struct ProbeOptions {
    SkeletonType skeleton = SkeletonType::ZombiePirate01;
    std::map<std::string, std::string> stats = {{"HP", "1000"}, {"ATK", "20"}, {"MoveSpeed", "100"}};
    Enemy::Ranges ranges{{-75, 0, 150, 300}, {75, 0, 150, 300}, {}, {}};
    State<Enemy>* firstState = nullptr; // null: EnemyIdle
    bool upgraded = false;
    bool canBlow = true;
};

class ProbeEnemy final : public Enemy {
public:
    using Options = ProbeOptions;

    static eng::RefPtr<ProbeEnemy> create(const Options& options = {}) {
        eng::RefPtr<ProbeEnemy> e(new ProbeEnemy(options));
        e->setUpgraded(options.upgraded);
        if (!e->setUp()) return nullptr;
        return e;
    }
    // The defaults with some stats keys replaced or added.
    static eng::RefPtr<ProbeEnemy> withStats(const std::map<std::string, std::string>& stats) {
        Options o;
        for (const auto& [k, v] : stats) o.stats[k] = v;
        return create(o);
    }

    SkeletonType getSkeletonType() const override { return options_.skeleton; }
    bool initialize() override {
        if (!Enemy::initialize()) return false;
        Stats stats;
        for (const auto& [k, v] : options_.stats) stats.addValue(k, v);
        loadStats(stats);
        setFallMoveWindow(0.3f, 0.6f);
        setRanges(options_.ranges);
        return true;
    }
    const char* getSFX(EnemySFXType type) const override {
        switch (type) {
        case EnemySFXType::Attack: return "mz1.mp3";
        case EnemySFXType::Attacked: return "mz2.mp3";
        default: return nullptr;
        }
    }
    State<Enemy>* getFirstState() const override {
        return options_.firstState ? options_.firstState : Enemy::getFirstState();
    }
    bool canBlow() const override { return options_.canBlow; }

private:
    explicit ProbeEnemy(const Options& options) : options_(options) {}
    Options options_;
};

} // namespace test_support
