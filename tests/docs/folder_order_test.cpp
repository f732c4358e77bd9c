// The folders of src/ stand on one another in one order, and an include only ever points
// at its own folder, a lower one or the engine: a change low down then never rebuilds or
// drags in what sits above it. The README states the order; this names every include
// that breaks it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "test_support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Lowest first; engine/ (outside src/) is below them all, and a file directly in src/
// (main.cpp) sits with the program.
const std::vector<std::string> kOrder = {"app", "data", "fighters", "enemies", "platform", "fight", "screens", "program"};
constexpr const char* kEngine = "engine";

int levelOf(const std::string& folder) {
    const auto it = std::find(kOrder.begin(), kOrder.end(), folder);
    return it == kOrder.end() ? -1 : static_cast<int>(it - kOrder.begin());
}

bool isSource(const fs::path& p) {
    return p.extension() == ".h" || p.extension() == ".cpp";
}

// Every quoted include under root/src and root/engine that points upward (or at a
// folder outside the order), one line each: "src/platform/a.cpp:17: #include "screens/b.h": ...".
std::vector<std::string> upwardIncludes(const fs::path& root) {
    static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<std::string> out;
    for (const char* top : {"src", kEngine}) {
        if (!fs::is_directory(root / top)) continue;
        std::vector<fs::path> files;
        for (const auto& e : fs::recursive_directory_iterator(root / top))
            if (e.is_regular_file() && isSource(e.path())) files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            const fs::path rel = fs::relative(file, root);
            const std::vector<fs::path> parts(rel.begin(), rel.end());
            // engine/..., src/<folder>/...; a file directly in src/ is the program's entry.
            const std::string from = parts[0] == kEngine ? kEngine : parts.size() == 2 ? "program" : parts[1].string();
            if (from != kEngine && levelOf(from) < 0) {
                out.push_back(rel.string() + ": the folder '" + from + "' has no place in the order");
                continue;
            }
            std::ifstream in(file);
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                std::smatch m;
                if (!std::regex_search(line, m, include)) continue;
                const std::string target = m[1];
                const std::size_t slash = target.find('/');
                if (slash == std::string::npos) continue; // beside the includer: its own folder
                const std::string to = target.substr(0, slash);
                if (to == kEngine || to == from) continue;
                const std::string where = rel.string() + ":" + std::to_string(n) + ": #include \"" + target + "\": ";
                if (from == kEngine) out.push_back(where + "the engine includes the game");
                else if (levelOf(to) < 0) out.push_back(where + "'" + to + "' has no place in the order");
                else if (levelOf(to) > levelOf(from)) out.push_back(where + from + " includes " + to + ", which is above it");
            }
        }
    }
    return out;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
}

void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

} // namespace

TEST(FolderOrder, NoIncludeInTheSourcesPointsUpward) {
    const std::vector<std::string> offences = upwardIncludes(KUNOICHI_SOURCE_DIR);
    EXPECT_TRUE(offences.empty()) << joined(offences);
}

// The check itself, on a small tree: each offence named by file, line and include, and
// the includes that keep to the order left alone.
TEST(FolderOrder, AnUpwardIncludeIsNamedByFileLineAndInclude) {
    test_support::TempDir dir;
    const fs::path root = dir.path();
    writeFile(root / "src/platform/app_utils.cpp",
              "#include \"platform/app_utils.h\"\n"
              "#include \"app/warning.h\"\n"
              "#include \"engine/scene/scene.h\"\n"
              "// #include \"screens/in_a_comment.h\"\n"
              "#include \"screens/dialog_layer.h\"\n"
              "#include <screens/system_style.h>\n");
    writeFile(root / "src/data/level.h", "#pragma once\n#include \"fight/fight_model.h\"\n#include \"local.h\"\n");
    writeFile(root / "src/program/app_main.cpp", "#include \"screens/main_layer.h\"\n#include \"tools/x.h\"\n");
    writeFile(root / "src/main.cpp", "#include \"program/app_main.h\"\n");
    writeFile(root / "src/extras/new.cpp", "#include \"app/utils.h\"\n");
    writeFile(root / "engine/core/file_utils.cpp", "  #  include \"app/utils.h\"\n#include \"engine/core/file_utils.h\"\n");
    writeFile(root / "src/screens/notes.txt", "#include \"program/app_main.h\"\n");

    const std::vector<std::string> want = {
        "src/data/level.h:2: #include \"fight/fight_model.h\": data includes fight, which is above it",
        "src/extras/new.cpp: the folder 'extras' has no place in the order",
        "src/platform/app_utils.cpp:5: #include \"screens/dialog_layer.h\": platform includes screens, which is above it",
        "src/program/app_main.cpp:2: #include \"tools/x.h\": 'tools' has no place in the order",
        "engine/core/file_utils.cpp:1: #include \"app/utils.h\": the engine includes the game",
    };
    EXPECT_EQ(joined(upwardIncludes(root)), joined(want));
}

// The README says the same order, so the rule a reader learns is the one enforced.
TEST(FolderOrder, TheReadmeStatesTheOrderTheCheckKeeps) {
    std::ifstream in(fs::path(KUNOICHI_SOURCE_DIR) / "README.md");
    ASSERT_TRUE(in) << "README.md";
    std::string line, stated;
    while (std::getline(in, line))
        if (line.find("lowest first:") != std::string::npos) stated = line.substr(line.find("lowest first:"));
    ASSERT_FALSE(stated.empty()) << "README.md: no line gives the folders' order \"lowest first:\"";
    std::vector<std::string> names;
    static const std::regex name("`([a-z]+)`");
    for (std::sregex_iterator it(stated.begin(), stated.end(), name), end; it != end; ++it) names.push_back((*it)[1]);
    const std::vector<std::string>& want = kOrder;
    EXPECT_EQ(names, want) << stated;
}
