// The pause, settings, help and waiting popups, used as a player does: taps where the
// widgets are drawn and the back key.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/game_identity.h"
#include "app/sound_utils.h"
#include "app/vibration_settings.h"
#include "app/volume_settings.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/kv_store.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/texture.h"
#include "engine/scene/director.h"
#include "engine/ui/image_view.h"
#include "engine/ui/slider.h"
#include "fight/control_bindings.h"
#include "fight/touch_layout.h"
#include "game/screen_test_util.h"
#include "screens/help_layer.h"
#include "screens/help_touch_diagram.h"
#include "screens/pause_layer.h"
#include "screens/settings_layer.h"
#include "screens/waiting_layer.h"
#include "test_support/temp_dir.h"

using namespace screen_test;

namespace {

eng::KeyValueStore& store() { return eng::KeyValueStore::getInstance(); }
eng::AudioEngine& audio() { return eng::AudioEngine::getInstance(); }

// A fight stand-in with a paused popup over it.
BaseLayer* pausedFight() {
    auto fight = FakeFight::make();
    LayerManager::getInstance().setLayer(fight);
    LayerManager::getInstance().pushLayer(PauseLayer::create());
    return fight.get();
}

// The effects SoundUtils plays, by name.
struct PlayedSounds {
    PlayedSounds() {
        SoundUtils::setPlayObserver([this](const std::string& name, int) { names.push_back(name); });
    }
    ~PlayedSounds() { SoundUtils::setPlayObserver(nullptr); }
    std::vector<std::string> names;
};

} // namespace

TEST(PauseLayer, FreezesTheFightAndResumeOrTheBackKeyThawsIt) {
    // 0: a tap on "resume"; else a key: Escape, or the pad's Start (its pause button in
    // the fight), East or Back.
    for (const int key : {0, eng::KeyCode::Back, eng::KeyCode::PadStart, eng::KeyCode::PadEast, eng::KeyCode::PadBack}) {
        SCOPED_TRACE(key);
        LaunchedGame game;
        BaseLayer* fight = pausedFight();
        ASSERT_EQ(topName(), "Pause");
        EXPECT_FALSE(fight->isRunning()) << "the fight is frozen under the pause screen";
        if (key) {
            game.h.pressKey(key);
            game.h.releaseKey(key);
        } else {
            ASSERT_TRUE(tapWidget(game.h, "resume"));
        }
        EXPECT_EQ(top(), fight);
        EXPECT_TRUE(fight->isRunning());
    }
}

TEST(PauseLayer, EffectsSwitchedOffWhilePausedStayStopped) {
    for (const bool soundOn : {true, false}) {
        SCOPED_TRACE(soundOn ? "sound on" : "sound off");
        LaunchedGame game;
        const int loop = audio().playEffect("u1.mp3", true); // lasts until stopped
        ASSERT_TRUE(audio().isEffectPlaying(loop));
        pausedFight();
        ASSERT_TRUE(tapWidget(game.h, soundOn ? "sound-on" : "sound-off"));
        EXPECT_EQ(store().getBool(SoundUtils::kKeySoundOn, true), soundOn);
        ASSERT_TRUE(tapWidget(game.h, "resume"));
        EXPECT_EQ(audio().isEffectPlaying(loop), soundOn);
        audio().stopAllEffects();
    }
}

