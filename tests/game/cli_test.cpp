// Runs the real executable as a player or CI would, and checks its exit status and messages.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <functional>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>

#include "test_support/run_command.h"
#include "test_support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

using test_support::RunResult;

RunResult runGame(const std::string& args) {
    const std::string cmd = std::string(KUNOICHI_BINARY_DIR) + "/kunoichi " + args + " 2>&1";
    return test_support::runCommand(cmd); // stdout and stderr together
}

// A copy of the shipped assets whose data files (under configs/) can be broken; the
// other folders are linked, so a launch gets as far as the data lets it.
class BrokenAssets {
public:
    BrokenAssets() {
        const fs::path shipped = std::string(KUNOICHI_SOURCE_DIR) + "/assets";
        fs::copy(shipped / "configs", dir.file("configs"), fs::copy_options::recursive);
        for (const auto& entry : fs::directory_iterator(shipped))
            if (entry.path().filename() != "configs") fs::create_directory_symlink(entry.path(), dir.file(entry.path().filename()));
    }
    // Replaces the first match of pattern in the file under configs/; false if none.
    bool edit(const std::string& file, const std::string& pattern, const std::string& replacement) {
        return editAny("configs/" + file, pattern, replacement);
    }
    // The same for a file anywhere under the folder, whose top folder is copied first.
    bool editAny(const std::string& file, const std::string& pattern, const std::string& replacement) {
        own(file);
        const std::string path = dir.file(file);
        std::ifstream in(path);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string changed =
            std::regex_replace(text, std::regex(pattern), replacement, std::regex_constants::format_first_only);
        if (changed == text) return false;
        std::ofstream(path) << changed;
        return true;
    }
    // Makes the top folder of file a copy of its own (not the shipped one's link).
    void own(const std::string& file) {
        const std::string top = fs::path(file).begin()->string();
        if (!fs::is_symlink(dir.file(top))) return;
        const fs::path shipped = fs::read_symlink(dir.file(top));
        fs::remove(dir.file(top));
        fs::copy(shipped, dir.file(top), fs::copy_options::recursive);
    }
    void write(const std::string& file, const std::string& bytes) {
        own(file);
        std::ofstream(dir.file(file), std::ios::binary | std::ios::trunc) << bytes;
    }
    void remove(const std::string& file) {
        own(file);
        fs::remove(dir.file(file));
    }
    void removeKey(const std::string& key) {
        const std::string path = dir.file("configs/common.plist");
        std::ifstream in(path);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        text = std::regex_replace(text, std::regex("<key>" + key + "</key>\\s*<[a-z]+>[^<]*</[a-z]+>"), "");
        std::ofstream(path) << text;
    }
    void replaceValue(const std::string& key, const std::string& element) {
        const std::string path = dir.file("configs/common.plist");
        std::ifstream in(path);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        text = std::regex_replace(text, std::regex("(<key>" + key + "</key>\\s*)<[a-z]+>[^<]*</[a-z]+>"), "$1" + element);
        std::ofstream(path) << text;
    }
    test_support::TempDir dir;
};

} // namespace

TEST(Cli, HeadlessRunOfSixtyFramesExitsCleanly) {
    test_support::TempDir save;
    auto r = runGame("--headless --frames 60 --fixed-dt 0.0166667 --save-dir " + save.path());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(fs::exists(save.file("kunoichi.db")));
}

