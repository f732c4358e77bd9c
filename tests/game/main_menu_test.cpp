// The main menu: its first load behind the bar, the bar itself, the quit confirmation
// on the back key, settings, and what it tells the player about a damaged save.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/kv_store.h"
#include "engine/scene/director.h"
#include "engine/scene/input.h"
#include "game/screen_test_util.h"
#include "screens/dialog_layer.h"

using namespace screen_test;

namespace {

void pressBack(test_support::HeadlessHarness& h) {
    h.pressKey(eng::KeyCode::Back);
    h.releaseKey(eng::KeyCode::Back);
}

// Half a second and a frame: the delay of the quit and rate buttons.
void waitHalfASecond(test_support::HeadlessHarness& h) { h.stepFrames(32); }

} // namespace

TEST(MainLayer, TheBackKeyAsksToQuitOnlyOnceTheMenuIsReady) {
    LaunchedGame game;
    auto& h = game.h;
    ASSERT_TRUE(h.isReady()) << h.getError();
    h.stepFrames(1);
    ASSERT_FALSE(MainLayer::isMenuLoaded());
    pressBack(h);
    waitHalfASecond(h);
    EXPECT_EQ(topName(), "Main") << "quit is hidden while the menu loads";

    ASSERT_TRUE(stepUntil(h, [] { return MainLayer::isMenuLoaded(); }));
    pressBack(h);
    EXPECT_EQ(topName(), "Main") << "the question waits half a second, as after a tap on quit";
    waitHalfASecond(h);
    ASSERT_EQ(topName(), "Dialog");
    EXPECT_EQ(textOf("msg"), MainLayer::kQuitQuestion);
    EXPECT_TRUE(widget("yes")->isVisible());
    EXPECT_FALSE(widget("ok")->isVisible());

    ASSERT_TRUE(tapWidget(h, "no"));
    EXPECT_EQ(topName(), "Main");
    EXPECT_FALSE(eng::Director::getInstance().isEndRequested());

    ASSERT_TRUE(tapWidget(h, "quit"));
    waitHalfASecond(h);
    // The menu's second request for the rating prompt: it comes over the question.
    ASSERT_EQ(topName(), "RateDialog");
    ASSERT_TRUE(tapWidget(h, "later"));
    ASSERT_EQ(topName(), "Dialog");
    ASSERT_TRUE(tapWidget(h, "yes"));
    EXPECT_TRUE(eng::Director::getInstance().isEndRequested()) << "yes ends the game";
}

TEST(MainLayer, TheBarGrowsFromNothingToTenPointsShortOfItsFrameWithTheShurikenOnItsEnd) {
    LaunchedGame game;
    auto menu = MainLayer::create();
    ASSERT_NE(menu, nullptr);
    eng::Node* frame = menu->getChildByName("loading-bar00");
    eng::Node* status = menu->getChildByName("loading-status");
    eng::Node* shuriken = menu->getChildByName("shuriken");
    ASSERT_TRUE(frame && status && shuriken);
    const float left = status->getPositionX();
    for (const float progress : {0.f, 0.5f, 1.f}) {
        SCOPED_TRACE(progress);
        menu->updateLoadingBar(progress);
        const float width = status->getContentSize().width * status->getScaleX();
        EXPECT_NEAR(width, progress * (frame->getContentSize().width - MainLayer::kBarInset), 1e-3);
        EXPECT_FLOAT_EQ(status->getPositionX(), left);
        EXPECT_NEAR(shuriken->getPositionX(), left + width, 1e-3);
    }
    EXPECT_FLOAT_EQ(shuriken->getAnchorPoint().x, 0.5f);
    EXPECT_NEAR(shuriken->getPositionY(), status->getPositionY() - status->getContentSize().height / 2, 1e-3)
        << "the shuriken rides the middle of the fill";
}

TEST(MainLayer, SettingsOpenWhenTheScreenIsThereAndTheStartTextBlinks) {
    LaunchedGame game;
    auto& h = game.h;
    ASSERT_TRUE(stepUntil(h, [] { return MainLayer::isMenuLoaded(); }));
    EXPECT_GT(widget("start-text")->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(textOf("start-text"), MainLayer::kStartText);
    ScreenRegistry::setMaker(ScreenRegistry::kSettings, nullptr); // a build without the screen
    ASSERT_TRUE(tapWidget(h, "settings"));
    EXPECT_EQ(topName(), "Main") << "no settings screen in this build: nothing happens";
    ScreenRegistry::setMaker(ScreenRegistry::kSettings, [] { return eng::RefPtr<BaseLayer>(TestLayer::make("Settings", true)); });
    ASSERT_TRUE(tapWidget(h, "settings"));
    EXPECT_EQ(topName(), "Settings");
    EXPECT_EQ(LayerManager::getInstance().getLayerCount(), 2u) << "pushed over the menu";
    ScreenRegistry::setMaker(ScreenRegistry::kSettings, nullptr);
}

TEST(MainLayer, ADamagedSaveKeptAsideIsToldOnTheMenu) {
    test_support::TempDir saves;
    std::ofstream(saves.file("kunoichi.db")) << "this is not a database, it was damaged";
    test_support::HarnessOptions o = LaunchedGame::launchOptions();
    o.saveDir = saves.path();
    LaunchedGame game(o);
    ASSERT_TRUE(game.h.isReady()) << game.h.getError();
    game.h.stepFrames(1);
    ASSERT_EQ(topName(), "Main");
    const std::string notice = textOf(MainLayer::kNoticeName);
    EXPECT_EQ(notice, eng::KeyValueStore::getInstance().getRecoveryNotice());
    EXPECT_FALSE(notice.empty());
}

TEST(MainLayer, AStoreThatCannotBeReadIsToldOnceOverTheZoneMapAndKeepsTheSave) {
    LaunchedGame game;
    auto& h = game.h;
    ASSERT_TRUE(h.isReady()) << h.getError();
    SaveManager::getInstance().resetForTests();
    auto& store = eng::KeyValueStore::getInstance();
    ASSERT_TRUE(store.remove("KEY_SAVE_CODE")); // as on a first run
    const eng::Bytes good(10 * SaveManager::kRecordSize, 'g');
    ASSERT_TRUE(store.setBytes("KEY_KUNOICHI_DATA", good));
    ASSERT_TRUE(stepUntil(h, [] { return MainLayer::isMenuLoaded(); }));

    store.failReadsForTests(true);
    ASSERT_TRUE(tapWidget(h, "start"));
    ASSERT_EQ(topName(), "Dialog");
    EXPECT_EQ(textOf("msg"), "Progress cannot be saved on this device.");
    EXPECT_EQ(LayerManager::getInstance().getLayers().front()->getSceneName(), "SelectZone");
    ASSERT_TRUE(tapWidget(h, "ok"));
    EXPECT_EQ(topName(), "SelectZone");

    ASSERT_TRUE(tapWidget(h, "back"));
    ASSERT_TRUE(tapWidget(h, "start"));
    EXPECT_EQ(topName(), "SelectZone") << "told once";

    store.failReadsForTests(false);
    EXPECT_EQ(store.getBytes("KEY_KUNOICHI_DATA"), good);
    EXPECT_FALSE(store.has("KEY_SAVE_CODE"));
    SaveManager::getInstance().resetForTests();
}
