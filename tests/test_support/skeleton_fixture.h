// A small skeleton for the node and catalog tests, written with the authoring library:
// one textured region, a body box shown in setup and an attack box shown by "attack".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/image_file.h"
#include "skelauthor/skel_author.h"

namespace skelfixture {

// Bone space: the region "body" covers [0, 20] x [0, 10]; the body box [0, 20] x [0, 40];
// the attack box [20, 35] x [10, 20], visible from 0.1 s to 0.2 s of "attack".
constexpr float kRegionW = 20, kRegionH = 10;
constexpr float kBodyW = 20, kBodyH = 40;
constexpr float kAttackX = 20, kAttackY = 10, kAttackW = 15, kAttackH = 10;
constexpr float kAttackShow = 0.1f, kAttackHide = 0.2f;
constexpr float kIdleLength = 1.0f;   // looping
constexpr float kWalkLength = 0.5f;   // one-shot
constexpr float kAttackLength = 0.5f; // one-shot
constexpr int kPageSize = 8;          // pixels; left half red, right half green

struct Options {
    std::string slotColor = "FFFFFFFF";
    std::string regionColor = "";       // empty = white
    std::vector<std::string> skins = {}; // extra skins: each shows region "<skin>" on the body slot
};

inline skelauthor::SkeletonAuthor makeSkeleton(const Options& o = {}) {
    skelauthor::SkeletonAuthor s;
    s.bone("root");
    s.bone("hips", "root");
    s.slot("body", "hips").shows("body").tinted(o.slotColor);
    skelauthor::RegionOptions region;
    region.x = kRegionW / 2;
    region.y = kRegionH / 2;
    region.color = o.regionColor;
    s.region("body", "body", kRegionW, kRegionH, region);
    for (const std::string& skin : o.skins) {
        skelauthor::RegionOptions r = region;
        r.path = skin;
        s.region("body", "body", kRegionW, kRegionH, r, skin);
    }
    s.slot("body_box", "hips").shows("body_box");
    s.box("body_box", 0, 0, kBodyW, kBodyH);
    s.slot("attack_box", "hips");
    s.box("attack_box", kAttackX, kAttackY, kAttackW, kAttackH);
    s.animation("idle").lastsUntil(kIdleLength);
    s.animation("walk").lastsUntil(kWalkLength);
    s.animation("attack").show("attack_box", "attack_box", kAttackShow, kAttackHide).lastsUntil(kAttackLength);
    return s;
}

// One page whose regions ("body" and each extra name) all cover the whole picture.
inline std::string makeAtlas(const std::string& pageName, const std::vector<std::string>& extraRegions = {}) {
    skelauthor::AtlasAuthor a;
    auto& page = a.page(pageName, kPageSize, kPageSize);
    page.filter("Nearest", "Nearest");
    page.region("body", 0, 0, kPageSize, kPageSize);
    for (const std::string& r : extraRegions) page.region(r, 0, 0, kPageSize, kPageSize);
    return a.toString();
}

inline bool writePage(const std::string& path) {
    std::vector<std::uint8_t> px(static_cast<size_t>(kPageSize) * kPageSize * 4);
    for (int y = 0; y < kPageSize; ++y)
        for (int x = 0; x < kPageSize; ++x) {
            std::uint8_t* p = px.data() + (static_cast<size_t>(y) * kPageSize + x) * 4;
            const bool left = x < kPageSize / 2;
            p[0] = left ? 255 : 0, p[1] = left ? 0 : 255, p[2] = 0, p[3] = 255;
        }
    return eng::saveRGBAToPNG(path, kPageSize, kPageSize, px.data());
}

} // namespace skelfixture
