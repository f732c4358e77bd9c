#include "fight/fight_script.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace {

// Far beyond the longest fight a record holds (a frame per line, an hour of play).
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

constexpr const char* kRecordHeader = "kunoichi-fight-record 2";
// Records before the state hashes along the way (and the video facts) still read.
constexpr const char* kOldRecordHeader = "kunoichi-fight-record 1";

// The word after the control of an event that carries a yes-or-no fact.
struct FactWords {
    FightControl control;
    const char* yes;
    const char* no;
};
constexpr FactWords kFactWords[] = {
    {FightControl::VideoLoaded, "yes", "no"},
    {FightControl::VideoResult, "watched", "closed"},
};

const FactWords* findFactWords(FightControl control) {
    for (const FactWords& f : kFactWords)
        if (f.control == control) return &f;
    return nullptr;
}

template <class T>
bool parseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), out);
    return res.ec == std::errc() && res.ptr == text.data() + text.size();
}

bool parseHash(const std::string& text, std::uint64_t& out) {
    if (text.size() != 16) return false;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), out, 16);
    return res.ec == std::errc() && res.ptr == text.data() + text.size();
}

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Reads a file line by line and hands each line that is not blank or a comment to
// handle(line, words, why); a false answer stops with "<file>:<line>: <why>".
template <class Handle>
bool readLines(const std::string& path, std::string* error, Handle handle) {
    // Only a file ends: a folder opens and reads as nothing, and a device such as
    // /dev/zero never stops.
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        if (error) *error = path + ": cannot be read: not a regular file";
        return false;
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > kMaxFileBytes) {
        if (error)
            *error = path + ": cannot be read: " + std::to_string(size) + " bytes, more than the " +
                     std::to_string(kMaxFileBytes) + " a script or record may hold";
        return false;
    }
    std::ifstream in(path);
    if (!in) {
        if (error) *error = path + ": cannot be read";
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A comment runs from '#' to the end of the line.
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        const std::vector<std::string> w = words(line);
        if (w.empty()) continue;
        std::string why;
        if (!handle(line, w, why, number)) {
            if (error) *error = path + ":" + std::to_string(number) + ": " + why;
            return false;
        }
    }
    // The end of the file, not a failing disk, must be what ended the loop.
    if (in.bad()) {
        if (error) *error = path + ":" + std::to_string(number + 1) + ": cannot be read";
        return false;
    }
    return true;
}

// An event line "<frame> <control> press|release" or "end <frame>" into script. Not
// such a line: false with why empty; a broken one: false with why set.
bool readEventLine(const std::vector<std::string>& w, FightScript& script, std::string& why) {
    if (w[0] == "end") {
        std::uint64_t frame = 0;
        if (w.size() != 2 || !parseNumber(w[1], frame)) {
            why = "'end' needs one frame number";
            return false;
        }
        if (script.endFrame) {
            why = "a second 'end'";
            return false;
        }
        script.endFrame = frame;
        return true;
    }
    std::uint64_t frame = 0;
    if (!parseNumber(w[0], frame)) return false;
    if (w.size() != 3) {
        why = "an event is '<frame> <control> press|release', '<frame> revive <price>', "
                  "'<frame> video-loaded yes|no' or '<frame> video-result watched|closed'";
        return false;
    }
    const auto control = findFightControl(w[1]);
    if (!control) {
        why = "unknown control '" + w[1] +
              "' (left, right, jump, attack, special, skill1..skill4, rage, win, lose, revive, kit, video-loaded, "
              "video-result)";
        return false;
    }
    int value = 0;
    bool pressed = w[2] == "press";
    if (*control == FightControl::Revive) {
        if (!parseNumber(w[2], value) || value < 0) {
            why = "a revive needs its price in gold, a whole number >= 0, not '" + w[2] + "'";
            return false;
        }
        pressed = true;
    } else if (const FactWords* fact = findFactWords(*control)) {
        if (w[2] != fact->yes && w[2] != fact->no) {
            why = "'" + w[1] + "' is followed by " + fact->yes + " or " + fact->no + ", not '" + w[2] + "'";
            return false;
        }
        value = w[2] == fact->yes ? 1 : 0;
        pressed = true;
    } else if (w[2] != "press" && w[2] != "release") {
        why = "'" + w[2] + "' is neither press nor release";
        return false;
    }
    if (!script.events.empty() && frame < script.events.back().frame) {
        why = "frame " + w[0] + " comes after frame " + std::to_string(script.events.back().frame);
        return false;
    }
    if (script.endFrame && frame > *script.endFrame) {
        why = "frame " + w[0] + " comes after the end";
        return false;
    }
    script.events.push_back({frame, *control, pressed, value});
    return true;
}

bool parseBool(const std::string& text, bool& out) {
    if (text == "true") out = true;
    else if (text == "false") out = false;
    else return false;
    return true;
}

} // namespace

std::string formatStateHash(std::uint64_t hash) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

bool readFightScript(const std::string& path, FightScript& out, std::string* error) {
    out = FightScript{};
    return readLines(path, error, [&](const std::string&, const std::vector<std::string>& w, std::string& why, int) {
        if (readEventLine(w, out, why)) return true;
        if (why.empty()) why = "'" + w[0] + "' is not an event (a record is played with --replay)";
        return false;
    });
}

