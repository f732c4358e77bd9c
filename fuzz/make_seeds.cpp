// make_seeds SOURCE_DIR OUT_DIR: writes the seed corpus of every fuzz target from the
// shipped files (and the test fixtures), as OUT_DIR/<target>/<file>. Each XML property
// list gets a binary twin, so the binary reader starts from real data too; skeletons
// are written compact, and the large ones keep only their first animations, so that
// seeds stay small enough to mutate quickly.
//
// It also writes OUT_DIR/<target>.dict, the libFuzzer dictionary: the format's own
// tokens, every key of the seeds and every word quoted in the reader's sources, so a
// key the reader learns later is in the dictionary without anyone listing it.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <regex>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/plist.h"

namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kMaxPlistSeed = 16 * 1024;   // bytes; larger lists add length, not shapes
constexpr std::size_t kMaxSkeletonSeed = 32 * 1024;   // bytes of compact JSON

struct Source {
    const char* folder;    // relative to the source tree
    const char* extension; // files under it (recursively) ending so
};

struct Target {
    const char* name;
    std::vector<Source> sources;
    enum class Kind { Plist, Text, Skeleton } kind;
    std::vector<const char*> readers; // source files whose quoted words go into the dictionary
};

const std::vector<const char*> kPlistReader = {"engine/core/plist.cpp"};
const std::vector<const char*> kCatalogReaders = {"src/data/data_reader.cpp", "src/data/stats_manager.cpp",
                                                  "src/data/level_manager.cpp", "src/data/shop_manager.cpp",
                                                  "src/data/power_up_effect.cpp", "src/data/stats.cpp"};

const std::vector<Target> kTargets = {
    {"plist", {{"assets", ".plist"}, {"tests/data", ".plist"}}, Target::Kind::Plist, kPlistReader},
    {"atlas", {{"assets/anims", ".atlas"}, {"tests/data/skeleton", ".atlas"}}, Target::Kind::Text,
     {"engine/skeleton/atlas.cpp"}},
    {"skeleton", {{"assets/anims", ".skel"}, {"tests/data/skeleton", ".json"}}, Target::Kind::Skeleton,
     {"engine/skeleton/skeleton_json.cpp"}},
    {"sprite_sheet", {{"assets/images", ".plist"}}, Target::Kind::Plist, {"engine/render/sprite_frame_cache.cpp"}},
    {"stats",
     {{"assets/configs/stats-kunoichi.plist", ""}, {"assets/configs/monsters.plist", ""},
      {"tests/data/catalogs/basic/configs/stats-kunoichi.plist", ""},
      {"tests/data/catalogs/basic/configs/monsters.plist", ""}},
     Target::Kind::Plist, kCatalogReaders},
    {"levels", {{"assets/configs/zones", ".plist"}, {"tests/data/catalogs/basic/configs/zones", ".plist"}},
     Target::Kind::Plist, kCatalogReaders},
    {"shop",
     {{"assets/configs/powerups.plist", ""}, {"assets/configs/costumes.plist", ""},
      {"tests/data/catalogs/basic/configs/powerups.plist", ""},
      {"tests/data/catalogs/basic/configs/costumes.plist", ""}},
     Target::Kind::Plist, kCatalogReaders},
};

// Tokens of the formats themselves.
const std::vector<std::string> kPlistTokens = {
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<!DOCTYPE plist>", "<plist version=\"1.0\">", "</plist>",
    "<dict>", "</dict>", "<dict/>", "<array>", "</array>", "<array/>", "<key>", "</key>", "<string>", "</string>",
    "<string/>", "<integer>", "</integer>", "<real>", "</real>", "<true/>", "<false/>", "<data>", "</data>",
    "<date>", "</date>", "<!--", "-->", "<![CDATA[", "]]>", "&amp;", "&lt;", "&#x", "\xef\xbb\xbf", "bplist00",
    "\x08", "\x09", "\x10", "\x11", "\x12", "\x13", "\x23", "\x33", "\x4f\x10", "\x5f\x10", "\x6f\x10",
    "\xa0", "\xaf\x10", "\xd0", "\xdf\x10", std::string(6, '\0'), "-1", "1e308", "nan", "inf",
    "2147483648", "9223372036854775807", "-9223372036854775808"};
const std::vector<std::string> kJsonTokens = {"{", "}", "[", "]", ":", ",", "\"\"", "true", "false", "null",
                                              "-0", "1e-30", "1e38", "1e39", "-1", "0.5", "360", "[0,0,1,1]"};
const std::vector<std::string> kAtlasTokens = {"\n", "\n\n", ":", ",", "true", "false", "90", "-1", "0"};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::vector<fs::path> filesOf(const fs::path& root, const Source& source) {
    const fs::path start = root / source.folder;
    if (fs::is_regular_file(start)) return {start};
    std::vector<fs::path> out;
    if (!fs::is_directory(start)) return out;
    const std::string ext = source.extension;
    for (const auto& entry : fs::recursive_directory_iterator(start)) {
        const std::string name = entry.path().string();
        if (entry.is_regular_file() && name.size() >= ext.size() &&
            name.compare(name.size() - ext.size(), ext.size(), ext) == 0)
            out.push_back(entry.path());
    }
    return out;
}

