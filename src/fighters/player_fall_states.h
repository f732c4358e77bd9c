// The player knocked down: PlayerFall01 ("fall01") on the ground, PlayerFall02
// ("fall02") out of the air. On entry she plays the fall's sound, remembers where the
// attacker stood and cannot be hit (until she has idled 1 s afterwards); within the
// fall move window she slides away from that point at GameConfig::FallMove points/s.
// Then PlayerIdle.
#pragma once

#include "fighters/player_sfx_type.h"
#include "fighters/player_state.h"

class PlayerFall : public PlayerState {
public:
    bool isLoop() const override { return false; }
    void onStart(Player* player) override;
    void onUpdate(Player* player, float dt) override;
    // The sound the fall starts with.
    virtual PlayerSFXType getSFX(Player* player) const = 0;
};

class PlayerFall01 final : public PlayerFall {
public:
    static PlayerFall01* getInstance();
    const char* getAnim() const override { return "fall01"; }
    PlayerSFXType getSFX(Player*) const override { return PlayerSFXType::SfxFall01; }

private:
    PlayerFall01() = default;
};

class PlayerFall02 final : public PlayerFall {
public:
    static PlayerFall02* getInstance();
    const char* getAnim() const override { return "fall02"; }
    PlayerSFXType getSFX(Player*) const override { return PlayerSFXType::SfxFall02; }

private:
    PlayerFall02() = default;
};
