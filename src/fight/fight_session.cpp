#include "fight/fight_session.h"
#include "app/warning.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/scene/director.h"

FightSession& FightSession::getInstance() {
    static FightSession instance;
    return instance;
}

void FightSession::configure(FightOptions options) {
    options_ = std::move(options);
    current_ = FightRecord{};
    fightStarted_ = firstFightDone_ = replaying_ = scripted_ = finished_ = false;
    pendingScript_.reset();
    live_ = nullptr;
    divergedAt_.reset();
    exitStatus_ = 0;
}

std::uint64_t FightSession::beginFight(const FightStart& start, std::uint64_t drawnSeed) {
    const bool first = !firstFightDone_;
    firstFightDone_ = true;
    replaying_ = first && options_.replay.has_value();
    current_ = FightRecord{};
    current_.start = start;
    current_.start.seed = replaying_ ? options_.replay->start.seed : drawnSeed;
    fightStarted_ = true;
    finished_ = false;
    nextCheck_ = 0;
    live_ = nullptr;
    ++fightId_;
    // Only the first fight plays a script: a restarted or later fight is the player's.
    pendingScript_.reset();
    if (replaying_) pendingScript_ = options_.replay->script;
    else if (first && options_.input) pendingScript_ = options_.input;
    const bool scriptedEnd = first && options_.input && options_.input->endFrame;
    scripted_ = !options_.reportPath.empty() || replaying_ || scriptedEnd;
    return current_.start.seed;
}

std::optional<FightScript> FightSession::takeScript() {
    std::optional<FightScript> script = std::move(pendingScript_);
    pendingScript_.reset();
    return script;
}

void FightSession::recordEvent(int fightId, const FightEvent& event) {
    if (fightId == fightId_ && fightStarted_ && !finished_) current_.script.events.push_back(event);
}

bool FightSession::checkStep(int fightId, std::uint64_t frame, bool eventsActed,
                             const std::function<std::uint64_t()>& hash) {
    if (fightId != fightId_ || !fightStarted_ || finished_) return !finished_;
    if (!replaying_) {
        if (eventsActed || frame % kCheckInterval == 0) current_.checks.push_back({frame, hash()});
        return true;
    }
    const std::vector<FightCheck>& want = options_.replay->checks;
    while (nextCheck_ < want.size() && want[nextCheck_].frame < frame) ++nextCheck_;
    if (nextCheck_ >= want.size() || want[nextCheck_].frame != frame) return true;
    const std::uint64_t got = hash();
    if (got == want[nextCheck_].hash) return true;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", static_cast<double>(frame) / kCheckInterval);
    warn(options_.replayPath, "", "the replay went its own way at frame " + std::to_string(frame) + " (" + seconds +
                                      " s into the fight): recorded hash " + formatStateHash(want[nextCheck_].hash) +
                                      ", replayed " + formatStateHash(got));
    exitStatus_ = 1;
    finished_ = true;
    live_ = nullptr;
    replaying_ = false;
    divergedAt_ = frame;
    eng::Director::getInstance().end();
    return false;
}

void FightSession::setLiveFight(int fightId, std::function<FightSummary()> summarize) {
    if (fightId == fightId_) live_ = std::move(summarize);
}

std::string FightSession::formatReport(const FightSummary& s) {
    std::ostringstream out;
    out << "{\n"
        << "  \"zone\": " << s.start.zone << ",\n"
        << "  \"level\": " << s.start.level << ",\n"
        << "  \"seed\": " << s.start.seed << ",\n"
        << "  \"outcome\": \"" << s.outcome << "\",\n"
        << "  \"won\": " << (s.outcome == "won" ? "true" : "false") << ",\n"
        << "  \"frames\": " << s.frames << ",\n"
        << "  \"kills\": " << s.kills << ",\n"
        << "  \"goldEarned\": " << s.goldEarned << ",\n"
        << "  \"resultGold\": " << s.resultGold << ",\n"
        << "  \"resultExp\": " << s.resultExp << ",\n"
        << "  \"hpLeft\": " << s.hpLeft << ",\n"
        << "  \"hash\": \"" << formatStateHash(s.hash) << "\"\n"
        << "}\n";
    return out.str();
}

void FightSession::finishFight(int fightId, const FightSummary& summary) {
    if (fightId != fightId_ || !fightStarted_ || finished_) return;
    finished_ = true;
    live_ = nullptr;
    current_.outcome = summary.outcome;
    current_.frames = summary.frames;
    current_.hash = summary.hash;
    if (summary.outcome == "unfinished") current_.script.endFrame = summary.frames;

    std::string error;
    // A replay's own record would only copy the file it plays.
    if (!options_.recordPath.empty() && !replaying_ && !writeFightRecord(options_.recordPath, current_, &error)) {
        warn("", "", error);
        exitStatus_ = 1;
    }
    if (!options_.reportPath.empty()) {
        std::ofstream file(options_.reportPath, std::ios::trunc);
        file << formatReport(summary);
        file.flush();
        if (!file) {
            warn(options_.reportPath, "", "cannot be written");
            exitStatus_ = 1;
        }
    }
    if (replaying_) {
        const FightRecord& want = *options_.replay;
        if (want.hash && (*want.hash != summary.hash || want.outcome != summary.outcome || want.frames != summary.frames)) {
            warn(options_.replayPath, "", "the replay went its own way: recorded " + want.outcome + " after " +
                                              std::to_string(want.frames) + " frames with hash " +
                                              formatStateHash(*want.hash) + ", replayed " + summary.outcome + " after " +
                                              std::to_string(summary.frames) + " frames with hash " +
                                              formatStateHash(summary.hash));
            exitStatus_ = 1;
        } else if (want.hash) {
            std::printf("replay matches: %s after %llu frames, hash %s\n", summary.outcome.c_str(),
                        static_cast<unsigned long long>(summary.frames), formatStateHash(summary.hash).c_str());
        }
    }
    replaying_ = false;
    if (scripted_) eng::Director::getInstance().end();
}

void FightSession::finishProcess() {
    if (live_ && !finished_) {
        FightSummary summary = live_();
        summary.outcome = "unfinished";
        finishFight(fightId_, summary);
    }
}