// "assets/configs/zones/forest/level00.plist" -> "configs_zones_forest_level00.plist".
std::string seedName(const fs::path& root, const fs::path& file) {
    std::string rel = fs::relative(file, root).string();
    if (rel.rfind("assets/", 0) == 0) rel.erase(0, 7);
    for (char& c : rel)
        if (c == '/') c = '_';
    return rel;
}

// The first animations that fit, at least one.
std::string compactSkeleton(const std::string& text) {
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) return text;
    std::string out = json.dump();
    if (out.size() <= kMaxSkeletonSeed || !json.contains("animations") || !json["animations"].is_object()) return out;
    nlohmann::json all = json["animations"];
    json["animations"] = nlohmann::json::object();
    for (auto it = all.begin(); it != all.end(); ++it) {
        nlohmann::json trial = json;
        trial["animations"][it.key()] = it.value();
        if (!json["animations"].empty() && trial.dump().size() > kMaxSkeletonSeed) break;
        json = std::move(trial);
    }
    return json.dump();
}

// libFuzzer's dictionary syntax: one quoted token a line, other bytes as \xNN.
std::string dictLine(const std::string& token) {
    std::string out = "\"";
    for (unsigned char c : token) {
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"\n";
}

// The words a reader's source quotes: its keys and the values it tells apart.
void addQuotedWords(const std::string& source, std::set<std::string>& words) {
    static const std::regex word("\"([A-Za-z][A-Za-z0-9_-]{0,31})\"");
    for (auto it = std::sregex_iterator(source.begin(), source.end(), word); it != std::sregex_iterator(); ++it)
        words.insert((*it)[1].str());
}

// Keys of the seeds, counted: a key seen once is a name (a frame, a bone), not part of
// the format, and a dictionary full of names mutates less usefully.
using KeyCounts = std::map<std::string, int>;
constexpr int kMinKeyCount = 3;

void countPlistKeys(const eng::Value& value, KeyCounts& counts) {
    for (const auto& [key, item] : value.asMap()) {
        ++counts[key];
        countPlistKeys(item, counts);
    }
    for (const eng::Value& item : value.asVector()) countPlistKeys(item, counts);
}

void countJsonKeys(const nlohmann::json& json, KeyCounts& counts) {
    if (json.is_object())
        for (auto it = json.begin(); it != json.end(); ++it) {
            ++counts[it.key()];
            countJsonKeys(it.value(), counts);
        }
    else if (json.is_array())
        for (const auto& item : json) countJsonKeys(item, counts);
}

// Words and how the format writes them: a plist key, a JSON string, an atlas field.
std::string writeDictionary(Target::Kind kind, const std::set<std::string>& words) {
    std::string out;
    const auto& tokens = kind == Target::Kind::Plist ? kPlistTokens
                         : kind == Target::Kind::Skeleton ? kJsonTokens : kAtlasTokens;
    for (const std::string& t : tokens) out += dictLine(t);
    for (const std::string& w : words) {
        out += dictLine(w);
        if (kind == Target::Kind::Plist) out += dictLine("<key>" + w + "</key>") + dictLine("<string>" + w + "</string>");
        else if (kind == Target::Kind::Skeleton) out += dictLine("\"" + w + "\"");
        else out += dictLine(w + ": ");
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SOURCE_DIR OUT_DIR\n", argv[0]);
        return 2;
    }
    const fs::path root = argv[1], outRoot = argv[2];
    int written = 0;
    for (const Target& target : kTargets) {
        const fs::path dir = outRoot / target.name;
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::set<std::string> words;
        KeyCounts keys;
        for (const char* reader : target.readers) addQuotedWords(readFile(root / reader), words);
        for (const Source& source : target.sources) {
            for (const fs::path& file : filesOf(root, source)) {
                const std::string name = seedName(root, file);
                const std::string bytes = readFile(file);
                bool ok = true;
                if (target.kind == Target::Kind::Skeleton) {
                    ok = writeFile(dir / name, compactSkeleton(bytes));
                    const nlohmann::json json = nlohmann::json::parse(bytes, nullptr, false);
                    if (!json.is_discarded()) countJsonKeys(json, keys);
                } else if (target.kind == Target::Kind::Text) {
                    ok = writeFile(dir / name, bytes);
                } else {
                    if (fs::file_size(file) > kMaxPlistSeed) continue;
                    ok = writeFile(dir / name, bytes);
                    const eng::Bytes data(bytes.begin(), bytes.end());
                    if (const auto value = eng::parsePlist(data, file.string())) {
                        countPlistKeys(*value, keys);
                        const eng::Bytes binary = eng::toBinaryPlist(*value);
                        ok = ok && writeFile(dir / (name + ".bin"), std::string(binary.begin(), binary.end()));
                        ++written;
                    }
                }
                if (!ok) {
                    std::fprintf(stderr, "make_seeds: cannot write into %s\n", dir.string().c_str());
                    return 1;
                }
                ++written;
            }
        }
        for (const auto& [key, count] : keys)
            if (count >= kMinKeyCount && key.size() <= 32) words.insert(key);
        words.erase("");
        if (!writeFile(outRoot / (std::string(target.name) + ".dict"), writeDictionary(target.kind, words))) {
            std::fprintf(stderr, "make_seeds: cannot write into %s\n", outRoot.string().c_str());
            return 1;
        }
    }
    std::printf("make_seeds: %d seeds in %s\n", written, outRoot.string().c_str());
    return 0;
}
