// Every command of the project answers --help with its usage on stdout and status 0, and
// an unknown option with the usage on stderr and status 2.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

struct ToolRun {
    int status = -1;
    std::string out; // what the command wrote to the stream not sent to /dev/null
};

ToolRun run(const std::string& command) {
    ToolRun r;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    std::array<char, 512> buf;
    while (fgets(buf.data(), buf.size(), p)) r.out += buf.data();
    const int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

bool mentionsUsage(const std::string& text) {
    return text.find("usage:") != std::string::npos || text.find("Usage:") != std::string::npos;
}

TEST(Tools, HelpPrintsUsageOnStdoutAndExitsZero) {
    for (const char* tool : {"kunoichi", "animgen", "balance", "gallery", "sfxgen", "skelinspect", "uigen"}) {
        SCOPED_TRACE(tool);
        const std::string path = std::string(KUNOICHI_BINARY_DIR) + "/" + tool;
        const ToolRun help = run(path + " --help 2>/dev/null");
        EXPECT_EQ(help.status, 0);
        EXPECT_TRUE(mentionsUsage(help.out)) << help.out;

        const ToolRun bad = run(path + " --no-such-option 2>&1 >/dev/null");
        EXPECT_EQ(bad.status, 2);
        EXPECT_TRUE(mentionsUsage(bad.out)) << bad.out;
    }
}

} // namespace
