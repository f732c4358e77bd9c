// FightSession: what the command line asks of the fights of this process, and the
// bookkeeping that serves it: the scripted input of the first fight (--input, or a
// record's events with --replay), the developer keys (--dev-keys), the record written
// of every fight (--record) and the report written when a fight ends (--report).
//
// A fight tells the session when it starts (beginFight, with the state it starts
// from), every control event it acts on (recordEvent, skipped while it replays) and
// how it ended (finishFight). An unfinished fight is finished when the process ends
// (finishProcess). Process-wide; main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "fight/fight_script.h"

// How a fight ended, as the report and the record give it.
struct FightSummary {
    FightStart start;
    std::string outcome;         // "won", "lost" or "unfinished"
    std::uint64_t frames = 0;    // fight frames run (1/60 s steps)
    int kills = 0;
    int goldEarned = 0;          // gold of the enemies killed
    int resultGold = 0;          // gold the result screen credits (all of it won, 30 % lost)
    int resultExp = 0;           // experience of a lost fight
    int hpLeft = 0;              // the player's hit points at the end
    std::uint64_t hash = 0;      // hash of the final state of the fight
};

struct FightOptions {
    bool devKeys = false;                // keys that change the outcome, the rage or the level
    std::optional<FightScript> input;    // --input: events of the first fight
    std::optional<FightRecord> replay;   // --replay: start state and events of the first fight
    std::string replayPath;              // --replay FILE, named by its messages
    std::string recordPath;              // --record FILE
    std::string reportPath;              // --report FILE
};

class FightSession {
public:
    static FightSession& getInstance();

    // Replaces the options and forgets every fight so far (start-up, tests).
    void configure(FightOptions options);
    const FightOptions& getOptions() const { return options_; }
    bool areDevKeysEnabled() const { return options_.devKeys; }

    // --- a fight's life ---
    // A fight begins; the fight before it, if still there, is forgotten. Returns the
    // seed it must seed the shared generator with: the replay's for the first fight of
    // a replay, else drawnSeed.
    std::uint64_t beginFight(const FightStart& startWithoutSeed, std::uint64_t drawnSeed);
    // Which fight is under way (a number that grows with each beginFight); a fight
    // passes its own to the calls below, which ignore any other.
    int getFightId() const { return fightId_; }
    // The events the fight now beginning plays (the first fight only); nothing otherwise.
    std::optional<FightScript> takeScript();
    // True while the fight under way replays a record: live input is ignored.
    bool isReplaying() const { return replaying_; }
    // True while the fight under way is a scripted run (a report, a replay, or an input
    // script with an end): nobody is there to answer the popups that wait for a player
    // (help, pause, the revive offer), so the fight opens none.
    bool isScriptedRun() const { return scripted_; }
    // An event the fight acted on (kept for the record when one is written).
    void recordEvent(int fightId, const FightEvent& event);
    // A fight step is done, frame steps in all; eventsActed: an event acted in it. A
    // record keeps the state hash (hash() is called only when needed) every second of
    // fight and after every step an event acted in; a replay compares it with the
    // record's hash for that frame, and at the first that differs says so, naming the
    // frame, and ends the run with exit status 1. Returns false once the replay went
    // its own way.
    bool checkStep(int fightId, std::uint64_t frame, bool eventsActed, const std::function<std::uint64_t()>& hash);
    static constexpr std::uint64_t kCheckInterval = 60; // frames between the checks of a record
    // The fight has its outcome: writes the record and the report that were asked for;
    // a replay compares its hash with the record's. Then, when the run was scripted
    // (a report, a replay or an input script with an end), ends the process's loop.
    // A second call for the same fight does nothing.
    void finishFight(int fightId, const FightSummary& summary);
    bool isFightFinished() const { return finished_; }
    // The fight under way tells the session how to sum it up should the process end
    // first; an empty function when it is gone.
    void setLiveFight(int fightId, std::function<FightSummary()> summarize);
    // The process ends: an unfinished fight is finished as "unfinished".
    void finishProcess();

    // The frame at which the replay went its own way; nothing while it matches.
    std::optional<std::uint64_t> getDivergedFrame() const { return divergedAt_; }

    // 0, or 1 when a record or report could not be written or a replay went its own way.
    int getExitStatus() const { return exitStatus_; }

    // The report's JSON text.
    static std::string formatReport(const FightSummary& summary);

private:
    FightSession() = default;

    FightOptions options_;
    FightRecord current_;      // the record of the fight under way
    std::optional<FightScript> pendingScript_; // what the fight under way has yet to take
    bool fightStarted_ = false;
    int fightId_ = 0;
    bool firstFightDone_ = false;
    bool replaying_ = false;
    bool scripted_ = false;    // the fight under way ends the run when it ends
    bool finished_ = false;
    std::size_t nextCheck_ = 0; // the replayed record's next check to compare
    std::optional<std::uint64_t> divergedAt_;
    std::function<FightSummary()> live_;
    int exitStatus_ = 0;
};
