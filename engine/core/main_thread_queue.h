// MainThreadQueue: functions handed over from any thread, run on the main loop
// thread at the start of the next frame, in the order they were posted.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace eng {

class MainThreadQueue {
public:
    static MainThreadQueue& getInstance();

    // Thread-safe. The function runs on the main thread during the next runPending().
    void post(std::function<void()> fn);
    // Main thread only: runs everything posted before this call; functions posted
    // while these run wait for the next call. Returns how many ran.
    int runPending();
    bool isEmpty() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

} // namespace eng
