// WorkerThread: jobs run on its own thread, no earlier than their delay and in due
// order; stopping drops what has not started and waits for what has.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/worker_thread.h"

using eng::WorkerThread;
using Clock = std::chrono::steady_clock;

namespace {

// Waits (bounded) until pred holds.
template <class Pred>
bool waitFor(Pred pred, double seconds = 10.0) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (!pred()) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace

TEST(WorkerThread, RunsJobsOnItsOwnThreadByDueTimeThenPostingOrder) {
    WorkerThread worker;
    std::mutex m;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    std::atomic<bool> onWorker{true};
    auto record = [&](int v) {
        return [&, v] {
            if (!worker.isWorkerThread()) onWorker = false;
            std::lock_guard<std::mutex> lock(m);
            order.push_back(v);
            threads.push_back(std::this_thread::get_id());
        };
    };
    // A job is due its delay after its post() began and at most its delay after it
    // returned; the clock read around each post bounds that moment, so the order due
    // time and posting order give is known for every pair whose bounds do not meet
    // (all of them, unless this thread was held up between two posts).
    struct Posted {
        int id;
        Clock::time_point earliestDue, latestDue;
    };
    std::vector<Posted> posted;
    auto post = [&](int id, double delay) {
        const auto wait = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(delay));
        const auto before = Clock::now();
        worker.post(record(id), delay);
        posted.push_back({id, before + wait, Clock::now() + wait});
    };
    // Posted late-first: the later due times must still come last.
    post(3, 0.06);
    post(2, 0.03);
    post(0, 0.0);
    post(1, 0.0);
    ASSERT_TRUE(waitFor([&] { return worker.isIdle(); }));
    std::lock_guard<std::mutex> lock(m);
    ASSERT_EQ(order.size(), posted.size());
    auto ranAt = [&](int id) { return std::find(order.begin(), order.end(), id) - order.begin(); };
    for (std::size_t i = 0; i < posted.size(); ++i) {
        for (std::size_t j = i + 1; j < posted.size(); ++j) {
            const Posted& first = posted[i]; // posted before second: on a tie it runs first
            const Posted& second = posted[j];
            SCOPED_TRACE(::testing::Message() << "jobs " << first.id << " and " << second.id);
            if (first.latestDue <= second.earliestDue) EXPECT_LT(ranAt(first.id), ranAt(second.id));
            if (second.latestDue < first.earliestDue) EXPECT_LT(ranAt(second.id), ranAt(first.id));
        }
    }
    for (const auto& id : threads) EXPECT_NE(id, std::this_thread::get_id());
    EXPECT_TRUE(onWorker);
    EXPECT_FALSE(worker.isWorkerThread());
}

TEST(WorkerThread, AJobWaitsAtLeastItsDelayAndMayPostAnother) {
    WorkerThread worker;
    std::atomic<int> ran{0};
    Clock::time_point firstAt{}, secondAt{};
    const auto posted = Clock::now();
    worker.post(
        [&] {
            firstAt = Clock::now();
            worker.post(
                [&] {
                    secondAt = Clock::now();
                    ++ran;
                },
                0.02);
            ++ran;
        },
        0.05);
    ASSERT_TRUE(waitFor([&] { return ran == 2; }));
    EXPECT_GE(firstAt - posted, std::chrono::milliseconds(50));
    EXPECT_GE(secondAt - firstAt, std::chrono::milliseconds(20));
}

TEST(WorkerThread, StopDropsWaitingJobsFinishesTheRunningOneAndRefusesMore) {
    auto worker = std::make_unique<WorkerThread>();
    std::mutex m;
    std::condition_variable cv;
    bool started = false, release = false;
    std::atomic<int> finished{0}, dropped{0};
    worker->post([&] {
        {
            std::unique_lock<std::mutex> lock(m);
            started = true;
            cv.notify_all();
            cv.wait(lock, [&] { return release; });
        }
        ++finished;
    });
    // Due long after the stop: whenever the running job ends, these have not started.
    worker->post([&] { ++dropped; }, 20.0);
    worker->post([&] { ++dropped; }, 30.0);
    {
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return started; });
    }
    std::thread stopper([&] { worker->stop(); });
    {
        std::lock_guard<std::mutex> lock(m);
        release = true;
    }
    cv.notify_all();
    const auto before = Clock::now();
    stopper.join();
    EXPECT_LT(Clock::now() - before, std::chrono::seconds(5));
    EXPECT_EQ(finished, 1) << "the running job finishes";
    EXPECT_EQ(dropped, 0) << "jobs not started are dropped";
    worker->post([&] { ++dropped; });
    EXPECT_TRUE(worker->isIdle()) << "a post after stop is dropped";
    worker.reset();
    EXPECT_EQ(dropped, 0);
}
