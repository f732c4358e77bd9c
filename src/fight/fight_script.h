// Fight scripts and records: text files of fight events by frame.
//
// An input script (--input) lists what the player does, one event a line:
//     # a comment (from '#' to the end of the line); blank lines are ignored
//     120 right press      <fight frame> <control> press|release
//     150 right release
//     900 revive 300       the revive offer taken, for that many gold
//     1200 kit press       the emergency kit tapped
//     end 3600             optional: the scripted run stops after this many frames
// Frames count the fight's 1/60 s steps from its start; an event of frame F acts
// before step F + 1, exactly where input from a player would. Controls are named as
// getFightControlName gives them. Events must come in frame order.
//
// A record (--record, --replay) starts with the line "kunoichi-fight-record 2" (a
// record headed "kunoichi-fight-record 1", from before the checks, still reads) and
// the state the fight started from (one item a line), then its events, with the facts
// from outside the fight among them, the state hashes along the way, then how it
// ended:
//     zone 0
//     level 3
//     seed 1234
//     rage 40                  percent carried in from the fight before
//     first-game false
//     sequence-dead 1
//     save <key 0..9> <text>   the saved progress, one line per field
//     <events as above>
//     1100 video-loaded yes    the answer to "is a video loaded?" changed (yes, no)
//     1260 video-result watched   the kit's video closed (watched, closed)
//     check 60 0123...         the state hash once that many frames are done
//     result won 4521 89ab...  outcome (won, lost, unfinished), frames, state hash
// Reading fails with "<file>:<line>: <reason>" for anything else.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/save_key.h"
#include "fight/fight_control.h"

struct FightEvent {
    std::uint64_t frame = 0; // fight frames done before it acts
    FightControl control = FightControl::Left;
    bool pressed = true;     // press or release
    int value = 0;           // the price of a revive; 1 or 0 for a fact (loaded, watched); 0 for the others
    bool operator==(const FightEvent&) const = default;
};

struct FightScript {
    std::vector<FightEvent> events;       // in frame order
    std::optional<std::uint64_t> endFrame; // the run stops once this many frames are done
};

// What a fight starts from, besides the game's data files.
struct FightStart {
    int zone = 0;                // zone index
    int level = 0;               // level index in the zone
    std::uint64_t seed = 0;      // the shared generator is seeded with it as the fight begins
    int rage = 0;                // percent carried in from the fight before
    bool firstGame = false;      // the "very first fight" flag of the store
    int sequenceDead = 0;        // defeats in a row before this fight
    std::array<std::optional<std::string>, kSaveKeyCount> save; // progress fields as text
    bool operator==(const FightStart&) const = default;
};

// The state hash of a fight once frame steps are done.
struct FightCheck {
    std::uint64_t frame = 0;
    std::uint64_t hash = 0;
    bool operator==(const FightCheck&) const = default;
};

struct FightRecord {
    FightStart start;
    FightScript script;
    std::vector<FightCheck> checks; // in frame order: every second of fight and every step an event acted in
    std::string outcome;          // "won", "lost" or "unfinished"; empty when the file has no result
    std::uint64_t frames = 0;     // frames the recorded fight ran
    std::optional<std::uint64_t> hash; // its final state hash
};

// Each returns false with error "<file>:<line>: <reason>" (or "<file>: <reason>" when
// the file cannot be read) and leaves out unspecified.
bool readFightScript(const std::string& path, FightScript& out, std::string* error);
bool readFightRecord(const std::string& path, FightRecord& out, std::string* error);
// Writes the whole record; false with error naming the file when it cannot.
bool writeFightRecord(const std::string& path, const FightRecord& record, std::string* error);

// The state hash as records and reports print it: 16 lower-case hex digits.
std::string formatStateHash(std::uint64_t hash);
