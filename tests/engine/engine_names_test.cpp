// The engine is a platform layer that any game could stand on: it names no part of this
// one. The game hands its store file, save folder, font variable and window title to it
// at start-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

TEST(EngineNames, NoEngineFileNamesTheGame) {
    std::string offenders;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(KUNOICHI_SOURCE_DIR) / "engine")) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            std::string lower = line;
            std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
            if (lower.find("kunoichi") != std::string::npos)
                offenders += fs::relative(e.path(), KUNOICHI_SOURCE_DIR).string() + ":" + std::to_string(n) + ": " + line + "\n";
        }
    }
    EXPECT_TRUE(offenders.empty()) << offenders;
}
