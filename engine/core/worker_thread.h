// WorkerThread: one thread of its own that runs posted jobs, each no earlier than its
// delay after it was posted; jobs due at the same moment run in the order posted.
// For work that waits (a service that answers after a while) and must not hold up
// the shared TaskPool, whose loads the loading screen waits for.
//
// post() is thread-safe and may be called from a job. The thread starts with the
// first post. stop() (and the destructor) drops the jobs that have not started, lets
// the one running finish and joins; posts after stop() are dropped. A job must not
// call stop() on its own worker.
#pragma once

#include <functional>
#include <memory>

namespace eng {

class WorkerThread {
public:
    WorkerThread();
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // delaySeconds (wall clock, >= 0; negative is 0) from now, job runs on the worker.
    void post(std::function<void()> job, double delaySeconds = 0.0);
    void stop();
    // No job waiting or running.
    bool isIdle() const;
    // True on this worker's own thread.
    bool isWorkerThread() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace eng
