// ServiceSettings: the settings file of the outside services. A good file gives its
// values, optional keys their defaults; a broken one says which file and key and leaves
// the settings as they were.
#include <gtest/gtest.h>

#include "platform/service_plist.h"
#include "platform/service_settings.h"
#include "test_support/temp_dir.h"

using namespace service_test;

namespace {

const std::string kIds = "<key>appId</key><string>a</string><key>videoUnitId</key><string>u</string>";

} // namespace

TEST(ServiceSettings, AGoodFileGivesItsValuesAndOptionalKeysTheirDefaults) {
    test_support::TempDir dir;
    VideoSettings v;
    v.initDelay = 0.25;
    v.loadDelay = 2;
    v.failedLoads = 3;
    v.fill = false;
    v.length = 4.5;
    writeFile(dir.file("full.plist"), settingsFile(v, "market://details?id=k", "https://k.example.com/x"));
    ServiceSettings s;
    std::string error;
    ASSERT_TRUE(ServiceSettings::load(dir.file("full.plist"), &s, &error)) << error;
    EXPECT_EQ(s.appId, "test-app");
    EXPECT_EQ(s.videoUnitId, "test-unit");
    EXPECT_EQ(s.storeAppLink, "market://details?id=k");
    EXPECT_EQ(s.storeWebLink, "https://k.example.com/x");
    EXPECT_DOUBLE_EQ(s.video.initDelay, 0.25);
    EXPECT_DOUBLE_EQ(s.video.loadDelay, 2);
    EXPECT_EQ(s.video.failedLoads, 3);
    EXPECT_FALSE(s.video.fill);
    EXPECT_DOUBLE_EQ(s.video.length, 4.5);

    writeFile(dir.file("least.plist"), plistDocument("<dict>" + kIds + "</dict>"));
    ServiceSettings least;
    ASSERT_TRUE(ServiceSettings::load(dir.file("least.plist"), &least, &error)) << error;
    const VideoSettings defaults;
    EXPECT_TRUE(least.storeAppLink.empty() && least.storeWebLink.empty());
    EXPECT_DOUBLE_EQ(least.video.initDelay, defaults.initDelay);
    EXPECT_DOUBLE_EQ(least.video.loadDelay, defaults.loadDelay);
    EXPECT_EQ(least.video.failedLoads, 0);
    EXPECT_TRUE(least.video.fill);
    EXPECT_DOUBLE_EQ(least.video.length, defaults.length);
}

TEST(ServiceSettings, TheShippedFileLoads) {
    ServiceSettings s;
    std::string error;
    ASSERT_TRUE(ServiceSettings::load(std::string(KUNOICHI_SOURCE_DIR) + "/assets/configs/services.plist", &s, &error))
        << error;
    EXPECT_FALSE(s.appId.empty());
    EXPECT_FALSE(s.videoUnitId.empty());
    // No store page yet: no placeholder address a player could open.
    EXPECT_TRUE(s.storeAppLink.empty());
    EXPECT_TRUE(s.storeWebLink.empty());
    EXPECT_TRUE(s.video.fill);
}

TEST(ServiceSettings, ABrokenFileNamesTheFileAndKeyAndChangesNothing) {
    struct Case {
        const char* what;
        std::string body; // inside <plist>
        const char* message;
    };
    const Case cases[] = {
        {"no application identifier", "<dict><key>videoUnitId</key><string>u</string></dict>", "'appId'"},
        {"an identifier that is not text", "<dict><key>appId</key><integer>3</integer>"
                                           "<key>videoUnitId</key><string>u</string></dict>", "'appId'"},
        {"a misspelt key", "<dict>" + kIds + "<key>storeWebLnk</key><string>https://x.example/</string></dict>",
         "unknown key 'storeWebLnk'"},
        {"a misspelt video key", "<dict>" + kIds + "<key>video</key><dict><key>loadDelai</key><real>1</real></dict></dict>",
         "video: unknown key 'loadDelai'"},
        {"a negative delay", "<dict>" + kIds + "<key>video</key><dict><key>loadDelay</key><real>-1</real></dict></dict>",
         "'loadDelay' must be 0 or more seconds, not -1"},
        {"a delay that is no number", "<dict>" + kIds + "<key>video</key><dict><key>initDelay</key><string>nan</string></dict></dict>",
         "initDelay"},
        {"a video of no length", "<dict>" + kIds + "<key>video</key><dict><key>length</key><real>0</real></dict></dict>",
         "'length' must be more than 0 seconds"},
        {"negative failed loads", "<dict>" + kIds + "<key>video</key><dict><key>failedLoads</key><integer>-2</integer></dict></dict>",
         "failedLoads"},
        {"a switch that is not true or false", "<dict>" + kIds + "<key>video</key><dict><key>fill</key><string>yes</string></dict></dict>",
         "'fill' must be true or false"},
        {"a link with a space", "<dict>" + kIds + "<key>storeWebLink</key><string>https://x.example/a b</string></dict>",
         "'storeWebLink' is not a link"},
        {"a link without a scheme", "<dict>" + kIds + "<key>storeAppLink</key><string>details?id=1</string></dict>",
         "'storeAppLink' is not a link"},
        {"video settings that are no dictionary", "<dict>" + kIds + "<key>video</key><true/></dict>", "video"},
        {"a root that is no dictionary", "<array><string>x</string></array>", "expected a dictionary"},
    };
    test_support::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.file("services.plist");
        writeFile(path, plistDocument(c.body));
        ServiceSettings s;
        s.appId = "kept";
        std::string error;
        EXPECT_FALSE(ServiceSettings::load(path, &s, &error));
        EXPECT_NE(error.find("services.plist"), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(s.appId, "kept");
    }
    std::string error;
    EXPECT_FALSE(ServiceSettings::load(dir.file("missing.plist"), nullptr, &error));
    EXPECT_NE(error.find("missing.plist"), std::string::npos) << error;
}
