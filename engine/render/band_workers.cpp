#include "engine/render/band_workers.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {

struct BandWorkers::Impl {
    int threads = 1;
    std::vector<std::thread> helpers;
    std::mutex mutex;
    std::condition_variable wake, done;
    std::uint64_t generation = 0;  // one per run(); helpers wait for the next
    bool stopping = false;
    int busyHelpers = 0;
    const std::function<void(int)>* job = nullptr;
    int count = 0;
    std::atomic<int> next{0};

    void drain() {
        for (int band = next.fetch_add(1); band < count; band = next.fetch_add(1)) (*job)(band);
    }

    void helperLoop() {
        std::uint64_t seen = 0;
        std::unique_lock lock(mutex);
        while (true) {
            wake.wait(lock, [&] { return stopping || generation != seen; });
            if (stopping) return;
            seen = generation;
            lock.unlock();
            drain();
            lock.lock();
            if (--busyHelpers == 0) done.notify_one();
        }
    }
};

BandWorkers::BandWorkers(int threads) : impl_(std::make_unique<Impl>()) {
    impl_->threads = std::clamp(threads, 1, kMaxThreads);
}

BandWorkers::~BandWorkers() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->wake.notify_all();
    for (std::thread& t : impl_->helpers) t.join();
}

int BandWorkers::getThreads() const { return impl_->threads; }

void BandWorkers::run(int count, const std::function<void(int)>& job) {
    Impl& m = *impl_;
    if (count <= 0) return;
    if (m.threads == 1 || count == 1) {
        for (int band = 0; band < count; ++band) job(band);
        return;
    }
    // Helpers start with the first frame that needs them, not with the renderer.
    if (m.helpers.empty())
        for (int i = 1; i < m.threads; ++i) m.helpers.emplace_back([&m] { m.helperLoop(); });
    {
        std::lock_guard lock(m.mutex);
        m.job = &job;
        m.count = count;
        m.next.store(0);
        m.busyHelpers = static_cast<int>(m.helpers.size());
        ++m.generation;
    }
    m.wake.notify_all();
    m.drain();
    std::unique_lock lock(m.mutex);
    m.done.wait(lock, [&] { return m.busyHelpers == 0; });
    m.job = nullptr;
}

} // namespace eng
