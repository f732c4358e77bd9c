// Asset packs: the build's index, the progress a request sees (below 1 while packs
// arrive, exactly 1 once), one fetch per pack however often it is asked for (told
// again when more urgent, and music each time), downloads ahead, and folder listings
// that name files before their pack has arrived.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/asset_packs.h"
#include "engine/core/file_utils.h"
#include "test_support/temp_dir.h"

namespace {

class AssetPacksTest : public ::testing::Test {
protected:
    void SetUp() override {
        packs().reset();
        packs().setFetcher([this](const std::string& pack, Need need) {
            asked.push_back(pack);
            told.emplace_back(pack, need);
        });
    }
    void TearDown() override {
        packs().reset();
        packs().setFetcher(nullptr);
        eng::FileUtils::getInstance().setDefaultRoot(std::filesystem::current_path().string());
    }
    static eng::AssetPacks& packs() { return eng::AssetPacks::getInstance(); }
    // Writes an index and loads it; the paths sit under the test's folder.
    void index(const std::string& text) {
        std::ofstream(dir.file("index.txt")) << text;
        std::string error;
        ASSERT_TRUE(packs().loadIndex(dir.file("index.txt"), &error)) << error;
    }
    std::string path(const std::string& rel) const { return dir.path() + "/" + rel; }

    test_support::TempDir dir;
    using Need = eng::AssetPacks::Need;
    std::vector<std::string> asked;
    std::vector<std::pair<std::string, Need>> told; // each ask with its need
};

TEST_F(AssetPacksTest, WithoutAnIndexEveryPackIsReadyAtOnce) {
    EXPECT_TRUE(packs().loadIndex(dir.file("no-index.txt"))) << "no index: nothing is streamed";
    std::vector<float> seen;
    packs().fetch({"menu", "zone-forest"}, [&](float f) { seen.push_back(f); });
    EXPECT_EQ(seen, std::vector<float>{1.f}) << "called once, with 1, before fetch returned";
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(packs().isReady({"menu"}));
}

TEST_F(AssetPacksTest, ProgressIsWeighedByBytesStaysBelowOneAndEndsWithExactlyOne) {
    index("menu\t300\t" + path("images/menu/a.png") + "\nmenu\t100\t" + path("images/menu/b.png") +
          "\nfight\t600\t" + path("images/game/c.png") + "\n");
    std::vector<float> seen;
    packs().fetch({"menu", "fight"}, [&](float f) { seen.push_back(f); });
    EXPECT_EQ(asked, (std::vector<std::string>{"menu", "fight"}));
    EXPECT_FALSE(packs().isReady({"menu"}));
    packs().onPackProgress("menu", 0.5f);
    packs().onPackProgress("menu", 1.f);
    packs().onPackProgress("fight", 0.999f);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_FLOAT_EQ(seen[0], 0.f);
    EXPECT_FLOAT_EQ(seen[1], 0.2f) << "half of 400 bytes of 1000";
    EXPECT_FLOAT_EQ(seen[2], 0.4f);
    EXPECT_LT(seen[3], 1.f) << "1 only once every file can be read";
    packs().onPackProgress("fight", 1.f);
    packs().onPackProgress("fight", 1.f);
    ASSERT_EQ(seen.size(), 5u) << "a finished request hears nothing more";
    EXPECT_EQ(seen.back(), 1.f);
    EXPECT_TRUE(packs().isReady({"menu", "fight", "not-a-pack"}));
}

TEST_F(AssetPacksTest, APackIsFetchedOnceHoweverManyAskAndEachHearsTheEnd) {
    index("fight\t10\t" + path("x/a") + "\nzone-beach01\t10\t" + path("x/b") + "\n");
    int firstDone = 0, secondDone = 0, arrivedDone = 0;
    packs().fetch({"fight", "zone-beach01"}, [&](float f) { firstDone += f == 1.f; });
    packs().fetch({"fight"}, [&](float f) { secondDone += f == 1.f; });
    EXPECT_EQ(asked, (std::vector<std::string>{"fight", "zone-beach01"}));
    packs().onPackProgress("fight", 1.f);
    EXPECT_EQ(secondDone, 1);
    EXPECT_EQ(firstDone, 0) << "still waits for the zone";
    packs().onPackProgress("zone-beach01", 1.f);
    EXPECT_EQ(firstDone, 1);
    // Asked again once in: answered at once, nothing fetched.
    packs().fetch({"fight"}, [&](float f) { arrivedDone += f == 1.f; });
    EXPECT_EQ(arrivedDone, 1);
    EXPECT_EQ(asked.size(), 2u);
}

TEST_F(AssetPacksTest, AFetcherThatAnswersAtOnceCompletesTheRequest) {
    index("menu\t5\t" + path("m/a") + "\n");
    packs().setFetcher([](const std::string& pack, Need) { eng::AssetPacks::getInstance().onPackProgress(pack, 1.f); });
    std::vector<float> seen;
    packs().fetch({"menu"}, [&](float f) { seen.push_back(f); });
    EXPECT_EQ(seen.back(), 1.f);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1.f), 1);
}

