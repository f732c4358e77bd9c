// The screen helpers: the flying ship and its gold, the arrow, the shop button, frame
// animations, the music and sound switches, the dialog, and the no-video path.
#include <gtest/gtest.h>

#include <chrono>

#include "app/base_button.h"
#include "app/sound_utils.h"
#include "app/utils.h"
#include "engine/core/kv_store.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/scene/director.h"
#include "engine/scene/input.h"
#include "engine/ui/sprite.h"
#include "game/screen_test_util.h"
#include "screens/dialog_layer.h"
#include "screens/frame_animation.h"

using namespace screen_test;

namespace {

double now() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// A map-like screen to hold what the helpers make.
eng::RefPtr<TestLayer> showScreen() {
    auto screen = TestLayer::make("SelectZone");
    LayerManager::getInstance().setLayer(screen);
    return screen;
}

} // namespace

TEST(FlyingShip, AWatchedVideoPaysTheZonesGoldAndPausesTheShipForAnHour) {
    for (const float reward : {AppUtils::kRewarded, AppUtils::kNoReward}) {
        SCOPED_TRACE(reward);
        LaunchedGame game;
        auto videos = std::make_shared<FakeVideos>();
        videos->reward = reward;
        AppUtils::setVideoService(videos);
        SaveManager::getInstance().setInt(SaveKey::Gold, 40);
        auto screen = showScreen();
        auto ship = Utils::makeFlyingShip();
        ASSERT_NE(ship, nullptr) << "a first run shows the ship at once";
        screen->addChild(ship, 3, "ship");
        EXPECT_FLOAT_EQ(ship->getScale(), 0.7f);

        eng::Node* touch = ship->getChildByName("shipTouch");
        ASSERT_NE(touch, nullptr);
        game.h.tap(centreOnScreen(*touch));
        ASSERT_EQ(topName(), "Dialog");
        EXPECT_NE(textOf("msg").find("+200 Gold"), std::string::npos) << textOf("msg");
        ASSERT_TRUE(tapWidget(game.h, "yes"));
        EXPECT_EQ(videos->shows, 1);
        EXPECT_EQ(ship->getParent(), nullptr) << "the ship goes whatever the video gave";

        const bool rewarded = reward == AppUtils::kRewarded;
        EXPECT_EQ(SaveManager::getInstance().getInt(SaveKey::Gold), rewarded ? 240 : 40);
        EXPECT_EQ(topName(), rewarded ? "Dialog" : "SelectZone");
        if (rewarded) {
            EXPECT_EQ(textOf("msg"), "You got 200 gold coins");
            EXPECT_NEAR(eng::KeyValueStore::getInstance().getDouble("KEY_BALLOON_SHOW"), now(), 60.0);
        }
        EXPECT_EQ(Utils::makeFlyingShip() == nullptr, rewarded) << "only a rewarded flight pauses the ship";
    }
}

TEST(FlyingShip, OffersGoldByTheFurthestZoneAndFliesToItsPlace) {
    const std::pair<int, const char*> cases[] = {{0, "+200"}, {1, "+300"}, {2, "+500"}, {3, "+700"}, {5, "+700"}};
    for (const auto& [zone, offer] : cases) {
        SCOPED_TRACE(zone);
        LaunchedGame game;
        SaveManager::getInstance().setInt(SaveKey::ZoneReached, zone);
        auto screen = showScreen();
        auto ship = Utils::makeFlyingShip();
        ASSERT_NE(ship, nullptr);
        screen->addChild(ship);
        EXPECT_FLOAT_EQ(ship->getPositionX(), 90.f);
        EXPECT_FLOAT_EQ(ship->getPositionY(), -10.f);
        if (zone == 0) {
            game.h.stepFrames(20 * 60 + 2);
            EXPECT_NEAR(ship->getPositionX(), 1170.f, 1e-2);
            EXPECT_NEAR(ship->getPositionY(), eng::Director::getInstance().getVisibleSize().height - 150.f, 1e-2);
        }
        game.h.tap(centreOnScreen(*ship->getChildByName("shipTouch")));
        ASSERT_EQ(topName(), "Dialog");
        EXPECT_NE(textOf("msg").find(offer), std::string::npos) << textOf("msg");
    }
    {
        SCOPED_TRACE("a flight rewarded ten minutes ago");
        LaunchedGame game;
        eng::KeyValueStore::getInstance().setDouble("KEY_BALLOON_SHOW", now() - 600);
        EXPECT_EQ(Utils::makeFlyingShip(), nullptr);
        eng::KeyValueStore::getInstance().setDouble("KEY_BALLOON_SHOW", now() - 3700);
        EXPECT_NE(Utils::makeFlyingShip(), nullptr);
    }
}

