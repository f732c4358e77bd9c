// Links: a desktop window opens only web links (it has no store app for the others);
// headless, a link is only named and remembered.
#include <gtest/gtest.h>

#include "engine/platform/headless_backend.h"
#include "engine/platform/sdl_window_backend.h"

TEST(DesktopLinks, OnlyWebLinksGoToTheBrowser) {
    struct Case {
        const char* link;
        bool opens;
    };
    const Case cases[] = {
        {"https://kunoichi.example.com/", true},
        {"http://kunoichi.example.com/page", true},
        {"HTTPS://KUNOICHI.EXAMPLE.COM/", true},
        {"market://details?id=com.example.kunoichi", false},
        {"file:///etc/passwd", false},
        {"https://", false},
        {"", false},
        {"javascript:alert(1)", false},
    };
    for (const Case& c : cases) EXPECT_EQ(eng::isDesktopOpenableUrl(c.link), c.opens) << c.link;
}

TEST(HeadlessLinks, AreNamedAndRememberedNotOpened) {
    auto backend = eng::HeadlessBackend::create({64, 64});
    ASSERT_NE(backend, nullptr);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(backend->openUrl("https://kunoichi.example.com/"));
    backend->setOpensUrls(false);
    EXPECT_FALSE(backend->openUrl("market://details?id=x"));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("https://kunoichi.example.com/"), std::string::npos) << err;
    EXPECT_EQ(backend->getOpenedUrls(),
              (std::vector<std::string>{"https://kunoichi.example.com/", "market://details?id=x"}));
}
