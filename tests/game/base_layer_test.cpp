#include <gtest/gtest.h>

#include <filesystem>

#include "app/base_button.h"
#include "app/layer_manager.h"
#include "app/sound_utils.h"
#include "app/ui_manager.h"
#include "engine/core/file_utils.h"
#include "engine/scene_test_fixture.h"
#include "game/test_layer.h"

namespace {

using eng::RefPtr;

class BaseLayerTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        TestLayer::destroyed = 0;
        eng::FileUtils::getInstance().setDefaultRoot(std::string(KUNOICHI_TEST_DATA) + "/ui");
        UIManager::getInstance().unload();
        std::string err;
        ASSERT_TRUE(UIManager::getInstance().load(&err)) << err;
        // Every played click asks whether sound is on: that is how plays are counted.
        SoundUtils::reset();
        SoundUtils::setSettingReader([this](const std::string& key) {
            if (key == SoundUtils::kKeySoundOn) ++soundChecks;
            return false; // play nothing for real
        });
        layers().setScene(scene);
    }
    void TearDown() override {
        layers().setScene(nullptr);
        SoundUtils::setSettingReader(nullptr);
        UIManager::getInstance().unload();
        eng::FileUtils::getInstance().setDefaultRoot(std::filesystem::current_path().string());
        SceneTest::TearDown();
    }
    static LayerManager& layers() { return LayerManager::getInstance(); }
    static std::string stackNames() {
        std::string s;
        for (BaseLayer* l : layers().getLayers()) s += (s.empty() ? "" : ",") + l->getSceneName();
        return s;
    }
    // A shop whose "back" leads to a new "SelectZone" screen, or pops when leadsBack is false.
    static RefPtr<TestLayer> makeShop(bool leadsBack) {
        auto shop = TestLayer::make("Shop");
        if (leadsBack) shop->makeBack = [] { return RefPtr<BaseLayer>(TestLayer::make("SelectZone")); };
        return shop;
    }
    static BaseButton* backOf(BaseLayer* layer) { return dynamic_cast<BaseButton*>(layer->getChildByName("back")); }
    void pressBack() {
        backend.pushEvent(eng::InputEvent::key(true, eng::KeyCode::Back));
        backend.pushEvent(eng::InputEvent::key(false, eng::KeyCode::Back));
        frames(1);
    }
    int soundChecks = 0;
};

} // namespace

TEST_F(BaseLayerTest, ConstructionColoursNamesAndBuildsTheLayout) {
    auto shop = TestLayer::make("Shop");
    auto pause = TestLayer::make("Pause", true);
    ASSERT_TRUE(shop && pause);
    EXPECT_EQ(shop->getName(), "Shop");
    EXPECT_EQ(shop->getOpacity(), 0) << "a full screen is transparent";
    EXPECT_EQ(pause->getOpacity(), BaseLayer::kPopupOpacity);
    EXPECT_EQ(pause->getColor(), (eng::Color3B{0, 0, 0}));
    EXPECT_EQ(shop->getContentSize(), director().getVisibleSize());
    ASSERT_NE(backOf(shop.get()), nullptr) << "the layout's widgets are children under their names";
    EXPECT_EQ(backOf(shop.get())->getSoundPath(), "u1.mp3");
    // Only the keyboard's focus frame, which every screen has: no layout of that name.
    ASSERT_EQ(pause->getChildrenCount(), 1u);
    EXPECT_EQ(pause->getChildren().front()->getName(), MenuFocus::kName);
}

TEST_F(BaseLayerTest, BackReplacesSetsPopsOrStays) {
    struct Case {
        const char* what;
        bool underneath; // a "Main" screen below the shop
        bool leadsBack;
        const char* after;
    } cases[] = {
        {"[Main, Shop] with a back layer: replaced", true, true, "Main,SelectZone"},
        {"[Shop] with a back layer: the only screen", false, true, "SelectZone"},
        {"[Main, Shop] without: popped", true, false, "Main"},
        {"[Shop] without: the last screen stays", false, false, "Shop"},
    };
    for (const Case& k : cases) {
        layers().setLayer(TestLayer::make("Placeholder"));
        if (k.underneath) layers().setLayer(TestLayer::make("Main"));
        auto shop = makeShop(k.leadsBack);
        if (k.underneath) layers().pushLayer(shop);
        else layers().setLayer(shop);
        shop = nullptr;
        pressBack();
        EXPECT_EQ(stackNames(), k.after) << k.what;
        EXPECT_TRUE(layers().getTopLayer()->isRunning()) << k.what;
    }
    EXPECT_EQ(soundChecks, 4) << "every back key released the button, with its sound";
}

TEST_F(BaseLayerTest, AHiddenOrDisabledBackButtonIgnoresTheBackKey) {
    layers().setLayer(TestLayer::make("Main"));
    auto shop = makeShop(false);
    layers().pushLayer(shop);
    backOf(shop.get())->setVisible(false);
    pressBack();
    backOf(shop.get())->setVisible(true);
    backOf(shop.get())->setEnabled(false);
    pressBack();
    EXPECT_EQ(stackNames(), "Main,Shop");
    EXPECT_EQ(soundChecks, 0) << "no click sound either";
    EXPECT_EQ(shop->backPressed, 2);
}

TEST_F(BaseLayerTest, TappingBackThatReplacesItsOwnScreenIsSafe) {
    layers().setLayer(TestLayer::make("Main"));
    layers().pushLayer(makeShop(true));
    BaseButton* back = backOf(layers().getTopLayer());
    ASSERT_NE(back, nullptr);
    back->ignoreContentAdaptWithSize(false); // no picture in the fixture: give it an area
    back->setContentSize({100, 100});
    const eng::Vec2 inside = back->convertToWorldSpace({50, 50});
    backend.pushEvent(eng::InputEvent::touch(eng::TouchPhase::Began, 1, inside));
    backend.pushEvent(eng::InputEvent::touch(eng::TouchPhase::Ended, 1, inside));
    frames(2);
    EXPECT_EQ(stackNames(), "Main,SelectZone");
    EXPECT_EQ(TestLayer::destroyed, 1) << "the shop died after its own button's handler returned";
    EXPECT_EQ(soundChecks, 1);
}