TEST(ScreenHelpers, TheArrowBobsAndTheShopButtonPulses) {
    LaunchedGame game;
    auto screen = showScreen();
    auto arrow = Utils::makeArrowIcon({100, 200}, {10, -10}, 45);
    screen->addChild(arrow);
    EXPECT_FLOAT_EQ(arrow->getAnchorPoint().y, 1.f);
    EXPECT_FLOAT_EQ(arrow->getRotation(), 45.f);
    game.h.stepFrames(30);
    EXPECT_NEAR(arrow->getPositionX(), 110.f, 1e-3);
    EXPECT_NEAR(arrow->getPositionY(), 190.f, 1e-3);
    game.h.stepFrames(30);
    EXPECT_NEAR(arrow->getPositionX(), 100.f, 1e-3);
    EXPECT_NEAR(arrow->getPositionY(), 200.f, 1e-3);

    int taps = 0;
    auto shop = Utils::makeShopButton({1065, 200}, [&taps] { ++taps; });
    ASSERT_NE(shop, nullptr);
    screen->addChild(shop, 10, "shop");
    EXPECT_EQ(shop->getSoundPath(), "u2.mp3");
    EXPECT_FLOAT_EQ(shop->getZoomScale(), 0.f);
    game.h.stepFrames(60);
    EXPECT_NEAR(shop->getScale(), 0.9f, 1e-3);
    game.h.stepFrames(60);
    EXPECT_NEAR(shop->getScale(), 1.f, 1e-3);
    ASSERT_TRUE(tapWidget(game.h, "shop"));
    EXPECT_EQ(taps, 1);
}

TEST(ScreenHelpers, FrameAnimationsShowNumberedFramesInTurn) {
    LaunchedGame game;
    auto& cache = eng::SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache.addSpriteFramesWithFile("ninja-running.plist"));
    const FrameAnimation::Frames frames = Utils::getAnimation("%03d", 20);
    ASSERT_EQ(frames.size(), 16u) << "frames the sheet lacks are left out";
    EXPECT_EQ(frames.front(), cache.getSpriteFrameByName("001"));
    EXPECT_EQ(frames.back(), cache.getSpriteFrameByName("016"));
    cache.removeSpriteFramesFromFile("ninja-running.plist");

    auto screen = showScreen();
    auto sprite = eng::Sprite::createWithSpriteFrame(frames.front());
    screen->addChild(sprite);
    sprite->runAction(FrameAnimation::create(frames, 0.1f));
    std::vector<const eng::SpriteFrame*> shown;
    for (int i = 0; i < 6 * 16 + 6; ++i) {
        game.h.stepFrames(1);
        if (shown.empty() || shown.back() != sprite->getSpriteFrame().get()) shown.push_back(sprite->getSpriteFrame().get());
    }
    ASSERT_EQ(shown.size(), 16u);
    for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], frames[i].get()) << i;
}

