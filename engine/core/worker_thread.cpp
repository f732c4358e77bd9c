#include "engine/core/worker_thread.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace eng {

struct WorkerThread::Impl {
    using Clock = std::chrono::steady_clock;
    // Ordered by due time, then by posting order, so equal delays keep their order.
    using Key = std::pair<Clock::time_point, std::uint64_t>;

    mutable std::mutex mutex;
    std::condition_variable wake;
    std::map<Key, std::function<void()>> jobs;
    std::uint64_t posted = 0;
    bool running = false; // a job is under way
    bool stopping = false;
    std::thread thread;

    void run() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            if (stopping) break;
            if (jobs.empty()) {
                wake.wait(lock);
                continue;
            }
            auto first = jobs.begin();
            if (Clock::now() < first->first.first) {
                // Woken early by a post (perhaps of an earlier job) or by stop().
                wake.wait_until(lock, first->first.first);
                continue;
            }
            std::function<void()> job = std::move(first->second);
            jobs.erase(first);
            running = true;
            lock.unlock();
            try {
                job();
            } catch (const std::exception& e) {
                std::fprintf(stderr, "worker thread: a job failed: %s\n", e.what());
            } catch (...) {
                std::fprintf(stderr, "worker thread: a job failed with an unknown exception\n");
            }
            job = nullptr; // its captures go before the worker reports idle
            lock.lock();
            running = false;
        }
    }
};

WorkerThread::WorkerThread() : impl_(std::make_unique<Impl>()) {}

WorkerThread::~WorkerThread() { stop(); }

void WorkerThread::post(std::function<void()> job, double delaySeconds) {
    if (!job) return;
    if (!(delaySeconds > 0.0)) delaySeconds = 0.0; // NaN too
    const auto due = Impl::Clock::now() + std::chrono::duration_cast<Impl::Clock::duration>(
                                              std::chrono::duration<double>(delaySeconds));
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        if (impl_->stopping) return;
        impl_->jobs.emplace(Impl::Key{due, impl_->posted++}, std::move(job));
        if (!impl_->thread.joinable()) impl_->thread = std::thread([this] { impl_->run(); });
    }
    impl_->wake.notify_one();
}

void WorkerThread::stop() {
    std::map<Impl::Key, std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->stopping = true;
        dropped.swap(impl_->jobs);
    }
    impl_->wake.notify_all();
    if (impl_->thread.joinable()) impl_->thread.join();
    // Dropped jobs' captures are destroyed here, on the caller, outside the lock.
}

bool WorkerThread::isIdle() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->jobs.empty() && !impl_->running;
}

bool WorkerThread::isWorkerThread() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->thread.get_id() == std::this_thread::get_id();
}

} // namespace eng
