#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/main_thread_queue.h"
#include "engine/core/task_pool.h"

using eng::MainThreadQueue;
using eng::TaskPool;

namespace {

TEST(TaskPool, WorkRunsOffTheMainThreadInOrderAndOnDoneRunsOnTheCaller) {
    MainThreadQueue::getInstance().runPending(); // leftovers of other tests
    constexpr int kTasks = 50;
    const auto mainId = std::this_thread::get_id();
    std::mutex m;
    std::vector<int> workOrder, doneOrder;
    std::vector<std::thread::id> workThreads, doneThreads;

    for (int i = 0; i < kTasks; ++i) {
        TaskPool::getInstance().enqueue(
            [&, i] {
                std::lock_guard<std::mutex> lock(m);
                workOrder.push_back(i);
                workThreads.push_back(std::this_thread::get_id());
            },
            [&, i] {
                doneOrder.push_back(i);
                doneThreads.push_back(std::this_thread::get_id());
            });
    }
    TaskPool::getInstance().waitIdle();
    EXPECT_TRUE(doneOrder.empty()); // nothing runs on the main thread until it asks
    EXPECT_EQ(MainThreadQueue::getInstance().runPending(), kTasks);

    std::vector<int> expected(kTasks);
    for (int i = 0; i < kTasks; ++i) expected[i] = i;
    EXPECT_EQ(workOrder, expected);
    EXPECT_EQ(doneOrder, expected);
    for (auto id : workThreads) EXPECT_NE(id, mainId);
    for (auto id : doneThreads) EXPECT_EQ(id, mainId);
}

TEST(TaskPool, AFailingTaskDoesNotStopTheWorker) {
    MainThreadQueue::getInstance().runPending();
    bool firstDone = false, secondRan = false;
    TaskPool::getInstance().enqueue([] { throw std::runtime_error("boom"); }, [&] { firstDone = true; });
    TaskPool::getInstance().enqueue([&] { secondRan = true; });
    TaskPool::getInstance().waitIdle();
    MainThreadQueue::getInstance().runPending();
    EXPECT_TRUE(firstDone);
    EXPECT_TRUE(secondRan);
}

TEST(TaskPool, WaitIdleInsideATaskDoesNotDeadlock) {
    bool ran = false;
    TaskPool::getInstance().enqueue([&] {
        TaskPool::getInstance().waitIdle();
        ran = true;
    });
    TaskPool::getInstance().waitIdle();
    EXPECT_TRUE(ran);
}

// Exiting while a task runs: the pool's destructor must let it finish, drop the rest and
// join, with the main-thread queue still alive for the finishing task's onDone.
TEST(TaskPoolDeathTest, ProcessExitWithWorkInFlightIsClean) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::promise<void> started;
            auto startedFuture = started.get_future();
            TaskPool::getInstance().enqueue(
                [&started] {
                    started.set_value();
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                },
                [] {});
            for (int i = 0; i < 100; ++i)
                TaskPool::getInstance().enqueue([] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); },
                                                [] {});
            startedFuture.wait();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