TEST(ScreenHelpers, SwitchesStoreAndShowTheirStateAndMusicFollows) {
    LaunchedGame game;
    auto screen = showScreen();
    auto make = [&](const char* name) {
        auto b = BaseButton::create("btn-toggle.png", "", "", eng::TextureResType::Local);
        screen->addChild(b, 1, name);
        return b.get();
    };
    const eng::Color3B green{104, 196, 88}, grey{103, 103, 103};
    eng::Widget* soundOn = make("sound-on");
    eng::Widget* soundOff = make("sound-off");
    eng::Widget* musicOn = make("music-on");
    eng::Widget* musicOff = make("music-off");
    soundOff->setPositionX(300);
    musicOn->setPositionY(300);
    musicOff->setPosition(300, 300);
    eng::KeyValueStore::getInstance().setBool(SoundUtils::kKeyMusicOn, false);
    SoundUtils::stopMusic(false); // the main menu's, from before
    Utils::toggleSFX(soundOn, soundOff, false);
    Utils::toggleSFX(musicOn, musicOff, true);
    EXPECT_EQ(soundOn->getColor(), green) << "sound is on when nothing is stored";
    EXPECT_EQ(soundOff->getColor(), grey);
    EXPECT_EQ(musicOn->getColor(), grey);
    EXPECT_EQ(musicOff->getColor(), green);

    ASSERT_TRUE(tapWidget(game.h, "sound-off"));
    EXPECT_FALSE(eng::KeyValueStore::getInstance().getBool(SoundUtils::kKeySoundOn, true));
    EXPECT_EQ(soundOn->getColor(), grey);
    EXPECT_EQ(soundOff->getColor(), green);

    SoundUtils::playMusic("bgm3.mp3", true); // recorded while music is off
    EXPECT_FALSE(SoundUtils::isPlayingMusic());
    ASSERT_TRUE(tapWidget(game.h, "music-on"));
    EXPECT_TRUE(eng::KeyValueStore::getInstance().getBool(SoundUtils::kKeyMusicOn, false));
    EXPECT_TRUE(SoundUtils::isPlayingMusic()) << "the last music starts";
    EXPECT_EQ(musicOn->getColor(), green);
    ASSERT_TRUE(tapWidget(game.h, "music-off"));
    EXPECT_FALSE(SoundUtils::isPlayingMusic());
}

TEST(DialogLayer, ClosesBeforeItsActionAndTheBackKeyAnswersNoOrOk) {
    LaunchedGame game;
    auto& layers = LayerManager::getInstance();
    showScreen();
    {
        SCOPED_TRACE("a notice: ok alone");
        layers.pushLayer(DialogLayer::create("Saved.", nullptr, nullptr, false));
        EXPECT_FALSE(widget("yes")->isVisible());
        EXPECT_FALSE(widget("no")->isVisible());
        EXPECT_TRUE(widget("ok")->isVisible());
        auto* msg = dynamic_cast<eng::Label*>(widget("msg"));
        EXPECT_EQ(msg->getString(), "Saved.");
        EXPECT_FLOAT_EQ(msg->getContentSize().width, DialogLayer::kMessageWidth);
        EXPECT_FLOAT_EQ(msg->getContentSize().height, DialogLayer::kMessageHeight);
        game.h.pressKey(eng::KeyCode::Back);
        game.h.releaseKey(eng::KeyCode::Back);
        EXPECT_EQ(topName(), "SelectZone");
    }
    for (const char* answer : {"yes", "no", "back key"}) {
        SCOPED_TRACE(answer);
        std::vector<std::string> heard; // what the actions saw on top when they ran
        layers.pushLayer(DialogLayer::create("Sure?", [&] { heard.push_back("yes over " + topName()); },
                                             [&] { heard.push_back("no over " + topName()); }, true));
        EXPECT_FALSE(widget("ok")->isVisible());
        if (std::string(answer) == "back key") {
            game.h.pressKey(eng::KeyCode::Back);
            game.h.releaseKey(eng::KeyCode::Back);
        } else {
            ASSERT_TRUE(tapWidget(game.h, answer));
        }
        const std::string want = std::string(answer) == "yes" ? "yes over SelectZone" : "no over SelectZone";
        EXPECT_EQ(heard, std::vector<std::string>{want});
        EXPECT_EQ(topName(), "SelectZone");
    }
}

TEST(AppUtils, WithoutAVideoServiceShowingAnswersNothingAndSaysWhy) {
    LaunchedGame game;
    showScreen();
    EXPECT_FALSE(AppUtils::isVideoLoaded());
    AppUtils::loadVideo(); // nothing to ask
    std::vector<float> answers;
    AppUtils::showVideo([&](float reward) {
        answers.push_back(reward);
        EXPECT_EQ(topName(), "SelectZone") << "the caller hears first, the dialog follows";
    });
    EXPECT_EQ(answers, std::vector<float>{AppUtils::kNoReward});
    ASSERT_EQ(topName(), "Dialog");
    EXPECT_EQ(textOf("msg"), AppUtils::kNotInitializedMessage);
    EXPECT_TRUE(widget("ok")->isVisible());
    EXPECT_TRUE(AppUtils::rate(true, true));
    EXPECT_FALSE(AppUtils::rate(false, true)) << "a place's first request shows no prompt";
    EXPECT_EQ(eng::KeyValueStore::getInstance().getString(AppUtils::kKeyRateCountPlace), AppUtils::kKeyRateCountGame);
}
