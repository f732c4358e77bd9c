#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/core/whole_file.h"
#include "engine/render/picture_limits.h"
#include "test_support/temp_dir.h"

namespace {

using eng::Bytes;

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

void writeFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

TEST(WholeFile, ReadsEveryByteOrSaysWhyNot) {
    test_support::TempDir dir;
    const std::string big(300 * 1024 + 7, 'x');  // more than one buffer's worth
    const std::string withZeros("a\0b\0\0c", 6);
    writeFile(dir.file("big.bin"), big);
    writeFile(dir.file("zeros.bin"), withZeros);
    writeFile(dir.file("empty.bin"), "");
    std::filesystem::create_directory(dir.file("folder"));
    struct Case {
        const char* what;
        std::string path;
        std::optional<std::string> content;  // none: fails with error
        std::string error;
    };
    const Case cases[] = {
        {"a large file", dir.file("big.bin"), big, ""},
        {"bytes with zeros", dir.file("zeros.bin"), withZeros, ""},
        {"an empty file", dir.file("empty.bin"), std::string(), ""},
        {"a missing file", dir.file("missing.bin"), std::nullopt, "cannot open " + dir.file("missing.bin")},
        {"a folder", dir.file("folder"), std::nullopt, "read error"},
    };
    for (const Case& c : cases) {
        std::string error = "untouched";
        const std::optional<Bytes> got = eng::readWholeFile(c.path, &error);
        if (c.content) {
            ASSERT_TRUE(got) << c.what << ": " << error;
            EXPECT_EQ(*got, bytesOf(*c.content)) << c.what;
            EXPECT_EQ(error, "untouched") << c.what;
        } else {
            EXPECT_FALSE(got) << c.what;
            EXPECT_EQ(error, c.error) << c.what;
        }
    }
}

TEST(WholeFile, WorkersReadThroughTheFileThreadToo) {
    test_support::TempDir dir;
    writeFile(dir.file("a.txt"), "from a worker");
    std::optional<Bytes> got;
    int ranOn = 0;
    std::thread worker([&] {
        eng::runOnFileThread([&] { ++ranOn; });
        got = eng::readWholeFile(dir.file("a.txt"));
    });
    worker.join();
    EXPECT_EQ(ranOn, 1);
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, bytesOf("from a worker"));
}

// A PNG's signature and IHDR chunk declaring width x height.
std::string pngHeader(unsigned width, unsigned height) {
    std::string h("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (unsigned v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) h.push_back(static_cast<char>((v >> shift) & 0xFF));
    return h + std::string("\x08\x06\0\0\0", 5);
}

TEST(WholeFile, APictureReadIntoMemoryIsCheckedLikeOneOnDisk) {
    struct Case {
        const char* what;
        std::string bytes;
        bool passes;
    };
    const Case cases[] = {
        {"a PNG within the limit", pngHeader(1028, 2048), true},
        {"a PNG at the limit", pngHeader(4096, 4096), true},
        {"a PNG one pixel wider", pngHeader(4097, 16), false},
        {"a small file declaring 16,000 x 16,000", pngHeader(16000, 16000), false},
        {"not a picture at all (decoding reports it)", "plain text", true},
        {"a cut header", pngHeader(16000, 16000).substr(0, 20), true},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(eng::checkPictureSize(bytesOf(c.bytes), "images/game/bg.png", &error), c.passes) << c.what;
        if (!c.passes) {
            EXPECT_EQ(error.rfind("images/game/bg.png: picture is ", 0), 0u) << c.what << ": " << error;
        }
    }
}

} // namespace
