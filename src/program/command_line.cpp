#include "program/command_line.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto res = std::from_chars(begin, end, out);
    return res.ec == std::errc() && res.ptr == end && !text.empty();
}

bool parseReal(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

// Seconds as a decimal ("0.0166667") or a fraction of two whole numbers ("1/60").
bool parseSeconds(const std::string& text, double& out) {
    const auto slash = text.find('/');
    if (slash == std::string::npos) return parseReal(text, out);
    long long over = 0, under = 0;
    if (!parseNumber(text.substr(0, slash), over) || !parseNumber(text.substr(slash + 1), under) || under <= 0)
        return false;
    out = static_cast<double>(over) / static_cast<double>(under);
    return true;
}

// "Z:L", two whole numbers >= 0.
bool parseFight(const std::string& text, std::pair<int, int>& out) {
    const auto colon = text.find(':');
    if (colon == std::string::npos) return false;
    return parseNumber(text.substr(0, colon), out.first) && parseNumber(text.substr(colon + 1), out.second) &&
           out.first >= 0 && out.second >= 0;
}

bool parseSize(const std::string& text, int& w, int& h) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    return parseNumber(text.substr(0, x), w) && parseNumber(text.substr(x + 1), h);
}

} // namespace

std::optional<CommandLine> parseCommandLine(int argc, const char* const* argv, std::string* error) {
    CommandLine cl;
    auto fail = [&](const std::string& why) -> std::optional<CommandLine> {
        if (error) *error = why;
        return std::nullopt;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            cl.help = true;
        } else if (arg == "--headless") {
            cl.headless = true;
        } else if (arg == "--fullscreen") {
            cl.fullscreen = true;
        } else if (arg == "--dev-keys") {
            cl.devKeys = true;
        } else if (arg == "--fight") {
            std::pair<int, int> zl;
            if (!value(v) || !parseFight(v, zl)) return fail("--fight needs ZONE:LEVEL, two whole numbers such as 0:3, got '" + v + "'");
            cl.fight = zl;
        } else if (arg == "--input") {
            if (!value(cl.inputFile) || cl.inputFile.empty()) return fail("--input needs a file name");
        } else if (arg == "--record") {
            if (!value(cl.recordFile) || cl.recordFile.empty()) return fail("--record needs a file name");
        } else if (arg == "--replay") {
            if (!value(cl.replayFile) || cl.replayFile.empty()) return fail("--replay needs a file name");
        } else if (arg == "--report") {
            if (!value(cl.reportFile) || cl.reportFile.empty()) return fail("--report needs a file name");
        } else if (arg == "--probe") {
            if (!value(cl.probeFile) || cl.probeFile.empty()) return fail("--probe needs a file name");
        } else if (arg == "--display-hz") {
            if (!value(v) || !parseReal(v, cl.displayHz) || cl.displayHz < 1 || cl.displayHz > 1000)
                return fail("--display-hz needs frames a second between 1 and 1000, got '" + v + "'");
        } else if (arg == "--assets") {
            if (!value(cl.assetsDir) || cl.assetsDir.empty()) return fail("--assets needs a folder");
        } else if (arg == "--save-dir") {
            if (!value(cl.saveDir) || cl.saveDir.empty()) return fail("--save-dir needs a folder");
        } else if (arg == "--services") {
            if (!value(cl.servicesFile) || cl.servicesFile.empty()) return fail("--services needs a file name");
        } else if (arg == "--screenshot") {
            if (!value(cl.screenshot) || cl.screenshot.empty()) return fail("--screenshot needs a file name");
        } else if (arg == "--frames") {
            if (!value(v) || !parseNumber(v, cl.frames) || cl.frames < 0)
                return fail("--frames needs a whole number of frames >= 0, got '" + v + "'");
        } else if (arg == "--fixed-dt") {
            if (!value(v) || !parseSeconds(v, cl.fixedDt) || cl.fixedDt <= 0 || cl.fixedDt > 1)
                return fail("--fixed-dt needs seconds between 0 and 1, as a decimal or a fraction such as 1/60, got '" +
                            v + "'");
        } else if (arg == "--seed") {
            std::uint64_t s = 0;
            if (!value(v) || !parseNumber(v, s)) return fail("--seed needs a non-negative integer, got '" + v + "'");
            cl.seed = s;
        } else if (arg == "--window") {
            if (!value(v) || !parseSize(v, cl.windowWidth, cl.windowHeight) || cl.windowWidth < 64 ||
                cl.windowHeight < 64 || cl.windowWidth > 16384 || cl.windowHeight > 16384)
                return fail("--window needs WIDTHxHEIGHT in pixels (64 to 16384), got '" + v + "'");
            cl.windowSizeGiven = true;
        } else {
            return fail("unknown option '" + arg + "'");
        }
    }
    if (!cl.screenshot.empty() && cl.frames < 0) return fail("--screenshot needs --frames N");
    if (!cl.replayFile.empty()) {
        // A record names its fight and brings its own input and progress.
        if (cl.fight) return fail("--replay plays the fight its record names; leave out --fight");
        if (!cl.inputFile.empty()) return fail("--replay plays the record's own input; leave out --input");
        if (!cl.saveDir.empty()) return fail("--replay plays in a save store in memory; leave out --save-dir");
    }
    return cl;
}

std::string commandLineUsage(const std::string& program) {
    return "Usage: " + program + " [options]\n"
           "  --assets DIR      asset folder (default: next to the executable, else the source tree)\n"
           "  --save-dir DIR    where progress and settings are saved (default: $XDG_DATA_HOME/kunoichi)\n"
           "  --services FILE   the video service and store link settings (default: configs/services.plist)\n"
           "  --headless        no window: draw offscreen (for tests and screenshots)\n"
           "  --frames N        run N frames, then exit\n"
           "  --fixed-dt S      advance every frame by S seconds instead of the clock (0.0166667 or 1/60)\n"
           "  --seed N          seed the random generator (same seed and inputs replay a fight)\n"
           "  --screenshot FILE save the last frame of a --frames run as PNG\n"
           "  --window WxH      window (or offscreen surface) size in pixels, default 1024x576 (headless 1280x720)\n"
           "  --fullscreen      start fullscreen (F11 or Alt+Enter toggles)\n"
           "  --display-hz HZ   draw at most HZ frames a second on the real clock (the game still steps at 60 Hz)\n"
           "  --fight Z:L       start the fight of zone Z, level L directly (after loading its assets)\n"
           "  --input FILE      play the first fight with the scripted events of FILE\n"
           "  --record FILE     write to FILE what replays each fight (the last one played stays)\n"
           "  --replay FILE     replay a recorded fight in a save store in memory, checking its state hash\n"
           "  --report FILE     write the fight's outcome as JSON to FILE when it ends, then quit\n"
           "  --probe FILE      keep FILE rewritten with the top screen, its widgets and the fight (JSON, for drivers)\n"
           "  --dev-keys        in a fight: Space wins, Enter loses, W adds rage, 0-9/L/Z pick a level or zone, R restarts\n"
           "  --help            show this help\n";
}
