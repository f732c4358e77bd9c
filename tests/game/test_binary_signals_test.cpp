// The test binary stops on SIGTERM (what `timeout` sends) even in the middle of a test
// whose engine is running, instead of taking the signal for the game's quit event.
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/kill_child.h"
#include "test_support/headless_harness.h"
#include "test_support/temp_dir.h"

namespace {

constexpr const char* kShownVar = "KUNOICHI_TERM_SHOWN_FILE";

} // namespace

// Run only by the test below, as a child process.
TEST(TestBinary, DISABLED_ChildRunsFramesUntilStopped) {
    const char* shown = std::getenv(kShownVar);
    if (!shown) GTEST_SKIP() << "run by TestBinary tests only";
    test_support::HarnessOptions o;
    o.launch = true;
    test_support::HeadlessHarness h(o);
    ASSERT_TRUE(h.isReady()) << h.getError();
    kill_child::showAndWait(h, shown);
}

TEST(TestBinary, SigtermStopsItInTheMiddleOfAnEngineTest) {
    test_support::TempDir dir;
    EXPECT_TRUE(kill_child::runAndKillOnceShown("TestBinary.DISABLED_ChildRunsFramesUntilStopped",
                                                {{kShownVar, dir.file("shown")}}, dir.file("shown"), 120.0, SIGTERM));
}
