// PlayerAttack: the frame of every attack of the player. An attack plays its
// animation once; its blows come from the attack box drawn in the animation and the
// fighter's attack table. Each attack state is one row of constants (type, animation,
// start sound), kept in the state and shared by every fighter.
//
// On entry (all attacks): the start sound at priority 3 becomes the attack sound, state
// time 0, setCurrentAttack(type), and with a move held she turns to it. Each frame:
// the forward slide of the attack table (getStartAttackMove .. getEndAttackMove, at
// getAttackMove points/s). At the end: back to PlayerIdle (combo attacks chain instead).
#pragma once

#include "fighters/player_attack_type.h"
#include "fighters/player_sfx_type.h"
#include "fighters/player_state.h"

// The constants of one attack state.
struct PlayerAttackRow {
    PlayerAttackType type;
    const char* anim;
    const char* otherAnim; // drawn instead of anim half of the time; nullptr for none
    PlayerSFXType sfx;
};

class PlayerAttack : public PlayerState {
public:
    // Enters the state of attack type t; false (nothing happens) for NoAttack or a value
    // that is not an attack.
    static bool start(Player* player, PlayerAttackType t);

    // The row's animation; with two, each is drawn with 50 % when the state is entered.
    const char* getAnim() const override;
    bool isLoop() const override { return false; }
    void onStart(Player* player) override;
    void onUpdate(Player* player, float dt) override;
    void onEnd(Player* player) override;

    virtual PlayerAttackType getAttackType() const { return row_.type; }
    virtual PlayerSFXType getSFXType() const { return row_.sfx; }

protected:
    explicit PlayerAttack(const PlayerAttackRow& row) : row_(row) {}

private:
    const PlayerAttackRow row_;
};
