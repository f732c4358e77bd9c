// Poses and key helpers: an animation is written as a list of whole-body poses at
// times; every bone any pose of the clip moves gets a key at every pose time, so
// no bone drifts from one pose into the next unnoticed.
//
//   Clip c(author.animation("attack03"));
//   c.key(0, stance).key(0.12, windUp).key(0.2, strike, Curve::easeOut()).key(0.45, stance);
//   c.blow("hit_front", 0.14, 0.22);
//   c.write();
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "artkit/shape.h"
#include "skelauthor/skel_author.h"

namespace animgen {

using skelauthor::Curve;

// Bone rotations (degrees added to the setup rotation) and translations (points
// added to the setup position). Anything not named stays at its setup value.
struct Pose {
    std::map<std::string, double> rot;
    std::map<std::string, artkit::Vec> move;

    Pose& r(const std::string& bone, double degrees) { rot[bone] = degrees; return *this; }
    Pose& t(const std::string& bone, double x, double y) { move[bone] = {x, y}; return *this; }
    // This pose with other's entries laid over it.
    Pose with(const Pose& other) const {
        Pose p = *this;
        for (const auto& [b, v] : other.rot) p.rot[b] = v;
        for (const auto& [b, v] : other.move) p.move[b] = v;
        return p;
    }
};

class Clip {
public:
    explicit Clip(skelauthor::AnimationDef& a) : anim_(a) {}

    // Pose at time t; curve shapes the way from this key to the next one.
    Clip& key(double t, const Pose& p, Curve c = Curve::easeInOut()) {
        keys_.push_back({t, p, c});
        return *this;
    }
    // Shows the attack box `boxKey` from `from` to `to` (one blow).
    Clip& blow(const std::string& boxKey, double from, double to) {
        anim_.show("attack_box", boxKey, from, to);
        ++blows_;
        return *this;
    }
    int blows() const { return blows_; }
    // Writes the keys into the animation.
    void write() {
        // A bone that stays at its setup value through every key needs no timeline.
        std::map<std::string, int> rotBones, moveBones;
        for (const auto& k : keys_) {
            for (const auto& [b, v] : k.pose.rot)
                if (v != 0) rotBones[b] = 1;
            for (const auto& [b, v] : k.pose.move)
                if (v.x != 0 || v.y != 0) moveBones[b] = 1;
        }
        for (const auto& k : keys_) {
            for (const auto& [b, unused] : rotBones) {
                auto it = k.pose.rot.find(b);
                anim_.rotate(b, k.t, it == k.pose.rot.end() ? 0.0 : it->second, k.curve);
            }
            for (const auto& [b, unused] : moveBones) {
                auto it = k.pose.move.find(b);
                const artkit::Vec v = it == k.pose.move.end() ? artkit::Vec{} : it->second;
                anim_.translate(b, k.t, v.x, v.y, k.curve);
            }
        }
    }

private:
    struct Key {
        double t;
        Pose pose;
        Curve curve;
    };
    skelauthor::AnimationDef& anim_;
    std::vector<Key> keys_;
    int blows_ = 0;
};

} // namespace animgen
