#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

TEST(Plist, BrokenXmlSaysOnWhichLineItBreaks) {
    struct Case {
        const char* what;
        std::string data;
        std::string message;
    };
    const std::string head = "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n<dict>\n";
    const Case cases[] = {
        {"cut off after a key", head + "<key>attacks</key>\n<array>\n<dict>\n<key>damage</key>\n",
         "malformed XML property list: line 8: the file ends inside <dict> opened on line 6"},
        {"cut off inside a tag", head + "<key>attacks</key>\n<arr", "malformed XML property list: line 5: a tag is not closed"},
        {"a closing tag of another element", head + "<key>a</key>\n<array>\n</dict>\n</plist>\n",
         "malformed XML property list: line 6: </dict> closes <array> opened on line 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string err;
        EXPECT_FALSE(eng::parsePlist(bytesOf(c.data), "configs/kunoichi.plist", &err));
        EXPECT_EQ(err, "configs/kunoichi.plist: " + c.message);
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

namespace {

// Binary property lists built object by object, for shapes no writer of ours makes:
// every reference and offset is four bytes wide.
struct BinaryPlist {
    std::vector<eng::Bytes> objects;

    static void putBE(eng::Bytes& out, std::uint64_t v, int width) {
        for (int i = width - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    static eng::Bytes marker(std::uint8_t type, std::size_t count) {
        eng::Bytes out;
        if (count < 15) {
            out.push_back(static_cast<std::uint8_t>(type << 4 | count));
        } else {
            out.push_back(static_cast<std::uint8_t>(type << 4 | 0xF));
            out.push_back(0x12); // a four-byte integer holds the count
            putBE(out, count, 4);
        }
        return out;
    }
    std::uint32_t add(eng::Bytes object) {
        objects.push_back(std::move(object));
        return static_cast<std::uint32_t>(objects.size() - 1);
    }
    std::uint32_t ascii(const std::string& s) {
        eng::Bytes o = marker(0x5, s.size());
        o.insert(o.end(), s.begin(), s.end());
        return add(o);
    }
    std::uint32_t utf16(const std::u16string& s) {
        eng::Bytes o = marker(0x6, s.size());
        for (char16_t c : s) putBE(o, c, 2);
        return add(o);
    }
    std::uint32_t integer(std::uint8_t v) { return add({0x10, v}); }
    std::uint32_t array(const std::vector<std::uint32_t>& refs) {
        eng::Bytes o = marker(0xA, refs.size());
        for (std::uint32_t r : refs) putBE(o, r, 4);
        return add(o);
    }
    std::uint32_t dict(const std::vector<std::uint32_t>& keys, const std::vector<std::uint32_t>& values) {
        eng::Bytes o = marker(0xD, keys.size());
        for (std::uint32_t r : keys) putBE(o, r, 4);
        for (std::uint32_t r : values) putBE(o, r, 4);
        return add(o);
    }
    eng::Bytes build(std::uint32_t top) const {
        eng::Bytes out = {'b', 'p', 'l', 'i', 's', 't', '0', '0'};
        std::vector<std::uint64_t> offsets;
        for (const eng::Bytes& o : objects) {
            offsets.push_back(out.size());
            out.insert(out.end(), o.begin(), o.end());
        }
        const std::uint64_t tableAt = out.size();
        for (std::uint64_t off : offsets) putBE(out, off, 4);
        for (int i = 0; i < 6; ++i) out.push_back(0);
        out.push_back(4); // offset width
        out.push_back(4); // reference width
        putBE(out, objects.size(), 8);
        putBE(out, top, 8);
        putBE(out, tableAt, 8);
        return out;
    }
};

// count arrays, each holding the next, the innermost holding one integer.
eng::Bytes binaryNesting(int count) {
    BinaryPlist b;
    // Object i is the array at depth i; it refers to object i + 1.
    for (int i = 0; i < count; ++i) b.objects.push_back({});
    const std::uint32_t leaf = b.integer(7);
    for (int i = 0; i < count; ++i) {
        eng::Bytes o = BinaryPlist::marker(0xA, 1);
        BinaryPlist::putBE(o, i + 1 < count ? static_cast<std::uint64_t>(i + 1) : leaf, 4);
        b.objects[static_cast<std::size_t>(i)] = o;
    }
    return b.build(0);
}

std::string xmlNesting(int count) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">";
    for (int i = 0; i < count; ++i) xml += (i % 2) ? "<dict><key>k</key>" : "<array>";
    xml += "<integer>7</integer>";
    for (int i = count - 1; i >= 0; --i) xml += (i % 2) ? "</dict>" : "</array>";
    return xml + "</plist>";
}

} // namespace

// libplist asserts on a string holding U+0000 and silently cuts an ASCII one short;
// either way the file is refused with its name before anything reads the string.
TEST(Plist, StringsHoldingNulAreRefused) {
    struct Case {
        const char* what;
        eng::Bytes data;
    };
    std::vector<Case> cases;
    {
        BinaryPlist b;
        b.utf16(std::u16string(u"\u00e9\0b", 3));
        cases.push_back({"UTF-16 string", b.build(0)});
    }
    {
        BinaryPlist b;
        b.ascii(std::string("a\0b", 3));
        cases.push_back({"ASCII string", b.build(0)});
    }
    {
        BinaryPlist b;
        const auto key = b.utf16(std::u16string(u"k\0", 2));
        const auto value = b.integer(1);
        cases.push_back({"UTF-16 key", b.build(b.dict({key}, {value}))});
    }
    {
        BinaryPlist b;
        const auto s = b.utf16(std::u16string(u"\u00e9\0", 2));
        cases.push_back({"string inside an array", b.build(b.array({s}))});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string err;
        EXPECT_FALSE(eng::parsePlist(c.data, "configs/nul.plist", &err));
        EXPECT_NE(err.find("configs/nul.plist"), std::string::npos) << err;
        EXPECT_NE(err.find("U+0000"), std::string::npos) << err;
    }
}

// The limit holds before libplist builds the tree: a 200,000-deep tree overflows the
// stack in libplist's own recursive parse or free.
TEST(Plist, NestingIsLimitedBeforeTheTreeIsBuilt) {
    struct Case {
        const char* what;
        eng::Bytes data;
        bool ok;
    };
    const Case cases[] = {
        {"XML, 512 levels", bytesOf(xmlNesting(512)), true},
        {"XML, 513 levels", bytesOf(xmlNesting(513)), false},
        {"XML, 200000 levels", bytesOf(xmlNesting(200000)), false},
        {"binary, 512 levels", binaryNesting(512), true},
        {"binary, 513 levels", binaryNesting(513), false},
        {"binary, 200000 levels", binaryNesting(200000), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string err;
        auto v = eng::parsePlist(c.data, "configs/deep.plist", &err);
        EXPECT_EQ(v.has_value(), c.ok) << err;
        if (!c.ok) {
            EXPECT_NE(err.find("configs/deep.plist: containers nested deeper than 512 levels"), std::string::npos) << err;
        }
    }
}

// A binary file can refer to one object many times; libplist copies it at every use,
// so 40 arrays that each name the next twice would become 2^40 values.
TEST(Plist, SharedObjectsThatExpandPastTheLimitAreRefused) {
    BinaryPlist b;
    constexpr int kLevels = 40;
    for (int i = 0; i < kLevels; ++i) b.objects.push_back({});
    const std::uint32_t leaf = b.integer(1);
    for (int i = 0; i < kLevels; ++i) {
        const std::uint64_t next = i + 1 < kLevels ? static_cast<std::uint64_t>(i + 1) : leaf;
        eng::Bytes o = BinaryPlist::marker(0xA, 2);
        BinaryPlist::putBE(o, next, 4);
        BinaryPlist::putBE(o, next, 4);
        b.objects[static_cast<std::size_t>(i)] = o;
    }
    std::string err;
    EXPECT_FALSE(eng::parsePlist(b.build(0), "configs/wide.plist", &err));
    EXPECT_NE(err.find("configs/wide.plist"), std::string::npos) << err;

    BinaryPlist shared; // a handful of uses of one string is ordinary
    const auto s = shared.ascii("idle");
    ASSERT_TRUE(eng::parsePlist(shared.build(shared.array({s, s, s})), "configs/ok.plist", &err)) << err;
}

// The binary writer would cut or garble text that is not UTF-8.
TEST(Plist, TextThatIsNotUtf8IsRefusedNamingTheFile) {
    auto xml = [](const std::string& text) {
        return bytesOf("<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n<dict><key>name</key><string>" + text +
                       "</string></dict></plist>");
    };
    struct Case {
        const char* what;
        eng::Bytes data;
        bool ok;
    };
    BinaryPlist latin1;
    latin1.ascii("caf\xe9");
    const Case cases[] = {
        {"plain", xml("caf\xc3\xa9 \xf0\x9f\x8c\x8a"), true},
        {"Latin-1 byte", xml("caf\xe9"), false},
        {"lone continuation byte", xml("a\x80"), false},
        {"overlong slash", xml("\xc0\xaf"), false},
        {"surrogate", xml("\xed\xa0\x80"), false},
        {"beyond U+10FFFF", xml("\xf4\x90\x80\x80"), false},
        {"cut short", xml("\xe2\x82"), false},
        {"binary string", latin1.build(0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string err;
        auto v = eng::parsePlist(c.data, "configs/text.plist", &err);
        EXPECT_EQ(v.has_value(), c.ok) << err;
        if (!c.ok) {
            EXPECT_NE(err.find("configs/text.plist"), std::string::npos) << err;
            EXPECT_NE(err.find("UTF-8"), std::string::npos) << err;
        }
    }
}

// Editors and packers write a UTF-8 byte-order mark; it is not part of the document.
TEST(Plist, LeadingByteOrderMarkIsSkipped) {
    std::string err;
    auto v = eng::parsePlist(bytesOf("\xef\xbb\xbf" + std::string(kXml)), "t.plist", &err);
    ASSERT_TRUE(v) << err;
    EXPECT_EQ(v->find("name")->asString(), "beach01");
    EXPECT_FALSE(eng::parsePlist(bytesOf("\xef\xbb\xbf"), "t.plist", &err)) << "a mark alone is an empty file";
}

// libplist saturates an XML integer past 64 bits and keeps the low half of a 16-byte
// binary one, both of which read back as a different (often negative) number.
TEST(Plist, IntegersBeyondSixtyFourBitsAreRefused) {
    auto xml = [](const std::string& number) {
        return bytesOf("<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n<dict>\n<key>gold</key>\n<integer>" + number +
                       "</integer>\n</dict></plist>");
    };
    auto binary16 = [](std::uint64_t high, std::uint64_t low) {
        BinaryPlist b;
        eng::Bytes o = {0x14};
        BinaryPlist::putBE(o, high, 8);
        BinaryPlist::putBE(o, low, 8);
        b.add(o);
        return b.build(0);
    };
    struct Case {
        const char* what;
        eng::Bytes data;
        std::int64_t value; // when read
        bool ok;
    };
    const Case cases[] = {
        {"largest", xml("9223372036854775807"), INT64_MAX, true},
        {"smallest", xml("-9223372036854775808"), INT64_MIN, true},
        {"one past the largest", xml("9223372036854775808"), 0, false},
        {"unsigned maximum", xml("18446744073709551615"), 0, false},
        {"10^23", xml("100000000000000000000000"), 0, false},
        {"below the smallest", xml("-9223372036854775809"), 0, false},
        {"binary 16 bytes, small", binary16(0, 5), 5, true},
        {"binary 16 bytes, past 63 bits", binary16(0, 0x8000000000000000u), 0, false},
        {"binary 16 bytes, past 64 bits", binary16(1, 0), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string err;
        auto v = eng::parsePlist(c.data, "configs/big.plist", &err);
        ASSERT_EQ(v.has_value(), c.ok) << err;
        if (c.ok) {
            const eng::Value* gold = v->find("gold");
            EXPECT_EQ((gold ? *gold : *v).asInt64(), c.value);
        } else {
            EXPECT_NE(err.find("configs/big.plist"), std::string::npos) << err;
            EXPECT_NE(err.find("beyond the 64-bit range"), std::string::npos) << err;
        }
    }
    std::string err;
    eng::parsePlist(xml("9223372036854775808"), "configs/big.plist", &err);
    EXPECT_NE(err.find("line 5: key 'gold'"), std::string::npos) << err;
}
