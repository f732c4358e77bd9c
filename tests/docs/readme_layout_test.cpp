// The README's layout table is a map of the source tree: every folder it names is there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "program/command_line.h"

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

// The README's command line block gives each option's default as the game's own usage
// text does (the window's opened at 1024x576 while the README said 1280x720).
TEST(Readme, TheWindowAndFixedDtLinesAgreeWithTheUsage) {
    std::ifstream in(fs::path(KUNOICHI_SOURCE_DIR) / "README.md");
    ASSERT_TRUE(in) << "README.md";
    const std::string readme((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string usage = commandLineUsage("kunoichi");
    for (const char* option : {"  --window WxH ", "  --fixed-dt S "}) {
        SCOPED_TRACE(option);
        auto lineOf = [&](const std::string& text) {
            const std::size_t at = text.find(option);
            return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at) - at);
        };
        const std::string inReadme = lineOf(readme), inUsage = lineOf(usage);
        ASSERT_FALSE(inReadme.empty());
        EXPECT_EQ(inReadme, inUsage);
    }
}
