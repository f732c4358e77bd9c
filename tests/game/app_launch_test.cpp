// What the launch hands to the engine: the design canvas and its fit rule, the game's
// save folder and store file.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/scene/director.h"
#include "test_support/headless_harness.h"
#include "test_support/temp_dir.h"

namespace {

TEST(AppLaunch, TheDesignCanvasFitsTheScreenByItsAspectRatio) {
    struct Case {
        const char* what;
        eng::Size frame;
        float scale;        // pixels per design point
        eng::Size visible;  // design points on screen
    };
    const Case cases[] = {
        {"2.22:1 shows the whole canvas with side bars", {2400, 1080}, 1.5f, {1280, 720}},
        {"2:1 shows the whole canvas", {1440, 720}, 1.f, {1280, 720}},
        {"16:9 fits the width", {1920, 1080}, 1.5f, {1280, 720}},
        {"exactly 1.8 still fits the width", {1296, 720}, 1.0125f, {1280, 711.111f}},
        {"4:3 fits the width, taller", {1024, 768}, 0.8f, {1280, 960}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::HarnessOptions o;
        o.launch = true;
        o.frameSize = c.frame;
        test_support::HeadlessHarness h(o);
        ASSERT_TRUE(h.isReady()) << h.getError();
        const eng::Director& director = eng::Director::getInstance();
        EXPECT_NEAR(director.getDesignScale(), c.scale, 1e-4f);
        EXPECT_NEAR(director.getVisibleSize().width, c.visible.width, 1e-2f);
        EXPECT_NEAR(director.getVisibleSize().height, c.visible.height, 1e-2f);
    }
}

TEST(AppLaunch, ProgressGoesToTheGamesFolderUnderTheDataHome) {
    test_support::TempDir home;
    const std::string cmd = "env XDG_DATA_HOME=" + home.path() + " " + std::string(KUNOICHI_BINARY_DIR) +
                            "/kunoichi --headless --frames 2 > /dev/null 2>&1";
    const int raw = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0);
    EXPECT_TRUE(std::filesystem::exists(home.file("kunoichi/kunoichi.db")));
}

} // namespace
