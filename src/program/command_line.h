// The game's command-line options.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

struct CommandLine {
    std::string assetsDir;     // --assets DIR; empty: found next to the executable or in the source tree
    std::string saveDir;       // --save-dir DIR; empty: the default save folder
    std::string servicesFile;  // --services FILE; empty: "services.plist" of the assets
    bool headless = false;     // --headless: no window, software drawing onto a surface
    int frames = -1;           // --frames N: run N frames, then exit 0; -1 runs until quit
    double fixedDt = 0;        // --fixed-dt S: every frame advances S seconds; 0 follows the clock
    std::optional<std::uint64_t> seed; // --seed N: seeds the shared random generator
    std::string screenshot;    // --screenshot FILE: save the last frame of a --frames run as PNG
    bool fullscreen = false;   // --fullscreen
    int windowWidth = 1280;    // --window WxH: window (or headless frame) size in pixels
    int windowHeight = 720;
    bool windowSizeGiven = false; // --window was given; otherwise the window opens at the zoomed frame size
    bool help = false;         // --help
    double displayHz = 0;      // --display-hz HZ: draw at most HZ frames a second on the real clock; 0: the display's pace
    // Fights (the game steps at 60 Hz whatever the display does):
    std::optional<std::pair<int, int>> fight; // --fight Z:L: start zone Z, level L directly
    std::string inputFile;     // --input FILE: scripted events of the first fight
    std::string recordFile;    // --record FILE: write what replays each fight
    std::string replayFile;    // --replay FILE: play a record (in a save store in memory)
    std::string reportFile;    // --report FILE: write the outcome when the fight ends, then quit
    std::string probeFile;     // --probe FILE: rewritten a few times a second with what a driver plays by
    bool devKeys = false;      // --dev-keys: the fight's win, lose, rage and level keys
};

// Parses argv. On a bad flag or value returns nothing and sets error to a one-line reason.
std::optional<CommandLine> parseCommandLine(int argc, const char* const* argv, std::string* error);

// The usage text printed by --help and after a bad command line.
std::string commandLineUsage(const std::string& program);
