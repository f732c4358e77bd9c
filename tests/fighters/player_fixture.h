// PlayerTest: a real Kunoichi at x 1040 facing right in a headless fight world, with a
// test enemy 80 points in front of her facing her, and helpers to send her messages,
// inject stats and an attack table, and follow her states frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/stats.h"
#include "engine/core/value.h"
#include "fighters/kunoichi.h"
#include "fighters/message_dispatcher.h"
#include "fighters/player_combo_attacks.h"
#include "fighters/player_die_state.h"
#include "fighters/player_fall_states.h"
#include "fighters/player_ground_states.h"
#include "fighters/player_jump_attacks.h"
#include "fighters/player_jump_state.h"
#include "fighters/player_skill_attacks.h"
#include "fighters/player_special_attack.h"
#include "test_support/fight_world.h"
#include "test_support/skeleton_probe.h"
#include "test_support/test_enemy.h"

namespace fighters_test {

using test_support::FightWorld;
using test_support::TestEnemy;

constexpr float kPlayerX = 1040;
constexpr float kEnemyX = 1120;

// Readable names of the player's states, for failure messages.
inline std::string stateName(const State<Player>* s) {
    static const std::map<const State<Player>*, std::string> names = {
        {PlayerIdle::getInstance(), "Idle"},
        {PlayerIdleToRun::getInstance(), "IdleToRun"},
        {PlayerRun::getInstance(), "Run"},
        {PlayerRunToIdle::getInstance(), "RunToIdle"},
        {PlayerJump::getInstance(), "Jump"},
        {PlayerFall01::getInstance(), "Fall01"},
        {PlayerFall02::getInstance(), "Fall02"},
        {PlayerDie::getInstance(), "Die"},
        {PlayerAttack01::getInstance(), "Attack01"},
        {PlayerAttack02::getInstance(), "Attack02"},
        {PlayerAttack03::getInstance(), "Attack03"},
        {PlayerAttack04::getInstance(), "Attack04"},
        {PlayerAttack05::getInstance(), "Attack05"},
        {PlayerAttackCharge01::getInstance(), "Charge01"},
        {PlayerAttackCharge02::getInstance(), "Charge02"},
        {PlayerAttackCharge03::getInstance(), "Charge03"},
        {PlayerAttackCharge04::getInstance(), "Charge04"},
        {PlayerAttackCharge05::getInstance(), "Charge05"},
        {PlayerAttackJump01::getInstance(), "Jump01"},
        {PlayerAttackJump02::getInstance(), "Jump02"},
        {PlayerAttackSpecial::getInstance(), "Special"},
        {PlayerAttackSkill01::getInstance(), "Skill01"},
        {PlayerAttackSkill02::getInstance(), "Skill02"},
        {PlayerAttackSkill03::getInstance(), "Skill03"},
        {PlayerAttackSkill04::getInstance(), "Skill04"},
    };
    if (!s) return "none";
    auto it = names.find(s);
    return it == names.end() ? "?" : it->second;
}

// One attack element for an injected attack file.
inline eng::Value attackEntry(int damage, bool makeFall = false, int numHits = 1) {
    eng::ValueMap m;
    m["damage"] = damage;
    m["makeFall"] = makeFall;
    m["numHits"] = numHits;
    return eng::Value(std::move(m));
}

// An attack file with all 17 attacks at damage percent `damage`, a few blows each.
inline eng::ValueMap attackFile(int damage = 100) {
    eng::ValueVector attacks;
    for (int i = 0; i < kPlayerAttackTypeCount; ++i) attacks.push_back(attackEntry(damage, false, 12));
    eng::ValueMap file;
    file["attacks"] = eng::Value(std::move(attacks));
    file["counterDistance"] = 260;
    return file;
}

inline Stats makeStats(int hp, int atk, int def = 0) {
    Stats s;
    s.addValue("HP", std::to_string(hp));
    s.addValue("ATK", std::to_string(atk));
    s.addValue("DEF", std::to_string(def));
    s.addValue("MoveSpeed", "400");
    return s;
}

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.isReady()) << world.getError();
        prepare();
        player = Kunoichi::create();
        ASSERT_TRUE(player);
        world.setPlayer(player, kPlayerX);
        enemy = TestEnemy::create();
        ASSERT_TRUE(enemy);
        enemy->setTarget(player.get());
        world.addEnemy(enemy, kEnemyX, true);
        world.step();
        world.takeSounds();
    }
    // Runs before the player is made: saved progress and tuning changes.
    virtual void prepare() {}

    bool send(MessageType type) { return MessageDispatcher::getInstance().discharge(player.get(), type); }
    const State<Player>* state() const { return player->getStateMachine().getCurrentState(); }
    std::string stateNow() const { return stateName(state()); }
    template <class S>
    bool isIn() const {
        return state() == S::getInstance();
    }
    // Sets the player's stats (max hp, atk; no defence) as if read at set-up.
    void injectStats(int hp, int atk) { player->loadStats(makeStats(hp, atk)); }

    // Runs frames, appending each state she is in when it differs from the last one.
    void runRecording(int frames, std::vector<std::string>& states) {
        for (int i = 0; i < frames; ++i) {
            world.step();
            const std::string now = stateNow();
            if (states.empty() || states.back() != now) states.push_back(now);
        }
    }
    // Frames of about seconds.
    static int framesFor(float seconds) { return static_cast<int>(seconds * 60.0f + 0.5f); }

    FightWorld world;
    eng::RefPtr<Kunoichi> player;
    eng::RefPtr<TestEnemy> enemy;
};

} // namespace fighters_test