TEST_F(AssetPacksTest, APrefetchDownloadsAPackStillToComeOnceAndWritesNothing) {
    index("fight\t10\t" + path("x/a") + "\nmenu\t10\t" + path("x/b") + "\n");
    std::vector<std::string> prefetched;
    packs().setPrefetcher([&](const std::string& pack) { prefetched.push_back(pack); });
    packs().fetch({"menu"}, nullptr);
    packs().prefetch({"fight", "fight", "menu", "not-a-pack"});
    packs().prefetch({"fight"});
    EXPECT_EQ(prefetched, std::vector<std::string>{"fight"}) << "the menu is being fetched already";
    EXPECT_FALSE(packs().isReady({"fight"})) << "only a fetch makes it ready";
    packs().fetch({"fight"}, nullptr);
    EXPECT_EQ(asked, (std::vector<std::string>{"menu", "fight"})) << "the fetch still asks, to have it written";
    packs().setPrefetcher(nullptr);
}

// The platform downloads in order of need, so it hears again of a pack on its way when
// a more urgent need comes, and of music each time (the track asked for last goes first).
TEST_F(AssetPacksTest, APackOnItsWayIsToldAgainOnlyWhenMoreUrgentAndMusicEachTime) {
    index("fight\t10\t" + path("x/a") + "\nzone-forest\t10\t" + path("x/b") + "\nmusic\t10\t" + path("x/c") + "\n");
    struct Ask {
        const char* pack;
        Need need;
        bool told; // the platform hears of it
    };
    const Ask asks[] = {
        {"fight", Need::Ahead, true},   {"fight", Need::Ahead, false}, {"fight", Need::Screen, true},
        {"fight", Need::Music, true},   {"fight", Need::Screen, false}, {"zone-forest", Need::Music, true},
        {"music", Need::Music, true},   {"zone-forest", Need::Music, true}, {"zone-forest", Need::Screen, true},
        {"zone-forest", Need::Ahead, false},
    };
    std::vector<std::pair<std::string, Need>> expected;
    int done = 0;
    for (const Ask& ask : asks) {
        packs().fetch({ask.pack}, [&](float f) { done += f == 1.f; }, ask.need);
        if (ask.told) expected.emplace_back(ask.pack, ask.need);
    }
    EXPECT_EQ(told, expected);
    packs().onPackProgress("fight", 1.f);
    EXPECT_EQ(done, 5) << "every request for it hears the end, whatever its need";
    told.clear();
    packs().fetch({"fight"}, nullptr, Need::Music);
    EXPECT_TRUE(told.empty()) << "nothing is asked for a pack that is in";
}

TEST_F(AssetPacksTest, AMalformedIndexLineIsNamedByFileAndLine) {
    const std::vector<std::string> bad = {"menu\t12\trelative/path", "menu\t\t/a", "menu\tten\t/a", "menu /a", "menu\t-3\t/a"};
    for (const std::string& line : bad) {
        SCOPED_TRACE(line);
        packs().reset();
        std::ofstream(dir.file("index.txt")) << "menu\t1\t/ok\n" << line << "\n";
        std::string error;
        EXPECT_FALSE(packs().loadIndex(dir.file("index.txt"), &error));
        EXPECT_NE(error.find("index.txt:2"), std::string::npos) << error;
    }
}

TEST_F(AssetPacksTest, ListingsNameFilesStillToComeOnceAndOnlyTheFoldersOwn) {
    auto& files = eng::FileUtils::getInstance();
    files.setDefaultRoot(dir.path());
    std::filesystem::create_directories(dir.file("images/menu"));
    std::ofstream(dir.file("images/menu/on-disk.png")) << "x";
    index("menu\t1\t" + path("images/menu/on-disk.png") + "\nmenu\t1\t" + path("images/menu/later.png") +
          "\nmenu\t1\t" + path("images/menu/deeper/no.png") + "\nfight\t1\t" + path("images/game/only-later.png") + "\n");
    EXPECT_EQ(files.listFiles("images/menu"),
              (std::vector<std::string>{path("images/menu/later.png"), path("images/menu/on-disk.png")}))
        << "sorted, each once, nothing of a subfolder";
    EXPECT_EQ(files.listFiles("images/game"), std::vector<std::string>{path("images/game/only-later.png")})
        << "a folder that holds only files to come is listed too";
    packs().onPackProgress("fight", 1.f);
    EXPECT_TRUE(files.listFiles("images/game").empty()) << "once in, the disk is the truth";
}

TEST_F(AssetPacksTest, AFileIsToComeOnlyWhileItsPackHasNotArrivedAndItIsNotOnDisk) {
    auto& files = eng::FileUtils::getInstance();
    files.setDefaultRoot(dir.path());
    files.addSearchPath("anims/menu");
    std::filesystem::create_directories(dir.file("anims/menu"));
    std::ofstream(dir.file("anims/menu/here.atlas")) << "x";
    index("menu\t1\t" + path("anims/menu/later.atlas") + "\nmenu\t1\t" + path("anims/menu/here.atlas") + "\n");
    EXPECT_TRUE(files.isFileToCome("later.atlas")) << "found through the search paths";
    EXPECT_TRUE(files.isFileToCome(path("anims/menu/later.atlas")));
    EXPECT_FALSE(files.isFileToCome("here.atlas")) << "on disk already";
    EXPECT_FALSE(files.isFileToCome("nowhere.atlas"));
    packs().onPackProgress("menu", 1.f);
    EXPECT_FALSE(files.isFileToCome("later.atlas")) << "its pack is in: missing is missing";
}

} // namespace
