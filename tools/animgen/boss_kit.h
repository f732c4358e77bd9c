// Helpers shared by the boss figures (Sahagin, Lamia, Harpy, Fenrir): two-tone
// outlined fills, a whole-body pose for humanoid rigs, a two-bone limb solver for
// rigs the humanoid helpers do not cover, and an animation take that records its
// blows and shows an effect trail with each one.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "animgen/content.h"
#include "animgen/humanoid.h"
#include "animgen/pose.h"

namespace animgen::bosskit {

using namespace artkit;

inline constexpr double kLine = 3.5; // outline width at authoring size (about 2 px on screen)

// Outlined shape in base colour with a shade band where dot(p, dir) >= offset (default: x <= 0).
inline void toned(Canvas& c, const Shape& s, Color base, Color shade, Vec dir = {-1, 0}, double offset = 0) {
    c.fill(s, kInk, kLine);
    c.fill(s, base);
    c.fill(intersect(s, halfPlane(dir, offset)), shade);
}

// Outlined plain fill.
inline void inked(Canvas& c, const Shape& s, Color base, double line = kLine) {
    c.fill(s, kInk, line);
    c.fill(s, base);
}

// A whole humanoid pose in an animator's terms: hips offset, turns, ankle targets
// (world points at authoring size, relative to the hips when inAir) and arm turns
// from hanging. weapon, when set, is the world angle of the front hand's weapon
// (0 = pointing forward), and the hand turns to hold it there.
struct HumanBody {
    Vec hips{0, 0};
    double hipsTurn = 0, torso = 0, head = 0;
    Vec footFront{6, 16}, footBack{-6, 16};
    double footFrontTurn = 0, footBackTurn = 0;
    bool inAir = false;
    double uaF = 0, laF = 0, hF = 0, uaB = 0, laB = 0, hB = 0;
    bool holdWeapon = false;
    double weapon = 0;
};

// The pose of b; boxBone (a root child at hips height, never turned) follows the hips.
inline Pose humanPose(const HumanoidSize& s, const HumanBody& b, const std::string& boxBone) {
    using namespace bones;
    Pose p;
    p.t(hips, b.hips.x, b.hips.y).r(hips, b.hipsTurn).r(torso, b.torso).r(head, b.head);
    p.t(boxBone, b.hips.x, b.hips.y);
    const Vec lift = b.inAir ? b.hips + Vec{0, s.hipY} : Vec{};
    plantLeg(p, s, "front", b.hips, b.hipsTurn, b.footFront + lift, b.footFrontTurn);
    plantLeg(p, s, "back", b.hips, b.hipsTurn, b.footBack + lift, b.footBackTurn);
    const double hF = b.holdWeapon ? b.weapon - (b.hipsTurn + b.torso + b.uaF + b.laF) : b.hF;
    p.r(upperArmFront, b.uaF).r(lowerArmFront, b.laF).r(handFront, hF);
    p.r(upperArmBack, b.uaB).r(lowerArmBack, b.laB).r(handBack, b.hB);
    return p;
}

// Two-bone limb from joint (world) towards target (world): the world angles of the
// upper and lower bone. bendSign +1 bends the middle joint counter-clockwise of the
// joint-target line (a knee pointing forward for a right-facing leg hanging down), -1 the other way.
struct LimbAngles {
    double upper, lower;
};
inline LimbAngles solveLimb(Vec joint, Vec target, double l1, double l2, double bendSign) {
    constexpr double kDeg = 180.0 / std::numbers::pi;
    const Vec d = target - joint;
    const double dist = std::clamp(length(d), 1e-3, l1 + l2 - 1e-6);
    const double toward = std::atan2(d.y, d.x) * kDeg;
    const double cosA = std::clamp((l1 * l1 + dist * dist - l2 * l2) / (2 * l1 * dist), -1.0, 1.0);
    const double a = std::acos(cosA) * kDeg;
    const double cosK = std::clamp((l1 * l1 + l2 * l2 - dist * dist) / (2 * l1 * l2), -1.0, 1.0);
    const double k = 180 - std::acos(cosK) * kDeg;
    const double upper = toward + bendSign * a;
    return {upper, upper - bendSign * k};
}

inline double tidy(double v) { return std::round(v * 100.0) / 100.0; }

// One animation: poses at times, blows with an optional trail image in slot fxSlot.
// Writes itself and records its blow count on the figure when it goes out of scope.
class Take {
public:
    Take(Figure& f, const std::string& name, std::string fxSlot = "fx")
        : fig_(f), clip_(f.rig->author().animation(name)), name_(name), fxSlot_(std::move(fxSlot)) {}
    Take(const Take&) = delete;
    Take& operator=(const Take&) = delete;
    ~Take() {
        clip_.write();
        if (clip_.blows() > 0) fig_.blows[name_] = clip_.blows();
    }
    Take& key(double t, const Pose& p, Curve c = Curve::easeInOut()) {
        clip_.key(t, p, c);
        return *this;
    }
    // The attack box boxKey from `from` to `to`; trail (if any) shows with it and fades out.
    Take& blow(const std::string& boxKey, double from, double to, const std::string& trail = "") {
        clip_.blow(boxKey, from, to);
        if (!trail.empty()) this->trail(trail, from, to + 0.08);
        return *this;
    }
    // An effect image in the fx slot (or `slot`), fading out over its last third.
    Take& trail(const std::string& image, double from, double to, const std::string& slot = "") {
        const std::string& s = slot.empty() ? fxSlot_ : slot;
        auto& a = anim();
        a.show(s, image, from, to);
        a.alpha(s, from, 1).alpha(s, from + (to - from) * 0.66, 1).alpha(s, to, 0);
        return *this;
    }
    skelauthor::AnimationDef& anim() { return fig_.rig->author().animation(name_); }

private:
    Figure& fig_;
    Clip clip_;
    std::string name_, fxSlot_;
};

} // namespace animgen::bosskit
