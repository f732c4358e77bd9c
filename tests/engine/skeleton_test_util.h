// Shared helpers of the skeleton tests: fixture files and loading that fails loudly.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/skeleton/atlas.h"
#include "engine/skeleton/skeleton_json.h"

namespace skeleton_test {

inline std::string readFixture(const std::string& name) {
    std::ifstream in(std::string(KUNOICHI_TEST_DATA) + "/skeleton/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline std::shared_ptr<const eng::SkeletonData> loadFixture(const std::string& name, const eng::Atlas* atlas = nullptr,
                                                            float scale = 1.0f) {
    std::string error;
    auto data = eng::loadSkeletonData(readFixture(name), name, atlas, scale, &error);
    EXPECT_TRUE(data) << error;
    return data;
}

inline std::shared_ptr<eng::Atlas> loadAtlasFixture(const std::string& name) {
    std::string error;
    auto atlas = eng::loadAtlas(readFixture(name), name, &error);
    EXPECT_TRUE(atlas) << error;
    return atlas;
}

} // namespace skeleton_test
