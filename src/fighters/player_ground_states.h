// The player on her feet: standing, starting to run, running and stopping.
//
// PlayerIdle ("idle", loops): on entry empties the combo queue and the attackers; after
//   a fall or a revive (not vulnerable) she blinks for 1 s and is then vulnerable again.
//   Each frame: with no move held, starts the next queued attack; otherwise starts to run.
// PlayerIdleToRun ("idle_to_move", once): turns and slides at twice the speed, then runs.
// PlayerRun ("move", loops): with no move held, stops; otherwise turns, slides and
//   starts the next queued attack.
// PlayerRunToIdle ("move_to_idle", once): turns and slides at twice the speed, then idles.
// Idle and run also take AttackPress (a combo press), JumpPress and the four skills.
#pragma once

#include "fighters/player_state.h"

// Idle and run: the commands a fighter on her feet takes.
class PlayerGroundState : public PlayerState {
public:
    bool onMessage(Player* player, const Message& msg) override;
};

class PlayerIdle final : public PlayerGroundState {
public:
    static constexpr float kBlinkTime = 1.0f; // s of blinking before she can be hit again
    static constexpr int kBlinks = 10;
    static constexpr int kBlinkTag = 0x1d1e; // action tag of the blink on the player node

    static PlayerIdle* getInstance();
    const char* getAnim() const override { return "idle"; }
    bool isLoop() const override { return true; }
    void onStart(Player* player) override;
    void onUpdate(Player* player, float dt) override;

private:
    PlayerIdle() = default;
};

class PlayerIdleToRun final : public PlayerState {
public:
    static PlayerIdleToRun* getInstance();
    const char* getAnim() const override { return "idle_to_move"; }
    bool isLoop() const override { return false; }
    void onUpdate(Player* player, float dt) override;
    void onEnd(Player* player) override;

private:
    PlayerIdleToRun() = default;
};

class PlayerRun final : public PlayerGroundState {
public:
    static PlayerRun* getInstance();
    const char* getAnim() const override { return "move"; }
    bool isLoop() const override { return true; }
    void onUpdate(Player* player, float dt) override;

private:
    PlayerRun() = default;
};

class PlayerRunToIdle final : public PlayerState {
public:
    static PlayerRunToIdle* getInstance();
    const char* getAnim() const override { return "move_to_idle"; }
    bool isLoop() const override { return false; }
    void onUpdate(Player* player, float dt) override;

private:
    PlayerRunToIdle() = default;
};
