// Shared kit of the four brute enemies (elemental, hog, ice lizard, orge): a
// whole-body pose on the humanoid rig, an animation writer that records blows,
// the painting helpers their parts share and the states every enemy plays
// (idle, move, back, attacked, block_attack, fall01/02, die01/02).
// Figures face right; angles are counter-clockwise; units are authoring points
// (the game shows them at 0.56).
#pragma once

#include <string>
#include <vector>

#include "animgen/content.h"
#include "animgen/humanoid.h"

namespace animgen::brutes {

using artkit::Shape;

// Carries the attack boxes: follows the hips without turning.
inline const std::string kBoxOrigin = "box_origin";

struct Kind {
    HumanoidSize size;
    bool hovers = false;             // no legs: the feet are not planted
    std::vector<std::string> extras; // extra bones turned by Body::extra[i] (tails, crests)
};

struct Body {
    Vec hips{0, 0};
    double hipsTurn = 0, torso = 0, head = 0;
    Vec footFront{10, 16}, footBack{-10, 16}; // ankle targets, world points
    double footFrontTurn = 0, footBackTurn = 0;
    double uaF = 0, laF = 0, hF = 0, uaB = 0, laB = 0, hB = 0;
    double extra[3] = {0, 0, 0};
    double rootScale = 1; // whole-figure scale (entrances)

    Body& at(double x, double y) { hips = {x, y}; return *this; }
    Body& front(double ua, double la, double h) { uaF = ua; laF = la; hF = h; return *this; }
    Body& back(double ua, double la, double h = 0) { uaB = ua; laB = la; hB = h; return *this; }
    Body& feet(Vec f, Vec b) { footFront = f; footBack = b; return *this; }
};

Pose pose(const Kind& k, const Body& b);

// One animation: poses at times, attack-box blows; written when it goes out of scope.
class Anim {
public:
    Anim(Figure& f, const Kind& k, const std::string& name);
    ~Anim();
    Anim(const Anim&) = delete;
    Anim& operator=(const Anim&) = delete;
    Anim& key(double t, const Body& b, Curve c = Curve::easeInOut());
    Anim& blow(const std::string& boxKey, double from, double to);
    skelauthor::AnimationDef& raw() { return fig_.rig->author().animation(name_); }

private:
    Figure& fig_;
    const Kind& kind_;
    Clip clip_;
    std::string name_;
    std::vector<std::pair<double, double>> scales_;
};

// What the common states need from a kind.
struct Common {
    Body stance;      // idle and the start/end of every one-shot animation
    Body guard;       // block pose
    double stride = 46; // walking step length (points)
    double walkTime = 0.8; // one walk cycle (s)
    double fallSlideEnd = 0.73; // the game slides a fall up to this time; the figure stays down until then
};
void addCommonAnimations(Figure& f, const Kind& k, const Common& c);

// Painting helpers (outline in artkit::kInk).
constexpr double kLine = 3.5;
void toned(Canvas& c, const Shape& s, Color base, Color shade, double split);
// A limb hanging straight down from the bone origin.
void limb(Canvas& c, double length, double r0, double r1, Color base, Color shade);
// A clawed or plain fist at the bone origin, hanging down.
void fist(Canvas& c, double r, Color base, bool claws = false);
// A foot whose sole ends on the ground line ankleY below the bone origin.
void foot(Canvas& c, double ankleY, double length, Color base, bool hoof = false);
Shape star(Vec centre, int points, double outer, double inner, double turn = 0);
// A cone spike from base centre `at` pointing along `degrees`.
Shape spike(Vec at, double degrees, double length, double halfWidth);

// Adds a part to a skin; the normal skin's parts also fill the default skin.
void skinPart(Rig& rig, const std::string& skin, const std::string& slot, const Window& w, const Painter& p,
              const std::string& key = "");

// Adds the humanoid bones, the box origin and extra bones are added by the kind.
void addBones(Rig& rig, const Kind& k);
// Adds the slots in draw order: back limbs, torso, front leg, pelvis, head, front arm
// with weapon and shoulder, then the two boxes. Slots drawn behind (tails) come first.
void addSlots(Rig& rig);

} // namespace animgen::brutes
