// Runs a shell command for the tests that start the game or a tool as a process, and
// keeps what it printed and its exit status.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace test_support {

struct RunResult {
    int status = -1;    // the exit status; -1 when it did not exit (a signal) or never ran
    std::string output; // what the command wrote to the stream it was given (stdout)
};

inline RunResult runCommand(const std::string& command) {
    RunResult r;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    std::array<char, 512> buf;
    while (fgets(buf.data(), buf.size(), p)) r.output += buf.data();
    const int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

} // namespace test_support
