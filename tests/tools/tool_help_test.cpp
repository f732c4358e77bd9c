// Every command of the project answers --help with its usage on stdout and status 0, and
// an unknown option with the usage on stderr and status 2.
#include <gtest/gtest.h>

#include <string>

#include "test_support/run_command.h"

namespace {

bool mentionsUsage(const std::string& text) {
    return text.find("usage:") != std::string::npos || text.find("Usage:") != std::string::npos;
}

TEST(Tools, HelpPrintsUsageOnStdoutAndExitsZero) {
    for (const char* tool : {"kunoichi", "animgen", "balance", "gallery", "sfxgen", "skelinspect", "uigen"}) {
        SCOPED_TRACE(tool);
        const std::string path = std::string(KUNOICHI_BINARY_DIR) + "/" + tool;
        const auto help = test_support::runCommand(path + " --help 2>/dev/null");
        EXPECT_EQ(help.status, 0);
        EXPECT_TRUE(mentionsUsage(help.output)) << help.output;

        const auto bad = test_support::runCommand(path + " --no-such-option 2>&1 >/dev/null");
        EXPECT_EQ(bad.status, 2);
        EXPECT_TRUE(mentionsUsage(bad.output)) << bad.output;
    }
}

} // namespace
