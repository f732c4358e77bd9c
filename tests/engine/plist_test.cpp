#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/file_utils.h"
#include "engine/core/plist.h"
#include "test_support/temp_dir.h"

namespace {

eng::Bytes bytesOf(const std::string& s) { return eng::Bytes(s.begin(), s.end()); }

const char* kXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>name</key><string>beach01</string>
  <key>count</key><integer>-42</integer>
  <key>speed</key><real>120.5</real>
  <key>on</key><true/>
  <key>list</key><array><integer>1</integer><string>2</string></array>
  <key>blob</key><data>AAEC</data>
</dict></plist>)";

} // namespace

TEST(Plist, ReadsXmlIntoValues) {
    std::string err;
    auto v = eng::parsePlist(bytesOf(kXml), "t.plist", &err);
    ASSERT_TRUE(v) << err;
    EXPECT_EQ(v->find("name")->asString(), "beach01");
    EXPECT_EQ(v->find("count")->asInt(), -42) << "negative integers keep their sign";
    EXPECT_DOUBLE_EQ(v->find("speed")->asDouble(), 120.5);
    EXPECT_TRUE(v->find("on")->asBool());
    ASSERT_EQ(v->find("list")->asVector().size(), 2u);
    EXPECT_EQ(v->find("list")->asVector()[1].asInt(), 2);
    EXPECT_EQ(v->find("blob")->asBytes(), (eng::Bytes{0, 1, 2}));
}

TEST(Plist, BinaryRoundTripGivesTheSameValue) {
    auto xml = eng::parsePlist(bytesOf(kXml), "t.plist");
    ASSERT_TRUE(xml);
    eng::Bytes bin = eng::toBinaryPlist(*xml);
    ASSERT_GE(bin.size(), 8u);
    EXPECT_EQ(std::string(bin.begin(), bin.begin() + 8), "bplist00");
    auto back = eng::parsePlist(bin, "t.bplist");
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, *xml);
}

TEST(Plist, MalformedInputNamesTheFile) {
    struct Case {
        const char* what;
        std::string data;
    };
    const Case cases[] = {
        {"empty", ""},
        {"garbage", "this is not a plist"},
        {"truncated xml", std::string(kXml).substr(0, 120)},
        {"truncated binary", "bplist00\x01\x02\x03"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string err;
        EXPECT_FALSE(eng::parsePlist(bytesOf(c.data), "configs/broken.plist", &err));
        EXPECT_NE(err.find("configs/broken.plist"), std::string::npos) << err;
    }
}

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        write("a/only-a.txt", "A");
        write("a/both.txt", "from a");
        write("b/both.txt", "from b");
        write("b/sub/inner.txt", "inner");
        write("root.txt", "root");
        fu().setDefaultRoot(dir.path());
        fu().addSearchPath("a");
        fu().addSearchPath("b");
    }
    void TearDown() override { fu().setDefaultRoot(std::filesystem::current_path().string()); }
    void write(const std::string& rel, const std::string& text) {
        auto p = std::filesystem::path(dir.path()) / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    static eng::FileUtils& fu() { return eng::FileUtils::getInstance(); }
    test_support::TempDir dir;
};

TEST_F(FileUtilsTest, FirstMatchInSearchOrderWins) {
    EXPECT_EQ(*fu().readText("both.txt"), "from a");
    EXPECT_EQ(*fu().readText("only-a.txt"), "A");
    EXPECT_EQ(*fu().readText("root.txt"), "root") << "the default root is searched first";
    EXPECT_EQ(*fu().readText("sub/inner.txt"), "inner");
    EXPECT_FALSE(fu().isFileExist("nope.txt"));
    EXPECT_TRUE(fu().isDirectoryExist("sub"));
}

TEST_F(FileUtilsTest, SearchPathsKeepTheirOrderAndIgnoreDuplicates) {
    fu().addSearchPath("a");
    const auto& paths = fu().getSearchPaths();
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(paths[1], dir.path() + "/a/");
    EXPECT_EQ(paths[2], dir.path() + "/b/");
}

TEST_F(FileUtilsTest, ListingResolvesRelativeFoldersAndGivesFullPaths) {
    auto files = fu().listFiles("sub");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0], dir.path() + "/b/sub/inner.txt");
    EXPECT_TRUE(fu().listFiles("missing-folder").empty());
}

TEST_F(FileUtilsTest, MissingAndMalformedPlistsNameTheFile) {
    std::string err;
    EXPECT_TRUE(fu().readValueMap("configs/none.plist", &err).empty());
    EXPECT_NE(err.find("configs/none.plist"), std::string::npos);
    write("a/bad.plist", "<plist><dict><key>x</key>");
    err.clear();
    EXPECT_FALSE(fu().readPlist("bad.plist", &err));
    EXPECT_NE(err.find("bad.plist"), std::string::npos);
    write("a/arr.plist", R"(<?xml version="1.0"?><plist version="1.0"><array/></plist>)");
    err.clear();
    EXPECT_TRUE(fu().readValueMap("arr.plist", &err).empty());
    EXPECT_NE(err.find("expected a dictionary"), std::string::npos) << err;
}

namespace {
// A hostile file nests containers far deeper than any real data; reading it must fail
// with a message rather than exhaust the stack.
TEST(Plist, DeepNestingIsRefused) {
    constexpr int kDepth = 100000;
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">";
    for (int i = 0; i < kDepth; ++i) xml += "<array>";
    for (int i = 0; i < kDepth; ++i) xml += "</array>";
    xml += "</plist>";
    std::string err;
    EXPECT_FALSE(eng::parsePlist(bytesOf(xml), "configs/deep.plist", &err));
    EXPECT_NE(err.find("configs/deep.plist"), std::string::npos) << err;
}
} // namespace
