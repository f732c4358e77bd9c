// The humanoid rig every fighter shares: bone names, setup geometry from a few
// measurements, draw order, and pose helpers (leg IK that plants the feet).
// The figure faces right; angles are counter-clockwise, so a positive turn swings a
// hanging limb forward and leans the torso back.
#pragma once

#include <string>

#include "animgen/pose.h"
#include "animgen/rig.h"

namespace animgen {

// Setup measurements in points at authoring size (the game shows them at 0.56).
struct HumanoidSize {
    double hipY = 176;           // hips bone height above the ground line
    double torsoLength = 100;
    double upperArm = 62, lowerArm = 56;
    double thigh = 78, shin = 78;
    double ankleY = 16;          // ankle height: the foot part reaches down to y = 0
    double hipHalfWidth = 6;     // hip joints at x = +/- this
    double shoulderFrontX = 4, shoulderBackX = -6, shoulderDrop = 12; // below the torso's end
    double neckX = 2;
};

namespace bones {
inline const std::string root = "root", hips = "hips", torso = "torso", head = "head";
inline const std::string upperArmFront = "upper_arm_front", lowerArmFront = "lower_arm_front", handFront = "hand_front";
inline const std::string upperArmBack = "upper_arm_back", lowerArmBack = "lower_arm_back", handBack = "hand_back";
inline const std::string thighFront = "thigh_front", shinFront = "shin_front", footFront = "foot_front";
inline const std::string thighBack = "thigh_back", shinBack = "shin_back", footBack = "foot_back";
inline const std::string weapon = "weapon";
} // namespace bones

// Adds root, hips, torso, head, both arms with hands, both legs with feet and a
// weapon bone in the front hand (pointing forward while the arm hangs).
void addHumanoidBones(Rig& rig, const HumanoidSize& s);

// Writes thigh, shin and foot deltas of one leg ("front" or "back") so that, with the
// hips moved by hipsMove and turned by hipsTurn degrees, the ankle reaches `ankle`
// (world, setup units) and the foot is turned footTurn degrees from flat. An ankle out of
// reach gets a straight leg pointing at it. The knee bends forward.
void plantLeg(Pose& p, const HumanoidSize& s, const std::string& side, artkit::Vec hipsMove, double hipsTurn,
              artkit::Vec ankle, double footTurn = 0);

} // namespace animgen