TEST(PauseLayer, MapAndRestartAskFirstAndNoKeepsThePause) {
    struct Case {
        const char* button;
        const char* answer;
        const char* then;      // the top screen after the answer
    };
    const Case cases[] = {
        {"map", "no", "Pause"},
        {"restart", "no", "Pause"},
        {"map", "yes", "Loading"},
        {"restart", "yes", "Game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + c.answer);
        LaunchedGame game;
        PlayedSounds sounds;
        const int loop = audio().playEffect("u1.mp3", true);
        BaseLayer* fight = pausedFight();
        const int fightsBefore = FakeFight::made;
        ASSERT_TRUE(tapWidget(game.h, c.button));
        ASSERT_EQ(topName(), "Dialog");
        EXPECT_EQ(textOf("msg"), PauseLayer::kLeaveQuestion);
        sounds.names.clear();
        ASSERT_TRUE(tapWidget(game.h, c.answer));
        EXPECT_EQ(topName(), c.then);
        const bool left = std::string(c.answer) == "yes";
        EXPECT_EQ(audio().isEffectPlaying(loop), !left) << "leaving stops every effect";
        EXPECT_EQ(sounds.names.back(), left ? PauseLayer::kLeaveSound : std::string("u1.mp3"));
        if (!left) {
            EXPECT_TRUE(LayerManager::getInstance().isLayerInStack(fight));
            EXPECT_EQ(LayerManager::getInstance().getLayerCount(), 2u);
        } else {
            EXPECT_EQ(LayerManager::getInstance().getLayerCount(), 1u) << "everything else is gone";
            if (std::string(c.button) == "restart") {
                EXPECT_EQ(FakeFight::made, fightsBefore + 1);
            }
        }
        audio().stopAllEffects();
    }
}

TEST(PauseLayer, MapGoesThroughTheLoadingScreenToTheLevelMap) {
    LaunchedGame game;
    pausedFight();
    ASSERT_TRUE(tapWidget(game.h, "map"));
    ASSERT_TRUE(tapWidget(game.h, "yes"));
    ASSERT_TRUE(stepUntil(game.h, [] { return topName() == "beach01"; }));
    EXPECT_EQ(LayerManager::getInstance().getLayerCount(), 1u);
}

TEST(HelpLayer, OpensFromThePauseAndATapAnywhereClosesIt) {
    LaunchedGame game;
    pausedFight();
    ASSERT_TRUE(tapWidget(game.h, "help"));
    ASSERT_EQ(topName(), "Help");
    auto* back = dynamic_cast<eng::Widget*>(widget("back"));
    ASSERT_NE(back, nullptr);
    const eng::Size visible = eng::Director::getInstance().getVisibleSize();
    EXPECT_EQ(back->getContentSize(), visible) << "the whole screen is its back button";
    for (const eng::Vec2 corner : {eng::Vec2{5.f, 5.f}, eng::Vec2{visible.width - 5.f, visible.height - 5.f}}) {
        if (topName() != "Help") {
            ASSERT_TRUE(tapWidget(game.h, "help"));
        }
        game.h.tap(corner);
        EXPECT_EQ(topName(), "Pause");
    }
}

TEST(HelpLayer, NamesThePlayersOwnKeysAndButtons) {
    namespace Key = eng::KeyCode;
    LaunchedGame game;
    LayerManager::getInstance().pushLayer(HelpLayer::create());
    // The shipped bindings read as the layout's own texts.
    EXPECT_EQ(textOf("key1-0-text"), "S");
    EXPECT_EQ(textOf("key5-0-text"), "Esc");
    EXPECT_EQ(textOf("pad0"), "Pad: stick or d-pad walks, X attacks, A jumps,");
    EXPECT_EQ(textOf("pad1"), "Y special, B, LB, RB and RT skills, Start pauses");
    LayerManager::getInstance().popLayer();

    ControlBindings b = ControlBindings::getDefaults();
    ASSERT_TRUE(b.bind(BoundAction::Attack, Key::K));
    ASSERT_TRUE(b.bind(BoundAction::Skill1, Key::S)); // attack's old key
    ASSERT_TRUE(b.bind(BoundAction::Jump, Key::PadEast));
    ASSERT_TRUE(b.bind(BoundAction::Pause, Key::PadBack));
    ControlBindings::setActive(b);
    LayerManager::getInstance().pushLayer(HelpLayer::create());
    EXPECT_EQ(textOf("key1-0-text"), "K");
    EXPECT_EQ(textOf("key3-0-text"), "S");
    EXPECT_EQ(textOf("pad0"), "Pad: stick or d-pad walks, X attacks, B jumps,");
    EXPECT_EQ(textOf("pad1"), "Y special, A, LB, RB and RT skills, Back or Start pauses");
}

// The diagram draws the HUD at three tenths: a HUD point's place on it, as fractions of
// the picture's little screen (0,0 bottom left, 1,1 top right).
eng::Vec2 onDiagramScreen(const eng::Node* piece) {
    namespace D = HelpTouchDiagram;
    const eng::Rect box = widget(D::kPictureName)->getBoundingBox();
    const float sx = box.size.width / D::kPictureWidth, sy = box.size.height / D::kPictureHeight;
    const eng::Vec2 p = piece->getPosition();
    return {(p.x - box.getMinX() - D::kScreenLeft * sx) / (TouchLayout::kCanvasWidth * D::kScale * sx),
            (p.y - box.getMinY() - D::kScreenBottom * sy) / (TouchLayout::kCanvasHeight * D::kScale * sy)};
}

TEST(HelpLayer, TheTouchDiagramShowsThePlayersOwnLayout) {
    LaunchedGame game;
    struct Case {
        const char* what;
        TouchLayout layout;
    };
    TouchLayout moved = TouchLayout::getDefault();
    ASSERT_EQ(moved.move(TouchControl::Attack, {640, 360}, TouchLayout::kCanvasHeight), "");
    ASSERT_EQ(moved.resize(TouchControl::Attack, 1.2f), "");
    TouchLayout mirrored = TouchLayout::getDefault();
    mirrored.mirror();
    const Case cases[] = {{"shipped", TouchLayout::getDefault()}, {"attack moved and grown", moved}, {"left-handed", mirrored}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TouchLayout::setActive(c.layout);
        LayerManager::getInstance().pushLayer(HelpLayer::create());
        for (int i = 0; i < kTouchControlCount; ++i) {
            const auto control = static_cast<TouchControl>(i);
            SCOPED_TRACE(getTouchControlName(control));
            const eng::Node* piece = widget(HelpTouchDiagram::getPieceName(control));
            ASSERT_NE(piece, nullptr);
            const eng::Rect box = c.layout.getBox(control, TouchLayout::kCanvasHeight);
            const eng::Vec2 at = onDiagramScreen(piece);
            EXPECT_NEAR(at.x, box.getMidX() / TouchLayout::kCanvasWidth, 0.002f);
            EXPECT_NEAR(at.y, box.getMidY() / TouchLayout::kCanvasHeight, 0.002f);
            EXPECT_FLOAT_EQ(piece->getScaleX(), c.layout.getPlace(control).scale);
        }
        const eng::Vec2 bars = onDiagramScreen(widget(HelpTouchDiagram::kBarsName));
        const eng::Vec2 avatar = onDiagramScreen(widget(HelpTouchDiagram::getPieceName(TouchControl::Special)));
        EXPECT_GT(bars.y, 0.85f) << "the bars stay at the top";
        EXPECT_LT(std::abs(bars.x - avatar.x), 0.35f) << "beside the avatar, on its side of the screen";
        EXPECT_EQ(bars.x > 0.5f, c.layout.isLeftHanded());
        LayerManager::getInstance().popLayer();
    }
    TouchLayout::setActive(TouchLayout::getDefault());
}

// The picture a help key cap shows ("key-small", "key-left", ...).
std::string capPicture(const std::string& cap) {
    auto* image = dynamic_cast<eng::ImageView*>(widget(cap));
    if (!image || !image->getPicture() || !image->getPicture()->getSpriteFrame()) return "<no picture>";
    const std::string key = image->getPicture()->getSpriteFrame()->getTexture()->getKey();
    const std::size_t slash = key.find_last_of('/');
    const std::string file = slash == std::string::npos ? key : key.substr(slash + 1);
    return file.substr(0, file.find('.'));
}

TEST(HelpLayer, TheWalkRowShowsTheArrowsOnlyForTheArrowKeysAndAnyCapCanShowOne) {
    namespace Key = eng::KeyCode;
    struct Case {
        const char* what;
        int left, right, attack;
        const char* caps[3];  // the pictures of key0-0, key0-1, key1-0
        const char* texts[3]; // and their texts
    };
    const Case cases[] = {
        {"the shipped keys", Key::Left, Key::Right, Key::S, {"key-left", "key-right", "key-small"}, {"", "", "S"}},
        {"walking on J and L", Key::J, Key::L, Key::S, {"key-small", "key-small", "key-small"}, {"J", "L", "S"}},
        {"the arrows swapped", Key::Right, Key::Left, Key::S, {"key-right", "key-left", "key-small"}, {"", "", "S"}},
        {"attack on the left arrow", Key::A, Key::Right, Key::Left, {"key-small", "key-right", "key-left"},
         {"A", "", ""}},
        {"walking on Space and Down", Key::Space, Key::Down, Key::S, {"key-small", "key-small", "key-small"},
         {"Spc", "Dn", "S"}},
    };
    LaunchedGame game;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ControlBindings b = ControlBindings::getDefaults();
        ASSERT_TRUE(b.bind(BoundAction::Attack, c.attack));
        ASSERT_TRUE(b.bind(BoundAction::Left, c.left));
        ASSERT_TRUE(b.bind(BoundAction::Right, c.right));
        ASSERT_EQ(b.getCode(BoundAction::Attack, BindingDevice::Keyboard), c.attack);
        ControlBindings::setActive(b);
        LayerManager::getInstance().pushLayer(HelpLayer::create());
        const char* caps[3] = {"key0-0", "key0-1", "key1-0"};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(capPicture(caps[i]), c.caps[i]) << caps[i];
            EXPECT_EQ(textOf(std::string(caps[i]) + "-text"), c.texts[i]) << caps[i];
        }
        LayerManager::getInstance().popLayer();
    }
    ControlBindings::setActive(ControlBindings::getDefaults());
}

