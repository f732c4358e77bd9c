// PlayerState: the frame of every player state, with the reactions all of them share.
// States are singletons and keep nothing of the fighter: timers, plans and points live
// on the Player.
//
// Shared reactions (onMessage, before each state's own): MoveLeft / MoveRight set the
// velocity to -/+ move speed and the facing to apply (the states apply it); StopMoving
// stops and keeps the current facing; SpecialAttack starts the rage attack unless
// dying or already in it (handled only then); TargetHit from an attacker with a new
// blow runs the hit reaction (onAttacked).
#pragma once

#include "fighters/animated_state.h"

class Character;
class Player;

using PlayerBaseState = AnimatedState<Player>;

class PlayerState : public PlayerBaseState {
public:
    bool onMessage(Player* player, const Message& msg) override;
    void onStart(Player*) override {}
    void onUpdate(Player*, float) override {}
    // Back to PlayerIdle.
    void onEnd(Player* player) override;

    // The hit reaction: ignored (false) during an uninterruptible attack, a fall or
    // death; otherwise the blow is taken and the player dies, is knocked out of the air
    // (PlayerFall02), knocked down (PlayerFall01) when the blow makes fall or she has
    // lost 10 % within the last second, or else flinches where she is. True when taken.
    bool onAttacked(Player* player, Character* attacker);

protected:
    // Shared steps of the states.
    static void face(Player* player);                          // facing = facing to apply
    static void slide(Player* player, float factor, float dt); // x += factor x velocity x dt
    static bool startQueuedAttack(Player* player);             // the next queued press, if any
};