bool readFightRecord(const std::string& path, FightRecord& out, std::string* error) {
    out = FightRecord{};
    bool headerSeen = false, zoneSeen = false, levelSeen = false, seedSeen = false;
    const bool ok = readLines(path, error, [&](const std::string& line, const std::vector<std::string>& w,
                                               std::string& why, int) {
        if (!headerSeen) {
            if (line != kRecordHeader && line != kOldRecordHeader) {
                why = std::string("not a fight record (it starts with '") + kRecordHeader + "')";
                return false;
            }
            headerSeen = true;
            return true;
        }
        FightStart& s = out.start;
        const std::string& key = w[0];
        auto one = [&](auto& value, bool& seen) {
            if (w.size() != 2 || !parseNumber(w[1], value)) {
                why = "'" + key + "' needs one whole number";
                return false;
            }
            seen = true;
            return true;
        };
        bool unused = false;
        if (key == "zone") return one(s.zone, zoneSeen);
        if (key == "level") return one(s.level, levelSeen);
        if (key == "seed") return one(s.seed, seedSeen);
        if (key == "rage") {
            if (!one(s.rage, unused)) return false;
            if (s.rage < 0 || s.rage > 100) {
                why = "rage " + w[1] + " is outside 0..100";
                return false;
            }
            return true;
        }
        if (key == "sequence-dead") return one(s.sequenceDead, unused);
        if (key == "first-game") {
            if (w.size() == 2 && parseBool(w[1], s.firstGame)) return true;
            why = "'first-game' is true or false";
            return false;
        }
        if (key == "save") {
            int field = -1;
            if (w.size() < 2 || !parseNumber(w[1], field) || field < 0 || field >= kSaveKeyCount) {
                why = "'save' needs a field number 0..9";
                return false;
            }
            // The text is the rest of the line after "save N " (it may be empty).
            const std::size_t at = line.find(w[1]) + w[1].size();
            std::string text = at < line.size() ? line.substr(at + 1) : "";
            s.save[static_cast<std::size_t>(field)] = std::move(text);
            return true;
        }
        if (key == "check") {
            std::uint64_t frame = 0, hash = 0;
            if (w.size() != 3 || !parseNumber(w[1], frame) || !parseHash(w[2], hash)) {
                why = "'check' is 'check <frame> <16 hex digits>'";
                return false;
            }
            if (!out.checks.empty() && frame <= out.checks.back().frame) {
                why = "check of frame " + w[1] + " comes after the check of frame " +
                      std::to_string(out.checks.back().frame);
                return false;
            }
            out.checks.push_back({frame, hash});
            return true;
        }
        if (key == "result") {
            std::uint64_t hash = 0;
            if (w.size() != 4 || (w[1] != "won" && w[1] != "lost" && w[1] != "unfinished") ||
                !parseNumber(w[2], out.frames) || !parseHash(w[3], hash)) {
                why = "'result' is 'result won|lost|unfinished <frames> <16 hex digits>'";
                return false;
            }
            out.outcome = w[1];
            out.hash = hash;
            return true;
        }
        if (readEventLine(w, out.script, why)) return true;
        if (why.empty()) why = "unknown line '" + key + "'";
        return false;
    });
    if (!ok) return false;
    std::string missing;
    if (!headerSeen) missing = "the record header";
    else if (!zoneSeen) missing = "'zone'";
    else if (!levelSeen) missing = "'level'";
    else if (!seedSeen) missing = "'seed'";
    if (!missing.empty()) {
        if (error) *error = path + ": " + missing + " is missing";
        return false;
    }
    return true;
}

bool writeFightRecord(const std::string& path, const FightRecord& r, std::string* error) {
    std::ostringstream out;
    const FightStart& s = r.start;
    out << kRecordHeader << "\n"
        << "zone " << s.zone << "\n"
        << "level " << s.level << "\n"
        << "seed " << s.seed << "\n"
        << "rage " << s.rage << "\n"
        << "first-game " << (s.firstGame ? "true" : "false") << "\n"
        << "sequence-dead " << s.sequenceDead << "\n";
    for (std::size_t i = 0; i < s.save.size(); ++i)
        if (s.save[i]) out << "save " << i << " " << *s.save[i] << "\n";
    for (const FightEvent& e : r.script.events) {
        out << e.frame << " " << getFightControlName(e.control) << " ";
        if (e.control == FightControl::Revive) out << e.value << "\n";
        else if (const FactWords* fact = findFactWords(e.control)) out << (e.value ? fact->yes : fact->no) << "\n";
        else out << (e.pressed ? "press" : "release") << "\n";
    }
    if (r.script.endFrame) out << "end " << *r.script.endFrame << "\n";
    for (const FightCheck& c : r.checks) out << "check " << c.frame << " " << formatStateHash(c.hash) << "\n";
    if (!r.outcome.empty())
        out << "result " << r.outcome << " " << r.frames << " " << formatStateHash(r.hash.value_or(0)) << "\n";
    std::ofstream file(path, std::ios::trunc);
    file << out.str();
    file.flush();
    if (!file) {
        if (error) *error = path + ": cannot be written";
        return false;
    }
    return true;
}