TEST(SettingsLayer, TheVibrationSwitchIsSavedReadAtLaunchAndStillWithoutAMotor) {
    test_support::TempDir saves;
    {
        LaunchedGame game(LaunchedGame::launchOptions(saves.path()));
        auto& backend = game.h.getBackend();
        LayerManager::getInstance().pushLayer(SettingsLayer::create());
        // No motor: the switch shows off, takes no tap, and says why.
        EXPECT_TRUE(widget("vibration-none")->isVisible());
        EXPECT_FALSE(dynamic_cast<eng::Widget*>(widget("vibration-on"))->isEnabled());
        EXPECT_FALSE(dynamic_cast<eng::Widget*>(widget("vibration-off"))->isEnabled());
        ASSERT_TRUE(tapWidget(game.h, "vibration-off"));
        EXPECT_FALSE(store().has(VibrationSettings::kKeyVibrationOn));
        LayerManager::getInstance().popLayer();

        backend.setVibrationAvailable(true);
        LayerManager::getInstance().pushLayer(SettingsLayer::create());
        EXPECT_FALSE(widget("vibration-none")->isVisible());
        ASSERT_TRUE(tapWidget(game.h, "vibration-off"));
        EXPECT_FALSE(VibrationSettings::isSwitchedOn());
        EXPECT_FALSE(store().getBool(VibrationSettings::kKeyVibrationOn, true));
        EXPECT_TRUE(backend.getVibrations().empty());
        ASSERT_TRUE(tapWidget(game.h, "vibration-on"));
        EXPECT_TRUE(store().getBool(VibrationSettings::kKeyVibrationOn, false));
        EXPECT_EQ(backend.getVibrations().size(), 1u) << "switched on, it answers with a pulse";
        ASSERT_TRUE(tapWidget(game.h, "vibration-off"));
    }
    LaunchedGame game(LaunchedGame::launchOptions(saves.path()));
    EXPECT_FALSE(VibrationSettings::isSwitchedOn()) << "the launch read the saved switch";
}

