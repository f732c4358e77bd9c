// Scheduler: per-node callbacks under a text key, plus the action runner.
//
// Rules:
// - A (node, key) pair names one schedule; scheduling an existing pair replaces
//   it (its elapsed time restarts).
// - A callback fires only while its node isActive(); a paused or frozen node's
//   timers do not advance, so they resume where they stopped.
// - Each frame, update(dt) scales dt by the time scale, then runs: interval
//   timers, per-frame callbacks, then actions (action.h). Within each group the
//   order is the order of scheduling.
// - A timer whose interval has passed several times in one long frame fires
//   several times (each with dt = its interval) so no fire is lost, up to
//   kMaxFiresPerUpdate; a backlog beyond that is dropped, so every frame returns.
// - Callbacks may schedule, cancel or remove nodes freely. Something scheduled
//   during update() first runs on the next frame. The node is held alive for the
//   duration of its callback.
// Main thread only, except performFunctionInMainThread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

class Node;
class ActionManager;

class Scheduler {
public:
    using Callback = std::function<void(float dt)>;
    static constexpr int kRepeatForever = -1;
    // Shortest interval in seconds; a shorter positive one is treated as this.
    static constexpr float kMinInterval = 1e-3f;
    // Most fires of one timer in one update.
    static constexpr int kMaxFiresPerUpdate = 1000;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // target: the owning node, or nullptr for a schedule that is always active.
    // interval: seconds between fires; 0 = every frame (dt = the frame's scaled dt);
    // a positive interval below kMinInterval counts as kMinInterval.
    // times: total number of fires, or kRepeatForever. delay: seconds before the
    // first fire (0 = after one interval, or on the next frame when interval is 0).
    void schedule(Node* target, std::string key, Callback fn, float interval,
                  int times = kRepeatForever, float delay = 0.f);
    // Fires once, delay seconds from now (on the next frame when delay <= 0).
    void scheduleOnce(Node* target, std::string key, float delay, Callback fn);
    void unschedule(const Node* target, std::string_view key);
    void unscheduleAll(const Node* target);
    bool isScheduled(const Node* target, std::string_view key) const;
    // Drops every schedule and every action (tests, director reset).
    void unscheduleEverything();

    // Multiplies dt for timers, per-frame callbacks and actions; 1 = normal,
    // 0.2 = slow motion, 0 = frozen. Negative values are treated as 0.
    void setTimeScale(float scale);
    float getTimeScale() const { return timeScale_; }

    // Advances everything by dt seconds of wall time (before scaling).
    void update(float dt);

    ActionManager& getActionManager() { return *actions_; }

    // Thread-safe: fn runs on the main thread at the start of the next frame.
    static void performFunctionInMainThread(std::function<void()> fn);

private:
    struct Entry;
    using EntryList = std::vector<std::unique_ptr<Entry>>;
    Entry* find(const Node* target, std::string_view key) const;
    void cancel(Entry* e);
    void runList(EntryList& list, float dt);

    EntryList timers_;
    EntryList perFrame_;
    std::vector<std::unique_ptr<Entry>> added_; // scheduled during update()
    std::unordered_map<const Node*, std::vector<Entry*>> byNode_;
    std::unique_ptr<ActionManager> actions_;
    float timeScale_ = 1.f;
    bool updating_ = false;
};

} // namespace eng
