#include "engine/core/task_pool.h"

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "engine/core/main_thread_queue.h"

namespace eng {

struct TaskPool::Impl {
    struct Task {
        std::function<void()> work;
        std::function<void()> onDone;
    };

    std::mutex mutex;
    std::condition_variable wake;    // worker: a task arrived or shutdown began
    std::condition_variable settled; // waitIdle: the queue ran dry
    std::deque<Task> queue;
    bool busy = false;
    bool stopping = false;
    std::thread worker;

    void run() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || !queue.empty(); });
            if (stopping) break;
            Task task = std::move(queue.front());
            queue.pop_front();
            busy = true;
            lock.unlock();
            try {
                if (task.work) task.work();
            } catch (const std::exception& e) {
                std::fprintf(stderr, "task pool: a task failed: %s\n", e.what());
            } catch (...) {
                std::fprintf(stderr, "task pool: a task failed with an unknown exception\n");
            }
            if (task.onDone) MainThreadQueue::getInstance().post(std::move(task.onDone));
            // Destroy the task's captures before reporting idle, so waiters see them gone.
            task = {};
            lock.lock();
            busy = false;
            if (queue.empty()) settled.notify_all();
        }
        busy = false;
        settled.notify_all();
    }
};

TaskPool& TaskPool::getInstance() {
    static TaskPool instance;
    return instance;
}

TaskPool::TaskPool() : impl_(new Impl) {
    // The queue must outlive the pool, whose worker may post to it while the pool shuts
    // down; statics die in reverse order of construction, so make the queue first.
    MainThreadQueue::getInstance();
}

TaskPool::~TaskPool() {
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->stopping = true;
        impl_->queue.clear();
    }
    impl_->wake.notify_all();
    if (impl_->worker.joinable()) impl_->worker.join();
    delete impl_;
}

void TaskPool::enqueue(std::function<void()> work, std::function<void()> onDone) {
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        if (impl_->stopping) return;
        if (!impl_->worker.joinable()) impl_->worker = std::thread([this] { impl_->run(); });
        impl_->queue.push_back({std::move(work), std::move(onDone)});
    }
    impl_->wake.notify_one();
}

void TaskPool::waitIdle() {
    std::unique_lock<std::mutex> lock(impl_->mutex);
    if (impl_->worker.get_id() == std::this_thread::get_id()) return;
    impl_->settled.wait(lock, [this] { return impl_->stopping || (impl_->queue.empty() && !impl_->busy); });
}

} // namespace eng
