// TaskPool: runs work on a worker thread; its completion runs on the main thread
// (through MainThreadQueue, at the start of a later frame).
// The worker starts with the first task. At process exit the pool lets the task in
// progress finish, drops tasks not yet started (and their onDone) and joins the
// worker; call waitIdle() first if unfinished work matters.
#pragma once

#include <functional>

namespace eng {

class TaskPool {
public:
    static TaskPool& getInstance();

    // work runs on the worker (tasks run one after another, in order); then onDone,
    // if given, is posted to the main thread. Thread-safe. An exception thrown by work
    // is caught and reported on stderr; onDone is still posted.
    void enqueue(std::function<void()> work, std::function<void()> onDone = {});
    // Blocks until every task enqueued so far has finished its work (not its onDone).
    // Returns at once when called from inside a task's work.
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
