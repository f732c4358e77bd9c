/*
 * Places the shared skeleton in its rest position and turns a wanted ankle position into joint
 * rotations for one leg. Both functions work from the same HumanoidSize, so plantLeg must get the
 * measurements the rig was built with. They also share the 6 point drop from hips to hip joint,
 * which has to change in both.
 */
#include "animgen/humanoid.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace animgen {

void addHumanoidBones(Rig& rig, const HumanoidSize& s) {
    using namespace bones;
    const double top = s.hipY + 4 + s.torsoLength;
    const double shoulderY = top - s.shoulderDrop;
    rig.bone(root, "", 0, 0, 0);
    rig.bone(hips, root, 0, s.hipY, 0);
    rig.bone(torso, hips, 0, s.hipY + 4, 90, s.torsoLength);
    rig.bone(head, torso, s.neckX, top + 4, 90, 60);
    const double elbowY = shoulderY - s.upperArm, wristY = elbowY - s.lowerArm;
    rig.bone(upperArmBack, torso, s.shoulderBackX, shoulderY, -90, s.upperArm);
    rig.bone(lowerArmBack, upperArmBack, s.shoulderBackX, elbowY, -90, s.lowerArm);
    rig.bone(handBack, lowerArmBack, s.shoulderBackX, wristY, -90, 14);
    rig.bone(upperArmFront, torso, s.shoulderFrontX, shoulderY, -90, s.upperArm);
    rig.bone(lowerArmFront, upperArmFront, s.shoulderFrontX, elbowY, -90, s.lowerArm);
    rig.bone(handFront, lowerArmFront, s.shoulderFrontX, wristY, -90, 14);
    rig.bone(weapon, handFront, s.shoulderFrontX, wristY - 10, 0, 80);
    const double hipJointY = s.hipY - 6, kneeY = hipJointY - s.thigh;
    for (const auto& [side, x] : {std::pair{std::string("back"), -s.hipHalfWidth}, {std::string("front"), s.hipHalfWidth}}) {
        rig.bone("thigh_" + side, hips, x, hipJointY, -90, s.thigh);
        rig.bone("shin_" + side, "thigh_" + side, x, kneeY, -90, s.shin);
        rig.bone("foot_" + side, "shin_" + side, x, kneeY - s.shin, 0, 24);
    }
}

void plantLeg(Pose& p, const HumanoidSize& s, const std::string& side, artkit::Vec hipsMove, double hipsTurn,
              artkit::Vec ankle, double footTurn) {
    constexpr double kDeg = 180.0 / std::numbers::pi;
    const double x = side == "front" ? s.hipHalfWidth : -s.hipHalfWidth;
    const artkit::Vec hipsAt{hipsMove.x, s.hipY + hipsMove.y};
    const artkit::Vec joint = hipsAt + artkit::rotated({x, -6}, hipsTurn);
    const artkit::Vec d = ankle - joint;
    const double reach = s.thigh + s.shin;
    // Keeps the distance a hair under full reach, so a target too far away still gives a nearly
    // straight leg.
    const double dist = std::min(artkit::length(d), reach - 1e-6);
    const double toward = std::atan2(d.y, d.x) * kDeg;
    // Law of cosines for the knee; the thigh turns forward of the hip-ankle line.
    const double cosHip = (s.thigh * s.thigh + dist * dist - s.shin * s.shin) / (2 * s.thigh * dist);
    // Clamping matters because rounding, or an ankle too near for unequal bones, can push the
    // cosine past 1, and acos would return NaN.
    const double hipAngle = std::acos(std::clamp(cosHip, -1.0, 1.0)) * kDeg;
    const double cosKnee = (s.thigh * s.thigh + s.shin * s.shin - dist * dist) / (2 * s.thigh * s.shin);
    const double knee = 180 - std::acos(std::clamp(cosKnee, -1.0, 1.0)) * kDeg;
    const double thighWorld = toward + hipAngle;
    const double shinWorld = thighWorld - knee;
    auto tidy = [](double v) { return std::round(v * 100.0) / 100.0; };
    // World angles become offsets from rest, where the thigh points to -90 and inherits the hips'
    // turn. With 70 point bones, unturned hips, a joint at (10, 144) and an ankle at (40, 16),
    // thigh, shin and foot get about 33.3, -40.2 and 6.9.
    p.r("thigh_" + side, tidy(thighWorld - (-90) - hipsTurn));
    p.r("shin_" + side, tidy(-knee));
    p.r("foot_" + side, tidy(footTurn - 90 - shinWorld));
}

} // namespace animgen
