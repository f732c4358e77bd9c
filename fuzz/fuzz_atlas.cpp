// The atlas reader on any text, then every region's texture corners and lookup.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/skeleton/atlas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::shared_ptr<eng::Atlas> atlas = eng::loadAtlas(text, "fuzz.atlas", &error);
    if (!atlas) return 0;
    for (const eng::AtlasRegion& region : atlas->getRegions()) {
        float uvs[8];
        region.getCornerUVs(uvs);
        if (atlas->findRegion(region.name) == nullptr) __builtin_trap(); // every region can be found
    }
    return 0;
}