TEST(WaitingLayer, TurnsItsPictureOnceASecondAndHasNoWayBack) {
    LaunchedGame game;
    auto screen = TestLayer::make("SelectZone");
    LayerManager::getInstance().setLayer(screen);
    LayerManager::getInstance().pushLayer(WaitingLayer::create());
    eng::Node* spinner = widget(WaitingLayer::kSpinnerName);
    ASSERT_NE(spinner, nullptr);
    const eng::Size visible = eng::Director::getInstance().getVisibleSize();
    EXPECT_FLOAT_EQ(spinner->getPositionX(), visible.width / 2);
    game.h.stepFrames(30);
    EXPECT_NEAR(std::fmod(spinner->getRotation(), 360.f), 180.f, 7.f);
    game.h.pressKey(eng::KeyCode::Back);
    game.h.releaseKey(eng::KeyCode::Back);
    EXPECT_EQ(topName(), "Waiting") << "only the video's end takes it away";
}

TEST(SettingsLayer, TheSlidersSetTheVolumesAtOnceAndSaveThemWhenLetGo) {
    LaunchedGame game;
    LayerManager::getInstance().pushLayer(SettingsLayer::create());
    ASSERT_EQ(topName(), "Settings");
    auto* music = dynamic_cast<eng::Slider*>(widget(SettingsLayer::kMusicSlider));
    auto* sound = dynamic_cast<eng::Slider*>(widget(SettingsLayer::kSoundSlider));
    ASSERT_TRUE(music && sound) << "the layout's tracks became sliders";
    EXPECT_EQ(music->getPercent(), 100);
    EXPECT_EQ(textOf("music-volume-text"), "100%");

    // Drag the music knob from the right end to the middle of the track.
    const eng::Rect box = music->getBoundingBox();
    const eng::Vec2 full{box.getMaxX() - 22.f, box.getMidY()};
    const eng::Vec2 half{box.getMidX(), box.getMidY()};
    game.h.touchBegin(full);
    game.h.touchMove(half);
    EXPECT_NEAR(audio().getMusicVolume(), 0.5f, 0.02f) << "heard at once";
    EXPECT_FALSE(store().has(VolumeSettings::kKeyMusicVolume)) << "saved once the finger is off";
    EXPECT_EQ(textOf("music-volume-text"), std::to_string(music->getPercent()) + "%");
    game.h.touchEnd(half);
    const int saved = store().getInt(VolumeSettings::kKeyMusicVolume, -1);
    EXPECT_NEAR(saved, 50, 2);
    EXPECT_EQ(saved, music->getPercent());
    EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 1.f) << "the effects keep theirs";

    // A tap at the left end mutes the effects.
    const eng::Rect soundBox = sound->getBoundingBox();
    game.h.tap({soundBox.getMinX() + 2.f, soundBox.getMidY()});
    EXPECT_EQ(store().getInt(VolumeSettings::kKeySoundVolume, -1), 0);
    EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 0.f);

    ASSERT_TRUE(tapWidget(game.h, "back"));
    EXPECT_EQ(topName(), "Main");
}

