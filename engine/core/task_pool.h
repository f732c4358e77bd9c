// TaskPool: runs work on a worker thread; its completion runs on the main thread
// (through MainThreadQueue, at the start of a later frame).
#pragma once

#include <functional>

namespace eng {

class TaskPool {
public:
    static TaskPool& getInstance();

    // work runs on the worker (tasks run one after another, in order); then onDone,
    // if given, is posted to the main thread. Thread-safe.
    void enqueue(std::function<void()> work, std::function<void()> onDone = {});
    // Blocks until every task enqueued so far has finished its work (not its onDone).
    void waitIdle();

    ~TaskPool();
    TaskPool(const TaskPool&) = delete;
    TaskPool& operator=(const TaskPool&) = delete;

private:
    TaskPool();
    struct Impl;
    Impl* impl_;
};

} // namespace eng
