// FightControl: what a player can do in a fight, whatever the input: a touch on the
// HUD, a key, a game controller or a scripted event all become one of these, pressed
// or released. Fights are recorded and replayed as these events, so a replay does
// not depend on where the input came from.
#pragma once

#include <optional>
#include <string_view>

enum class FightControl : int {
    Left = 0,    // held: walk left
    Right = 1,   // held: walk right
    Jump = 2,
    Attack = 3,
    Special = 4, // the avatar: the rage special, only at full rage
    Skill1 = 5,  // Skill1 + i for skill i + 1; a press fires the skill when it is ready
    Skill2 = 6,
    Skill3 = 7,
    Skill4 = 8,
    // Developer shortcuts (keys only with --dev-keys; always accepted from a script):
    FillRage = 9, // +100 percent rage
    Win = 10,     // ends the fight as won
    Lose = 11,    // ends the fight as lost
    // The revive offer taken (its event carries the price): from the revive screen, or
    // from a record.
    Revive = 12,
    // The emergency kit tapped: asks the video service for its video (live play only).
    Kit = 13,
    // Facts from outside the fight, recorded so that a replay needs no live service:
    VideoLoaded = 14, // the answer to "is a video loaded?" changed (value 1 yes, 0 no)
    VideoResult = 15, // the kit's video closed (value 1 watched to the end, 0 not)
};

constexpr int kFightControlCount = 16;

// The name used in input scripts and records: "left", "right", "jump", "attack",
// "special", "skill1" .. "skill4", "rage", "win", "lose", "revive", "kit",
// "video-loaded", "video-result".
std::string_view getFightControlName(FightControl control);
// The control of a name; nothing for an unknown name.
std::optional<FightControl> findFightControl(std::string_view name);
