// Shared rig, painting and animation helpers for the humanoid wave enemies (zombie
// pirates, goblin, skeleton archer). Each kind keeps its own look and attacks in its
// own file; this holds what they have in common: the pose vocabulary, the slot
// layout, two skins and the reactions every enemy plays (hurt, block, falls, deaths).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "animgen/content.h"
#include "animgen/humanoid.h"

namespace animgen::foe {

constexpr double kLine = 3.5; // outline width at authoring size (about 2 px on screen)

// Carries the attack boxes: follows the hips (or a thrown missile) and never turns.
inline const std::string kBoxOrigin = "box_origin";
// Root child for a missile or prop that flies free of the body.
inline const std::string kMissile = "missile";

// A whole-body pose: feet are ankle targets in world points (relative to the hips'
// setup position when inAir); arms are turns from hanging; box moves the attack-box
// origin relative to the hips; missile moves the free prop bone from its setup place.
struct Body {
    Vec hips{0, 0};
    double hipsTurn = 0, torso = 0, head = 0;
    Vec footFront{8, 16}, footBack{-8, 16};
    double footFrontTurn = 0, footBackTurn = 0;
    bool inAir = false;
    double uaF = 0, laF = 0, hF = 0, uaB = 0, laB = 0, hB = 0;
    double weapon = 0;
    Vec box{0, 0};
    Vec missile{0, 0};
    double missileTurn = 0;
};

Body at(Body b, double x, double y);
Body arms(Body b, double uaF, double laF, double hF);
Body backArm(Body b, double uaB, double laB, double hB = 0);
// Lying on the back (head towards x < 0) or face down (head towards x > 0), hips at x.
Body lyingBack(const HumanoidSize& s, double x);
Body lyingFront(const HumanoidSize& s, double x);

// Humanoid bones plus the box origin and the missile bone (at missileAt, setup world).
void addBones(Rig& rig, const HumanoidSize& s, Vec missileAt = {0, 0});

// Extra slots (name, bone) at fixed places in the shared draw order.
struct ExtraSlots {
    using List = std::vector<std::pair<std::string, std::string>>;
    List behind = {}, afterBackArm = {}, afterTorso = {}, afterHead = {}, front = {};
};
// Draw order, back to front: behind, back arm, afterBackArm, back leg, torso, afterTorso,
// front leg, pelvis, head, afterHead, "trail" (on the box origin), front arm with
// "weapon" under the hand, front, "missile", then "body_box" (on hips) and "attack_box".
// Every limb slot shows its own attachment key (the slot's name).
void addSlots(Rig& rig, const ExtraSlots& extra);

// Paints one part for a skin; the "normal" skin is copied into "default" too, so a
// node without a skin still looks right.
void part(Rig& rig, const std::string& slot, const std::string& skin, const Window& w, const Painter& p,
          const std::string& key = "");

// Painting helpers (shapes in part coordinates, see rig.h).
void toned(Canvas& c, const artkit::Shape& s, Color base, Color shade, double split);
// A limb hanging straight down from the part origin.
artkit::Shape limbShape(double length, double r0, double r1);
void limb(Canvas& c, double length, double r0, double r1, Color base, Color shade);
// Spikes along a line from a to b pointing along `out`, `n` of them.
void spikes(Canvas& c, Vec a, Vec b, Vec out, int n, double size, Color metal);
// A soft glow disc behind a glowing eye or gem.
void glow(Canvas& c, Vec at, double r, Color col);

// One animation being written from Body keys.
class Anim {
public:
    Anim(Figure& f, const HumanoidSize& s, const std::string& name);
    ~Anim();
    Anim& key(double t, const Body& b, Curve c = Curve::easeInOut());
    // One blow: the attack box `box` shown from `from` to `to`; optional trail slot key with it.
    Anim& blow(const std::string& box, double from, double to, const std::string& trail = "");
    skelauthor::AnimationDef& def() { return def_; }

private:
    Figure& fig_;
    const HumanoidSize& size_;
    std::string name_;
    skelauthor::AnimationDef& def_;
    Clip clip_;
};

// How a kind stands, walks and reacts; the shared animations are made from it.
struct Style {
    Body stance;
    Body guard;                   // "block_attack" pose
    double walkPeriod = 0.8;      // s per two steps
    double stride = 40;           // points each foot travels forward and back
    double bob = 8;               // hips rise between steps
    double armSwing = 20;         // degrees
    double walkLean = -8;         // extra torso turn while walking
    double fallSlideFrom = 0.1, fallSlideTo = 0.6; // the game slides the fallen enemy in this window
    double bodyHeight = 360;      // for the deaths' sink
};

// "idle", "move", "back".
void addLocomotion(Figure& f, const HumanoidSize& s, const Style& st);
// "attacked", "block_attack", "fall01", "fall02", "die01", "die02".
void addReactions(Figure& f, const HumanoidSize& s, const Style& st);

} // namespace animgen::foe
