// The special-attack effect: ice spikes burst from the ground around the node and
// shatter. The Elemental's strike and Fenrir's ice waves play it; its attack box
// is what hits (up 0.12-0.4 s, from 300 to 110 authoring points either side).
#include "animgen/brutes.h"

namespace animgen {
namespace {

using namespace artkit;

struct Shard {
    double x, height, lean, t0;
};

} // namespace

void addSpecialEffect(Content& c) {
    Figure& fig = c.figure("effect-special", c.book("effect-special", "game"));
    Rig& rig = *fig.rig;
    rig.bone("root", "", 0, 0, 0);
    const std::vector<Shard> shards = {{-270, 120, 14, 0.0}, {-190, 170, 8, 0.03}, {-110, 220, 4, 0.05},
                                       {-30, 260, -2, 0.07}, {50, 200, -8, 0.09},  {100, 130, -14, 0.1}};
    const Color ice = Color::hex(0xaee8ff), iceDark = Color::hex(0x5aa8d8), iceLight = Color::hex(0xf0fcff);
    auto& a = rig.author().animation("special_attack");
    for (size_t i = 0; i < shards.size(); ++i) {
        const Shard& s = shards[i];
        const std::string n = "shard" + std::to_string(i + 1);
        rig.bone(n, "root", s.x, 0, 0);
        rig.slot(n, n);
        const double h = s.height, w = h * 0.22;
        rig.part(n, n, "default", "ice/" + n, {-w - 40, -10, w + 40, h + 10}, [=](Canvas& cv) {
            Shape spikeShape = polygon({{-w, 0}, {rotated({0, h}, s.lean).x, h}, {w, 0}});
            cv.fill(spikeShape, Color::hex(0x80d0ff, 90), 8);
            cv.fill(spikeShape, kInk, 3);
            cv.fill(spikeShape, ice);
            cv.fill(intersect(spikeShape, halfPlane({-1, 0}, w * 0.2)), iceDark);
            cv.fill(polygon({{w * 0.1, 6}, {rotated({0, h * 0.8}, s.lean).x * 0.8, h * 0.75}, {w * 0.45, 6}}), iceLight);
        });
        // Rises out of the ground, holds, then breaks up and fades.
        a.show(n, n, s.t0, 0.8);
        a.translate(n, s.t0, 0, -h * 0.8).translate(n, s.t0 + 0.12, 0, 0, Curve::easeOut()).translate(n, 0.5, 0, 0)
            .translate(n, 0.8, 0, -h * 0.3);
        a.scale(n, s.t0, 0.6, 0.4).scale(n, s.t0 + 0.12, 1, 1, Curve::easeOut()).scale(n, 0.5, 1, 1).scale(n, 0.8, 1.2, 0.5);
        a.alpha(n, s.t0, 1).alpha(n, 0.5, 1).alpha(n, 0.8, 0);
    }
    rig.slot("attack_box", "root");
    rig.worldBox("attack_box", "hit_ice", -300, 0, 110, 260);
    Clip(a).blow("hit_ice", 0.12, 0.4);
    fig.blows["special_attack"] = 1;
    fig.notes = {"Ice spikes burst from the ground around the node (0-0.22 s), hold and shatter by 0.8 s. The attack "
                 "box is up 0.12-0.4 s from x = -300 to 110 (authoring points; -168 to 62 in the game) so that, placed "
                 "400 points ahead of the Elemental, it covers the Elemental's whole near range."};
}

} // namespace animgen
