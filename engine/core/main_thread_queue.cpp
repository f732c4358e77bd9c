#include "engine/core/main_thread_queue.h"

namespace eng {

MainThreadQueue& MainThreadQueue::getInstance() {
    static MainThreadQueue instance;
    return instance;
}

void MainThreadQueue::post(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.push_back(std::move(fn));
}

int MainThreadQueue::runPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        batch.swap(pending_);
    }
    for (auto& fn : batch) fn();
    return static_cast<int>(batch.size());
}

bool MainThreadQueue::isEmpty() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pending_.empty();
}

} // namespace eng
