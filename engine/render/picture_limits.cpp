/*
 * Finds a picture's declared width and height in its first bytes and compares them with the side
 * limit, without decoding any pixels. readHead fetches the bytes, declaredSize parses them and
 * tooLarge judges the result and words the error. The path and in-memory checks let unrecognised
 * data pass, whereas the folder walk refuses it, along with empty pictures.
 */
#include "engine/render/picture_limits.h"

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace eng {

namespace {

constexpr std::size_t kPngHeader = 24;         // signature and the IHDR chunk's size fields
constexpr std::size_t kHeaderScan = 64 * 1024; // JPEG size markers sit before the image data

// Bounds are the caller's job: at + bytes must not exceed b.size(). The bytes 0x04 0x00 give 4 *
// 256 + 0 = 1024.
std::uint32_t bigEndian(const std::vector<unsigned char>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
    return v;
}

// The size a PNG (IHDR, the first chunk) or JPEG (the first start-of-frame) declares.
bool declaredSize(const std::vector<unsigned char>& b, std::uint32_t* w, std::uint32_t* h) {
    static const unsigned char kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The 24 bytes are the 8-byte signature, the chunk's length and type (4 each), then width at
    // 16 and height at 20, so the size test covers both reads below.
    if (b.size() >= 24 && std::equal(std::begin(kPng), std::end(kPng), b.begin()) && b[12] == 'I' && b[13] == 'H' &&
        b[14] == 'D' && b[15] == 'R') {
        *w = bigEndian(b, 16, 4);
        *h = bigEndian(b, 20, 4);
        return true;
    }
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return false;
    std::size_t at = 2;
    // A frame's width ends at byte at + 8, so nine bytes must remain before any field is read.
    while (at + 9 <= b.size()) {
        if (b[at] != 0xFF) return false;
        const unsigned char marker = b[at + 1];
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        // Start of frame: every 0xC0..0xCF but the tables (C4, C8, CC).
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            *h = bigEndian(b, at + 5, 2);
            *w = bigEndian(b, at + 7, 2);
            return true;
        }
        // The length counts its own two bytes but not the two marker bytes, hence the extra 2: a
        // segment at 2 with length 16 puts the next marker at 20. Even a zero length moves
        // forward, so the loop ends.
        at += 2 + bigEndian(b, at + 2, 2);
    }
    return false;
}

// The first bytes of a file: enough for a PNG's header, more for a JPEG's markers.
std::vector<unsigned char> readHead(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> head(kPngHeader);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    // Keeps only what was really read; a file that cannot be opened yields an empty vector, which
    // declaredSize rejects.
    head.resize(static_cast<std::size_t>(in.gcount()));
    if (head.size() >= 2 && head[0] == 0xFF && head[1] == 0xD8) {
        head.resize(kHeaderScan);
        // Continues after the bytes already read, so the stream and the buffer stay in step.
        in.read(reinterpret_cast<char*>(head.data() + kPngHeader), static_cast<std::streamsize>(kHeaderScan - kPngHeader));
        head.resize(kPngHeader + static_cast<std::size_t>(in.gcount()));
    }
    return head;
}

bool tooLarge(const std::string& path, std::uint32_t w, std::uint32_t h, std::string* error) {
    // Compared as unsigned because a PNG's four-byte side can exceed what an int holds. The limit
    // itself is allowed: 4096 passes and 4097 does not, on either side.
    if (w <= static_cast<std::uint32_t>(kMaxPictureSide) && h <= static_cast<std::uint32_t>(kMaxPictureSide)) return false;
    if (error)
        *error = path + ": picture is " + std::to_string(w) + " x " + std::to_string(h) + ", more than the " +
                 std::to_string(kMaxPictureSide) + " x " + std::to_string(kMaxPictureSide) + " the game draws";
    return true;
}

} // namespace

bool checkPictureSize(int width, int height, const std::string& what, std::string* error) {
    if (width <= kMaxPictureSide && height <= kMaxPictureSide) return true;
    if (error)
        *error = (what.empty() ? "" : what + ": ") + "picture is " + std::to_string(width) + " x " + std::to_string(height) + ", more than the " +
                 std::to_string(kMaxPictureSide) + " x " + std::to_string(kMaxPictureSide) + " the game draws";
    return false;
}

bool checkPictureSize(const std::string& path, std::string* error) {
    std::uint32_t w = 0, h = 0;
    if (!declaredSize(readHead(path), &w, &h)) return true;
    return !tooLarge(path, w, h, error);
}

bool checkPictureSize(const Bytes& file, const std::string& path, std::string* error) {
    std::uint32_t w = 0, h = 0;
    if (!declaredSize(file, &w, &h)) return true;
    return !tooLarge(path, w, h, error);
}

bool checkPicturesUnder(const std::string& folder, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Links followed: a content folder may be assembled from linked parts.
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::follow_directory_symlink, ec), end;
         !ec && it != end; it.increment(ec)) {
        std::string ext = it->path().extension().string();
        // Lets ".PNG" match too. The cast to unsigned char matters because tolower is undefined
        // for negative values other than EOF.
        for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (ext != ".png" && ext != ".jpg" && ext != ".jpeg") continue;
        const std::string path = it->path().string();
        std::uint32_t w = 0, h = 0;
        if (!declaredSize(readHead(path), &w, &h)) {
            if (error) *error = path + ": not a PNG or JPEG picture";
            return false;
        }
        // Tested separately because tooLarge has only an upper limit and would accept zero.
        if (w == 0 || h == 0) {
            if (error) *error = path + ": picture is " + std::to_string(w) + " x " + std::to_string(h) + ", empty";
            return false;
        }
        if (tooLarge(path, w, h, error)) return false;
    }
    return true;
}

} // namespace eng