TEST(VolumeSettings, TheLaunchPlaysAtTheSavedVolumesAndAtFullWithoutThem) {
    struct Case {
        const char* what;
        int music, sound;   // stored; -1 for none
        float musicVolume, soundVolume;
        bool told;          // a bad value is named on stderr
    };
    const Case cases[] = {
        {"nothing saved", -1, -1, 1.f, 1.f, false},
        {"both saved", 40, 0, 0.4f, 0.f, false},
        {"a value beyond 100", 250, 75, 1.f, 0.75f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::TempDir saves;
        ASSERT_TRUE(store().open(saves.path(), game_identity::kStoreFileName));
        if (c.music >= 0) store().setInt(VolumeSettings::kKeyMusicVolume, c.music);
        if (c.sound >= 0) store().setInt(VolumeSettings::kKeySoundVolume, c.sound);
        store().close();
        audio().setMusicVolume(0.123f);
        audio().setEffectsVolume(0.123f);
        test_support::HarnessOptions o = LaunchedGame::launchOptions();
        o.saveDir = saves.path();
        testing::internal::CaptureStderr();
        LaunchedGame game(o);
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(game.h.isReady()) << game.h.getError();
        EXPECT_FLOAT_EQ(audio().getMusicVolume(), c.musicVolume);
        EXPECT_FLOAT_EQ(audio().getEffectsVolume(), c.soundVolume);
        EXPECT_EQ(err.find(VolumeSettings::kKeyMusicVolume) != std::string::npos, c.told) << err;
    }
}
