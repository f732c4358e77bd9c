// skelinspect: prints a skeleton's pose as JSON (bone world transforms, slot
// attachments, bounding-box world vertices) for checking content by hand or in scripts.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/skeleton/atlas.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_json.h"

namespace {

constexpr const char* kUsage =
    "usage: skelinspect SKELETON.json ATLAS.atlas --scale S [--skin NAME] [--anim NAME --time T]";

int usage(const std::string& why) {
    std::cerr << "skelinspect: " << why << "\n" << kUsage << "\n";
    return 2;
}

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

bool parseFloat(const std::string& s, float& out) {
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return !s.empty() && end == s.c_str() + s.size();
}

} // namespace

int main(int argc, char** argv) {
    std::string skeletonPath, atlasPath, skin, anim;
    float scale = 0, time = 0;
    bool hasScale = false, hasTime = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--help") {
            std::cout << kUsage << "\n";
            return 0;
        }
        if (arg == "--scale") {
            if (!value(v) || !parseFloat(v, scale) || !(scale > 0)) return usage("--scale needs a positive number");
            hasScale = true;
        } else if (arg == "--skin") {
            if (!value(skin)) return usage("--skin needs a name");
        } else if (arg == "--anim") {
            if (!value(anim)) return usage("--anim needs a name");
        } else if (arg == "--time") {
            if (!value(v) || !parseFloat(v, time) || time < 0) return usage("--time needs a number >= 0");
            hasTime = true;
        } else if (arg.rfind("--", 0) == 0) {
            return usage("unknown option " + arg);
        } else if (skeletonPath.empty()) {
            skeletonPath = arg;
        } else if (atlasPath.empty()) {
            atlasPath = arg;
        } else {
            return usage("too many files");
        }
    }
    if (skeletonPath.empty() || atlasPath.empty()) return usage("a skeleton and an atlas file are needed");
    if (!hasScale) return usage("--scale is required");
    if (anim.empty() != !hasTime) return usage("--anim and --time go together");

    std::string atlasText, skeletonText, error;
    if (!readFile(atlasPath, atlasText)) { std::cerr << atlasPath << ": cannot read\n"; return 1; }
    if (!readFile(skeletonPath, skeletonText)) { std::cerr << skeletonPath << ": cannot read\n"; return 1; }
    auto atlas = eng::loadAtlas(atlasText, atlasPath, &error);
    if (!atlas) { std::cerr << error << "\n"; return 1; }
    auto data = eng::loadSkeletonData(skeletonText, skeletonPath, atlas.get(), scale, &error);
    if (!data) { std::cerr << error << "\n"; return 1; }

    eng::SkeletonInstance sk(data);
    if (!skin.empty() && !sk.setSkin(skin)) { std::cerr << skeletonPath << ": no skin '" << skin << "'\n"; return 1; }
    sk.setToSetupPose();
    if (!anim.empty()) {
        const eng::Animation* a = data->findAnimation(anim);
        if (!a) { std::cerr << skeletonPath << ": no animation '" << anim << "'\n"; return 1; }
        eng::applyAnimation(*a, time, sk);
    }
    sk.updateWorldTransform();

    // Floats are widened to double, which prints every float exactly enough to read back.
    nlohmann::ordered_json out;
    out["skeleton"] = skeletonPath;
    out["scale"] = scale;
    out["skin"] = skin.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(skin);
    if (!anim.empty()) { out["animation"] = anim; out["time"] = time; }
    auto& bones = out["bones"] = nlohmann::ordered_json::array();
    for (const eng::Bone& b : sk.getBones())
        bones.push_back({{"name", b.data->name}, {"a", b.a}, {"b", b.b}, {"c", b.c}, {"d", b.d},
                         {"worldX", b.worldX}, {"worldY", b.worldY}});
    auto& slots = out["slots"] = nlohmann::ordered_json::array();
    std::vector<float> verts;
    for (const eng::Slot& s : sk.getSlots()) {
        // The attachment's own name: the skin key it is stored under may differ.
        nlohmann::ordered_json j = {{"name", s.data->name},
                                    {"attachment", s.attachment ? nlohmann::ordered_json(s.attachment->name)
                                                                : nlohmann::ordered_json(nullptr)}};
        if (sk.getBoundingBoxWorldVertices(s, verts)) j["boundingBox"] = verts;
        slots.push_back(std::move(j));
    }
    std::cout << out.dump(2) << "\n";
    return 0;
}