TEST(Cli, BrokenTuningFileStopsTheLaunchNamingFileAndKey) {
    struct Case {
        const char* what;
        std::function<void(BrokenAssets&)> breakIt;
        const char* key;
    };
    const Case cases[] = {
        {"missing key", [](BrokenAssets& a) { a.removeKey("CountdownSkill03"); }, "CountdownSkill03"},
        {"not a number", [](BrokenAssets& a) { a.replaceValue("FallMove", "<string>far</string>"); }, "FallMove"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BrokenAssets assets;
        c.breakIt(assets);
        test_support::TempDir save;
        auto r = runGame("--headless --frames 5 --assets " + assets.dir.path() + " --save-dir " + save.path());
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find("configs/common.plist"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(c.key), std::string::npos) << r.output;
        EXPECT_FALSE(fs::exists(save.file("kunoichi.db"))) << "a launch stopped by bad data creates no store";
    }
}

// Values the game cannot use stop the launch naming the file, the element and the key,
// before a store is created.
TEST(Cli, OutOfRangeDataStopsTheLaunchNamingFileElementAndKey) {
    struct Case {
        const char* what;
        const char* file;    // under configs/
        const char* pattern; // its first match is replaced
        const char* replacement;
        const char* message; // printed by the launch
    };
    const char* kLevel = "zones/beach01/level00.plist";
    const Case cases[] = {
        {"negative price", "powerups.plist", "<integer>300</integer>", "<integer>-1</integer>",
         "powerups.plist: [0]: key 'price' is -1, expected 0 to 2147483647"},
        {"smallest int price", "powerups.plist", "<integer>300</integer>", "<integer>-2147483648</integer>",
         "powerups.plist: [0]: key 'price' is -2147483648"},
        {"level gold of 10^15", kLevel, "(<key>gold</key>\\s*)<integer>150</integer>", "$1<integer>1000000000000000</integer>",
         "configs/zones/beach01/level00.plist: key 'gold' is 1000000000000000"},
        {"real gold of 10^15", kLevel, "(<key>gold</key>\\s*)<integer>150</integer>", "$1<real>1e15</real>",
         "configs/zones/beach01/level00.plist: key 'gold' is 1e+15"},
        {"wave entry type past int", kLevel, "(<key>type</key>\\s*)<integer>0</integer>", "$1<integer>4294967296</integer>",
         "configs/zones/beach01/level00.plist: waves[0].enemies[0]: key 'type' is 4294967296"},
        {"integer past 64 bits", kLevel, "(<key>gold</key>\\s*)<integer>150</integer>",
         "$1<integer>100000000000000000000000</integer>",
         "configs/zones/beach01/level00.plist: line 8: key 'gold': integer 100000000000000000000000 is beyond the 64-bit range"},
        {"level count past int", "zones/zones.plist", "(<key>numLevel</key>\\s*)<integer>5</integer>",
         "$1<integer>10000000000</integer>", "configs/zones/zones.plist: [0]: key 'numLevel' is 10000000000"},
        {"monster HP past int", "monsters.plist", "(<key>HP</key>\\s*)<integer>300</integer>",
         "$1<integer>1000000000000000</integer>", "monsters.plist: [0]: key 'HP' is 1000000000000000"},
        {"tuning value past int", "common.plist", "(<key>FallMove</key>\\s*)<[a-z]+>[^<]*</[a-z]+>",
         "$1<integer>1000000000000000</integer>", "configs/common.plist: key 'FallMove' is 1000000000000000"},
        {"nan text delay", kLevel, "(<key>delay</key>\\s*)<real>[^<]*</real>", "$1<string>nan</string>",
         "configs/zones/beach01/level00.plist: waves[0].enemies[0]: key 'delay' is string \"nan\", expected a number"},
        {"nan real delay", kLevel, "(<key>delay</key>\\s*)<real>[^<]*</real>", "$1<real>nan</real>",
         "configs/zones/beach01/level00.plist: waves[0].enemies[0]: key 'delay' is nan, expected a number"},
        {"inf text gold", kLevel, "(<key>gold</key>\\s*)<integer>150</integer>", "$1<string>inf</string>",
         "configs/zones/beach01/level00.plist: key 'gold' is string \"inf\", expected a number"},
        {"inf tuning value", "common.plist", "(<key>CountdownSkill01</key>\\s*)<[a-z]+>[^<]*</[a-z]+>",
         "$1<string>inf</string>", "configs/common.plist: key 'CountdownSkill01' is string \"inf\", expected a number"},
        {"real past float", "common.plist", "(<key>CountdownSkill01</key>\\s*)<[a-z]+>[^<]*</[a-z]+>",
         "$1<real>1e300</real>", "configs/common.plist: key 'CountdownSkill01' is 1e+300"},
        {"no zones", "zones/zones.plist", "<array>[\\s\\S]*</array>", "<array/>",
         "configs/zones/zones.plist: root array is empty, expected at least one zone"},
        {"level without waves or boss", kLevel, "(<key>waves</key>\\s*)<array>[\\s\\S]*</array>", "$1<array/>",
         "configs/zones/beach01/level00.plist: key 'waves' holds no enemy and key 'bossType' names no boss"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BrokenAssets assets;
        ASSERT_TRUE(assets.edit(c.file, c.pattern, c.replacement)) << c.file << " has no " << c.pattern;
        test_support::TempDir save;
        auto r = runGame("--headless --frames 5 --assets " + assets.dir.path() + " --save-dir " + save.path());
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        EXPECT_FALSE(fs::exists(save.file("kunoichi.db"))) << "a launch stopped by bad data creates no store";
    }
}

// Data that would give an unplayable fight (a fighter that cannot be built, no hit points,
// enemies active before their wave, two goods under one id, pictures too large to decode)
// stops the launch naming the file and the key, before a store is created.
TEST(Cli, UnplayableDataStopsTheLaunchNamingFileAndKey) {
    // The PNG signature and an IHDR chunk declaring 16,000 x 16,000 pixels.
    const std::string hugePng = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x3e\x80\0\0\x3e\x80\x08\x06\0\0\0", 29) +
                                std::string(1000, '\0');
    struct Case {
        const char* what;
        std::function<void(BrokenAssets&)> breakIt;
        std::string message;
    };
    const char* kLevel = "zones/beach01/level00.plist";
    const Case cases[] = {
        {"attack table without its attacks",
         [](BrokenAssets& a) { ASSERT_TRUE(a.edit("kunoichi.plist", "<key>attacks</key>", "<key>attackz</key>")); },
         "kunoichi.plist: missing key 'attacks'"},
        {"attack table cut off halfway",
         [](BrokenAssets& a) {
             std::ifstream in(a.dir.file("configs/kunoichi.plist"));
             const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
             a.write("configs/kunoichi.plist", text.substr(0, text.size() / 2));
         },
         "kunoichi.plist: malformed XML property list: line "},
        {"attack of two billion blows",
         [](BrokenAssets& a) {
             ASSERT_TRUE(a.edit("kunoichi.plist", "(<key>numHits</key>\\s*)<integer>[0-9]+</integer>", "$1<integer>2000000000</integer>"));
         },
         "kunoichi.plist: attacks[0]: key 'numHits' is 2000000000, expected 0 to 100"},
        {"fighter skeleton missing", [](BrokenAssets& a) { a.remove("anims/menu/kunoichi.skel"); }, "kunoichi.skel"},
        {"fighter skeleton of garbage", [](BrokenAssets& a) { a.write("anims/menu/kunoichi.skel", "\x01\x02garbage{"); },
         "kunoichi.skel"},
        {"fighter atlas page of a million pixels a side",
         [](BrokenAssets& a) { ASSERT_TRUE(a.editAny("anims/menu/kunoichi.atlas", "size: 1024,2048", "size: 1000000,1000000")); },
         "kunoichi.atlas: line 2: page 'kunoichi.png': picture is 1000000 x 1000000, more than the 4096 x 4096 the game draws"},
        {"fighter HP -800",
         [](BrokenAssets& a) { ASSERT_TRUE(a.edit("stats-kunoichi.plist", "(<key>HP</key>\\s*)<integer>800</integer>", "$1<integer>-800</integer>")); },
         "stats-kunoichi.plist: [0]: key 'HP' is -800, expected 1 to 2147483647"},
        {"monster HP 0",
         [](BrokenAssets& a) { ASSERT_TRUE(a.edit("monsters.plist", "(<key>HP</key>\\s*)<integer>300</integer>", "$1<integer>0</integer>")); },
         "monsters.plist: [0]: key 'HP' is 0, expected 1 to 2147483647"},
        {"wave delay -1.5",
         [kLevel](BrokenAssets& a) { ASSERT_TRUE(a.edit(kLevel, "(<key>delay</key>\\s*)<real>[^<]*</real>", "$1<real>-1.5</real>")); },
         "configs/zones/beach01/level00.plist: waves[0].enemies[0]: key 'delay' is -1.5, expected 0 or more"},
        {"two power-ups under one id",
         [](BrokenAssets& a) { ASSERT_TRUE(a.edit("powerups.plist", "(<key>id</key>\\s*)<integer>2</integer>", "$1<integer>1</integer>")); },
         "powerups.plist: [1]: key 'id' is 1, the id of an earlier power-up"},
        {"two costumes under one id",
         [](BrokenAssets& a) { ASSERT_TRUE(a.edit("costumes.plist", "(<key>id</key>\\s*)<integer>2</integer>", "$1<integer>1</integer>")); },
         "costumes.plist: [1].costumes[2]: key 'id' is 1, the id of an earlier costume"},
        {"a 1 kB picture that declares 16,000 x 16,000", [&](BrokenAssets& a) { a.write("images/game/beach01.png", hugePng); },
         "images/game/beach01.png: picture is 16000 x 16000, more than the 4096 x 4096 the game draws"},
        {"an empty picture no screen has shown yet", [](BrokenAssets& a) { a.write("images/game/beach01.png", ""); },
         "images/game/beach01.png: not a PNG or JPEG picture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BrokenAssets assets;
        c.breakIt(assets);
        test_support::TempDir save;
        auto r = runGame("--headless --frames 5 --assets " + assets.dir.path() + " --save-dir " + save.path());
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        EXPECT_FALSE(fs::exists(save.file("kunoichi.db"))) << "a launch stopped by bad data creates no store";
    }
}

TEST(Cli, ABrokenServicesFileStopsTheLaunchNamingFileAndKeyAndLeavesNoSave) {
    test_support::TempDir dir, save;
    std::ofstream(dir.file("services.plist"))
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
           "<key>appId</key><string>a</string><key>videoUnitId</key><string>u</string>"
           "<key>video</key><dict><key>loadDelay</key><real>-2</real></dict></dict></plist>";
    auto r = runGame("--headless --frames 5 --services " + dir.file("services.plist") + " --save-dir " + save.path());
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("services.plist: video: 'loadDelay' must be 0 or more seconds, not -2"), std::string::npos)
        << r.output;
    EXPECT_FALSE(fs::exists(save.file("kunoichi.db")));

    auto missing = runGame("--headless --frames 5 --services " + dir.file("none.plist") + " --save-dir " + save.path());
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("none.plist"), std::string::npos) << missing.output;

    // A path relative to the working folder is that file, not one of the asset folders'.
    const std::string relative = "cd " + dir.path() + " && " + std::string(KUNOICHI_BINARY_DIR) +
                                 "/kunoichi --headless --frames 5 --services services.plist --save-dir " + save.path() +
                                 " 2>&1";
    auto fromHere = test_support::runCommand(relative);
    EXPECT_EQ(fromHere.status, 1) << fromHere.output;
    EXPECT_NE(fromHere.output.find("services.plist: video: 'loadDelay' must be 0 or more seconds, not -2"),
              std::string::npos)
        << fromHere.output;
}

TEST(Cli, BadCommandLinePrintsUsageAndExitsTwo) {
    for (const char* args : {"--bogus", "--frames x", "--seed", "--window 12"}) {
        SCOPED_TRACE(args);
        auto r = runGame(args);
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_NE(r.output.find("Usage:"), std::string::npos);
    }
    auto help = runGame("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("--fixed-dt"), std::string::npos);
}

TEST(Cli, BrokenLayoutFileStopsTheLaunchNamingSceneElementAndKey) {
    BrokenAssets assets;
    const std::string path = assets.dir.file("configs/scenes.plist");
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The third element of "Main" (its subtitle) loses its position.
    text = std::regex_replace(text, std::regex("<key>pos</key>\\s*<string>640,330</string>"), "");
    std::ofstream(path) << text;
    test_support::TempDir save;
    auto r = runGame("--headless --frames 5 --assets " + assets.dir.path() + " --save-dir " + save.path());
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("scenes.plist: scene 'Main': elements[2]: missing key 'pos'"), std::string::npos) << r.output;
}

namespace {

// Width and height from a PNG's header; {0, 0} when it is not a PNG.
std::pair<int, int> pngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char h[24] = {};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    if (!in || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return {0, 0};
    auto be = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
    return {be(16), be(20)};
}

} // namespace

TEST(Cli, HeadlessScreenshotHasTheFrameSize) {
    struct Case {
        const char* extra;
        int w, h;
    };
    const Case cases[] = {{"", 1280, 720}, {"--window 1024x768", 1024, 768}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra);
        test_support::TempDir dir;
        auto r = runGame(std::string("--headless --frames 3 ") + c.extra + " --screenshot " + dir.file("x.png") +
                         " --save-dir " + dir.file("save"));
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(pngSize(dir.file("x.png")), std::make_pair(c.w, c.h));
    }
    test_support::TempDir dir;
    auto bad = runGame("--headless --frames 1 --screenshot " + dir.file("no/such/dir/x.png") + " --save-dir " +
                       dir.file("save"));
    EXPECT_EQ(bad.status, 1) << bad.output;
    EXPECT_NE(bad.output.find("no/such/dir/x.png"), std::string::npos) << bad.output;
}

