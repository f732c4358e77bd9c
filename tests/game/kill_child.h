// The two halves of a test that kills the game (SIGKILL, no chance to flush anything)
// the moment after a screen shows a change: the parent runs this test binary again as
// a child on one disabled test, the child walks to the screen, says it is shown through
// a file and waits there, and the parent kills it and looks at what was saved.
#pragma once

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "test_support/headless_harness.h"

extern char** environ;

namespace kill_child {

using Environment = std::vector<std::pair<std::string, std::string>>;

// Starts this binary on the one test `childTest` ("Suite.DISABLED_Name"), with the
// variables of env set for it alone; its pid, or -1.
inline pid_t spawn(const std::string& childTest, const Environment& env) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=" + childTest;
    std::string disabled = "--gtest_also_run_disabled_tests";
    char* argv[] = {const_cast<char*>(self.c_str()), filter.data(), disabled.data(), nullptr};
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, environ);
    for (const auto& [name, value] : env) unsetenv(name.c_str());
    return rc == 0 ? pid : -1;
}

// Waits up to `seconds` for the child to create shownFile, then sends it signal (SIGKILL
// unless told) and reaps it. Success when the file came and the signal ended the child.
inline ::testing::AssertionResult killOnceShown(pid_t child, const std::string& shownFile, double seconds,
                                                int signal = SIGKILL) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    bool shown = true;
    while (!std::filesystem::exists(shownFile)) {
        if (std::chrono::steady_clock::now() > end) {
            shown = false;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    kill(child, signal);
    int status = 0;
    if (waitpid(child, &status, 0) != child) return ::testing::AssertionFailure() << "the child could not be reaped";
    if (!shown) return ::testing::AssertionFailure() << "the child never showed what it was sent to show";
    if (!WIFSIGNALED(status) || WTERMSIG(status) != signal)
        return ::testing::AssertionFailure() << "the signal is not what ended the child (status " << status << ")";
    return ::testing::AssertionSuccess();
}

// Both steps: the child on childTest with env, killed the moment it creates shownFile.
inline ::testing::AssertionResult runAndKillOnceShown(const std::string& childTest, const Environment& env,
                                                      const std::string& shownFile, double seconds,
                                                      int signal = SIGKILL) {
    const pid_t child = spawn(childTest, env);
    if (child <= 0) return ::testing::AssertionFailure() << "the child could not be started";
    return killOnceShown(child, shownFile, seconds, signal);
}

// The child's side, once the screen shows the change: tells the parent through
// shownFile, then keeps running frames until it is killed.
[[noreturn]] inline void showAndWait(test_support::HeadlessHarness& h, const std::string& shownFile) {
    std::ofstream(shownFile) << "shown\n";
    for (;;) {
        h.stepFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace kill_child
