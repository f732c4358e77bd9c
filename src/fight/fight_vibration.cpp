/*
 * Compares the player's HP and state-change count with the values kept from the previous call and
 * turns the difference into at most one pulse length.
 */
#include "fight/fight_vibration.h"

#include "app/vibration_settings.h"
#include "fighters/player.h"
#include "fighters/player_die_state.h"
#include "fighters/player_fall_states.h"
#include "fighters/player_special_attack.h"

int FightVibration::observe(const Player& player) {
    const StateMachine<Player>& machine = player.getStateMachine();
    const int hp = player.getCurrentHp();
    const std::uint64_t changes = machine.getChangeCount();
    const bool first = player_ != &player;
    const bool hit = hp < hp_;
    const bool newState = changes != stateChanges_;
    // Stored before any return, so the next call always compares with this one.
    player_ = &player;
    hp_ = hp;
    stateChanges_ = changes;
    if (first) return 0;
    // Tested before the hit: a blow that also knocks her down gives 220 ms, not 40, while a change
    // to an unlisted state still falls through to the hit check.
    if (newState) {
        const State<Player>* state = machine.getCurrentState();
        if (state == PlayerFall01::getInstance() || state == PlayerFall02::getInstance() ||
            state == PlayerDie::getInstance())
            return kKnockdownMs;
        if (state == PlayerAttackSpecial::getInstance()) return kSpecialMs;
    }
    return hit ? kHitMs : 0;
}

void FightVibration::update(const Player& player) {
    if (const int ms = observe(player)) VibrationSettings::pulse(ms);
}