namespace {

// An X display number no server on this machine uses (a test run elsewhere on the
// machine may hold a virtual one): neither its socket nor its lock file is there.
int unusedDisplayNumber() {
    for (int n = 97; n < 1000; ++n) {
        const std::string id = std::to_string(n);
        if (!fs::exists("/tmp/.X11-unix/X" + id) && !fs::exists("/tmp/.X" + id + "-lock")) return n;
    }
    return 999;
}

} // namespace

TEST(Cli, WithoutADisplayItSaysHowToRunHeadless) {
    struct Case {
        const char* what;
        std::string env; // the display environment of the run
    };
    const Case cases[] = {
        {"no display named", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER"},
        // SDL then falls through to a driver that shows nothing: the game would run unseen.
        {"a display named that is not there",
         "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:" + std::to_string(unusedDisplayNumber())},
    };
    // SDL's probe of the absent X server leaves a buffer in libdbus that no exit frees.
    const std::string leaks = "LSAN_OPTIONS=suppressions=" + std::string(KUNOICHI_TEST_DATA) + "/lsan-system-libraries.supp:print_suppressions=0";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::TempDir dir;
        const std::string cmd = c.env + " " + leaks + " " + std::string(KUNOICHI_BINARY_DIR) +
                                "/kunoichi --frames 3 --save-dir " + dir.file("save2") + " 2>&1";
        std::string out;
        FILE* p = popen(cmd.c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::array<char, 512> buf;
        while (fgets(buf.data(), buf.size(), p)) out += buf.data();
        const int raw = pclose(p);
        EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1) << out;
        const std::size_t at = out.find("kunoichi: no display found");
        ASSERT_NE(at, std::string::npos) << out;
        const std::string ours = out.substr(at);
        EXPECT_NE(ours.find("--headless"), std::string::npos) << out;
        EXPECT_EQ(std::count(ours.begin(), ours.end(), '\n'), 1) << out;
        EXPECT_FALSE(fs::exists(dir.file("save2/kunoichi.db"))) << "nothing is saved by a run that cannot start";
    }
}
