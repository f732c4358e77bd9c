// The README's layout table is a map of the source tree: every folder it names is there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The `quoted` names of a piece of the table.
std::vector<std::string> quoted(const std::string& text) {
    std::vector<std::string> out;
    static const std::regex name("`([^`]+)`");
    for (std::sregex_iterator it(text.begin(), text.end(), name), end; it != end; ++it) out.push_back((*it)[1]);
    return out;
}

TEST(Readme, TheLayoutTableNamesOnlyFoldersThatExist) {
    const fs::path root = KUNOICHI_SOURCE_DIR;
    std::ifstream in(root / "README.md");
    ASSERT_TRUE(in) << "README.md";
    std::string line;
    bool inLayout = false;
    int rows = 0;
    while (std::getline(in, line)) {
        if (line.starts_with("## ")) inLayout = line == "## Layout";
        if (!inLayout || !line.starts_with("| `")) continue;
        const std::size_t split = line.find(" | ", 2);
        ASSERT_NE(split, std::string::npos) << line;
        const std::string first = line.substr(0, split), rest = line.substr(split + 3);
        for (const std::string& folder : quoted(first)) {
            ++rows;
            EXPECT_TRUE(fs::is_directory(root / folder)) << folder << " (README layout table)";
            // Folders the description names (names without an extension) lie inside the row's.
            for (const std::string& inner : quoted(rest)) {
                if (inner.find('.') != std::string::npos) continue;
                EXPECT_TRUE(fs::is_directory(root / folder / inner)) << folder << inner << " (README layout table)";
            }
        }
    }
    EXPECT_GT(rows, 0) << "no layout table found";
}

} // namespace
