// Kunoichi internals shared by her art and her animations.
#pragma once

#include <string>

#include "animgen/content.h"
#include "animgen/humanoid.h"

namespace animgen::kunoichi {

inline const HumanoidSize kSize{};

// Extra bones beyond the shared humanoid rig.
inline const std::string kScarf1 = "scarf1", kScarf2 = "scarf2", kPonytail = "ponytail";
// Carries the attack boxes: moves with the hips, never turns, so a box stays the shape it was drawn.
inline const std::string kBoxOrigin = "box_origin";

// Attack-box keys (bounding boxes in the "attack_box" slot, on kBoxOrigin).
inline const std::string kHitNear = "hit_near", kHitLong = "hit_long", kHitAround = "hit_around",
                         kHitHigh = "hit_high", kHitDown = "hit_down", kHitWave = "hit_wave", kHitField = "hit_field";

// Slash-trail keys in the "slash" slot, shown with the blows.
inline const std::string kSlashArc = "slash_arc", kSlashThrust = "slash_thrust", kSlashRound = "slash_round",
                         kSlashRise = "slash_rise", kSlashDown = "slash_down", kSlashWave = "slash_wave";

// Bones, slots, skins (with every part painted) and boxes.
void buildRig(Rig& rig);
// Every animation the player's states play; fills fig.blows for the attacks.
void addAnimations(Figure& fig);

} // namespace animgen::kunoichi
