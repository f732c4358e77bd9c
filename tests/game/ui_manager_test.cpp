#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/base_button.h"
#include "app/ui_manager.h"
#include "app/uie_button.h"
#include "app/uie_image.h"
#include "app/uie_text.h"
#include "engine/core/file_utils.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/text_renderer.h"
#include "engine/render/texture_cache.h"
#include "engine/scene_test_fixture.h"
#include "engine/render_fixture.h"
#include "engine/ui/image_view.h"
#include "engine/ui/label.h"
#include "test_support/temp_dir.h"

namespace {

const std::string kFixtures = std::string(KUNOICHI_TEST_DATA) + "/ui";

class UIManagerTest : public ::testing::Test {
protected:
    void SetUp() override { UIManager::getInstance().unload(); }
    void TearDown() override {
        UIManager::getInstance().unload();
        eng::FileUtils::getInstance().setDefaultRoot(std::filesystem::current_path().string());
    }
    static void useFixtures() { eng::FileUtils::getInstance().setDefaultRoot(kFixtures); }
    static const UIElement& element(const std::string& scene, const std::string& name) {
        const UIScene* s = UIManager::getInstance().getScene(scene);
        EXPECT_NE(s, nullptr);
        for (const auto& e : s->elements)
            if (e->getName() == name) return *e;
        ADD_FAILURE() << "no element " << name;
        return *s->elements.front();
    }
};

} // namespace

TEST_F(UIManagerTest, ReadsCommonKeysFlippingYToTheBottomLeft) {
    useFixtures();
    std::string err;
    ASSERT_TRUE(UIManager::getInstance().load(&err)) << err;
    const UIElement& corner = element("Layout", "corner");
    EXPECT_EQ(corner.getPosition(), eng::Vec2(100, 670)) << "50 from the top of a 720 canvas";
    EXPECT_EQ(corner.getAnchorPoint(), UIElement::kAnchorTopLeft);
    EXPECT_EQ(element("Layout", "top").getPosition(), eng::Vec2(640, 360)) << "any one separator character";
    EXPECT_EQ(element("Layout", "centre").getAnchorPoint(), UIElement::kAnchorMiddle);
    EXPECT_EQ(element("Layout", "play").getZOrder(), 3) << "text converted to an integer";
    EXPECT_EQ(element("Layout", "play").getType(), UIElement::kButton);
    EXPECT_FLOAT_EQ(element("Layout", "tall").getScale(), 0.5f);
}

TEST_F(UIManagerTest, ReadsTypeSpecificKeysWithDefaults) {
    useFixtures();
    ASSERT_TRUE(UIManager::getInstance().load());
    auto& button = dynamic_cast<const UIEButton&>(element("Layout", "play"));
    EXPECT_EQ(button.getFileName(), "play") << "an absent fileName takes the element's name";
    EXPECT_EQ(button.getSoundPath(), "u1.mp3");
    EXPECT_EQ(button.getTextFont(), "HoboStd.otf");
    EXPECT_FLOAT_EQ(button.getTextSize(), 36.f);
    EXPECT_FLOAT_EQ(button.getZoomScale(), 0.1f);
    EXPECT_EQ(button.getTextColor(), (eng::Color3B{0xFF, 0xCC, 0x00}));
    EXPECT_FALSE(button.hasOutline());

    auto& image = dynamic_cast<const UIEImage&>(element("Layout", "corner"));
    EXPECT_EQ(image.getFileName(), "corner");

    auto& text = dynamic_cast<const UIEText&>(element("Layout", "title"));
    EXPECT_EQ(text.getColor(), (eng::Color4B{255, 0, 0, 0x80})) << "half-transparent red";
    EXPECT_EQ(text.getFontSize(), 30);
    EXPECT_EQ(text.getText(), "KUNOICHI");
    EXPECT_FALSE(text.hasOutline());
}

TEST_F(UIManagerTest, LoadRunsOnceAndTheFirstSceneOfANameWins) {
    useFixtures();
    auto& ui = UIManager::getInstance();
    ASSERT_TRUE(ui.load());
    const std::size_t scenes = ui.getScenes().size();
    EXPECT_EQ(scenes, 4u);
    ASSERT_TRUE(ui.load());
    EXPECT_EQ(ui.getScenes().size(), scenes) << "a second load adds nothing";
    EXPECT_EQ(ui.getScene("Layout")->elements.size(), 8u) << "the first 'Layout', not the empty second one";
    EXPECT_EQ(ui.getScene("Sheet")->plistName, "sheet");
    EXPECT_EQ(ui.getScene("layout"), nullptr) << "names match exactly";
}

TEST(UIElementFit, HeightFlagsOnATallerScreen) {
    // 960 visible units: c = 4/3, d = 240.
    constexpr float kTall = 960.f;
    constexpr float c = kTall / 720.f;
    auto make = [](const char* extra) {
        eng::ValueMap dict{{"type", 0}, {"pos", "640,360"}};
        for (const char* key : {"addPos", "halfAddPos", "scalePos", "scaleSize"})
            if (std::string(extra).find(key) != std::string::npos) dict[key] = true;
        UIEImage e;
        std::string err;
        EXPECT_TRUE(e.load(dict, &err)) << err;
        return e;
    };
    struct Case {
        const char* flags;
        float y;
        float scaleY;
    } cases[] = {
        {"", 360.f, 1.f},
        {"addPos", 360.f + 240.f, 1.f},
        {"halfAddPos", 360.f + 120.f, 1.f},
        {"addPos halfAddPos", 360.f + 240.f, 1.f},
        {"scalePos", 360.f * c - 100.f * (c - 1.f), 1.f},
        {"scaleSize", 360.f, c},
    };
    for (const Case& k : cases) {
        const UIElement::HeightFit fit = make(k.flags).fitToHeight(kTall, 100.f);
        EXPECT_FLOAT_EQ(fit.y, k.y) << k.flags;
        EXPECT_FLOAT_EQ(fit.scaleY, k.scaleY) << k.flags;
        const UIElement::HeightFit same = make(k.flags).fitToHeight(720.f, 100.f);
        EXPECT_FLOAT_EQ(same.y, 360.f) << k.flags << " changes nothing at 720";
    }
}

TEST_F(UIManagerTest, BrokenFilesAreRejectedNamingSceneElementAndKey) {
    auto scene = [](const std::string& elements) {
        return "<?xml version=\"1.0\"?><plist version=\"1.0\"><array>"
               "<dict><key>name</key><string>Ok</string><key>elements</key><array/></dict>"
               "<dict><key>name</key><string>Main</string><key>elements</key><array>"
               "<dict><key>type</key><integer>0</integer><key>pos</key><string>1,2</string></dict>" +
               elements + "</array></dict></array></plist>";
    };
    struct Case {
        const char* what;
        std::string text;
        const char* mustMention;
    };
    const Case cases[] = {
        {"missing pos", scene("<dict><key>type</key><integer>2</integer></dict>"),
         "scenes.plist: scene 'Main': elements[1]: missing key 'pos'"},
        {"missing type", scene("<dict><key>pos</key><string>1,2</string></dict>"),
         "scenes.plist: scene 'Main': elements[1]: missing key 'type'"},
        {"type above 3", scene("<dict><key>type</key><integer>4</integer><key>pos</key><string>1,2</string></dict>"),
         "scenes.plist: scene 'Main': elements[1]: key 'type'"},
        {"type a word", scene("<dict><key>type</key><string>button</string><key>pos</key><string>1,2</string></dict>"),
         "elements[1]: key 'type'"},
        {"pos one number", scene("<dict><key>type</key><integer>0</integer><key>pos</key><string>12</string></dict>"),
         "scenes.plist: scene 'Main': elements[1]: key 'pos'"},
        {"pos two separators", scene("<dict><key>type</key><integer>0</integer><key>pos</key><string>1,,2</string></dict>"),
         "elements[1]: key 'pos'"},
        {"pos trailing text", scene("<dict><key>type</key><integer>0</integer><key>pos</key><string>1,2px</string></dict>"),
         "elements[1]: key 'pos'"},
        {"pos a number", scene("<dict><key>type</key><integer>0</integer><key>pos</key><integer>12</integer></dict>"),
         "elements[1]: key 'pos'"},
        {"bad colour", scene("<dict><key>type</key><integer>3</integer><key>pos</key><string>1,2</string>"
                             "<key>fontColor</key><string>red</string></dict>"),
         "scenes.plist: scene 'Main': elements[1]: key 'fontColor'"},
        {"missing name",
         "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><dict><key>name</key><string>A</string><key>elements</key><array/></dict>"
         "<dict><key>elements</key><array/></dict></array></plist>",
         "scenes.plist: scene 1: missing key 'name'"},
        {"missing elements",
         "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><dict><key>name</key><string>Main</string></dict></array></plist>",
         "scenes.plist: scene 'Main': missing key 'elements'"},
        {"root a dictionary", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict/></plist>", "scenes.plist"},
        {"not a plist", "{{{", "scenes.plist"},
    };
    for (const Case& k : cases) {
        test_support::TempDir dir;
        std::ofstream(dir.file("scenes.plist")) << k.text;
        eng::FileUtils::getInstance().setDefaultRoot(dir.path());
        auto& ui = UIManager::getInstance();
        std::string err;
        EXPECT_FALSE(ui.load(&err)) << k.what;
        EXPECT_NE(err.find(k.mustMention), std::string::npos) << k.what << ": " << err;
        EXPECT_FALSE(ui.isLoaded()) << k.what;
        EXPECT_TRUE(ui.getScenes().empty()) << k.what << ": nothing is kept from a broken file";
    }
    // A missing file is reported too, and a later good file still loads.
    test_support::TempDir empty;
    eng::FileUtils::getInstance().setDefaultRoot(empty.path());
    std::string err;
    EXPECT_FALSE(UIManager::getInstance().load(&err));
    EXPECT_NE(err.find("scenes.plist"), std::string::npos) << err;
    useFixtures();
    EXPECT_TRUE(UIManager::getInstance().load(&err)) << err;
}

// Building layouts into widgets: a director whose visible height can change, a
// headless renderer for pictures and text, generated pictures and a sprite sheet.
class UILoadSceneTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        renderer_ = eng::Renderer::createHeadless(64, 48);
        ASSERT_NE(renderer_, nullptr);
        eng::TextureCache::getInstance().setRenderer(renderer_.get());
        eng::TextRenderer::getInstance().setRenderer(renderer_.get());
        eng::SpriteFrameCache::getInstance().removeAllSpriteFrames();
        auto solid = [](int, int) { return eng::Color4B{200, 40, 40, 255}; };
        ASSERT_TRUE(rendertest::writePng(pictures_.file("box.png"), 40, 100, solid));
        ASSERT_TRUE(rendertest::writePng(pictures_.file("play.png"), 80, 30, solid));
        ASSERT_TRUE(rendertest::writePng(pictures_.file("sheet.png"), 32, 32, solid));
        const eng::ValueMap frame{{"frame", "{{0,0},{16,12}}"}, {"offset", "{0,0}"}, {"sourceSize", "{16,12}"}};
        rendertest::writePlist(pictures_.file("sheet.plist"),
                               eng::ValueMap{{"frames", eng::ValueMap{{"frameA", frame}}},
                                             {"metadata", eng::ValueMap{{"format", 2}, {"textureFileName", "sheet.png"}}}});
        auto& files = eng::FileUtils::getInstance();
        files.setDefaultRoot(kFixtures);
        files.addSearchPath(pictures_.path());
        UIManager::getInstance().unload();
        std::string err;
        ASSERT_TRUE(UIManager::getInstance().load(&err)) << err;
        parent_ = eng::Node::create();
    }
    void TearDown() override {
        parent_ = nullptr;
        UIManager::getInstance().unload();
        eng::SpriteFrameCache::getInstance().removeAllSpriteFrames();
        renderer_.reset();
        eng::FileUtils::getInstance().setDefaultRoot(std::filesystem::current_path().string());
        SceneTest::TearDown();
    }
    eng::Node* child(const char* name) const {
        eng::Node* n = parent_->getChildByName(name);
        EXPECT_NE(n, nullptr) << name;
        return n;
    }

    test_support::TempDir pictures_;
    std::unique_ptr<eng::Renderer> renderer_;
    eng::RefPtr<eng::Node> parent_;
};

TEST_F(UILoadSceneTest, MakesNamedWidgetsOfEachKindInOrder) {
    UIManager::getInstance().loadScene("Layout", parent_.get());
    ASSERT_EQ(parent_->getChildrenCount(), 8u);
    EXPECT_NE(dynamic_cast<eng::ImageView*>(child("corner")), nullptr);
    auto* play = dynamic_cast<BaseButton*>(child("play"));
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->getLocalZOrder(), 3);
    EXPECT_EQ(play->getSoundPath(), "u1.mp3");
    EXPECT_EQ(play->getTitleText(), "PLAY");
    EXPECT_EQ(play->getContentSize(), eng::Size(80, 30)) << "the picture is the element's name resolved to a file";
    EXPECT_FLOAT_EQ(play->getZoomScale(), 0.1f);
    auto* title = dynamic_cast<eng::Label*>(child("title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getTextColor(), (eng::Color4B{255, 0, 0, 128}));
    EXPECT_EQ(title->getString(), "KUNOICHI");

    // 100,50 top-left: the top-left corner sits 100 from the left, 50 from the top.
    eng::Node* corner = child("corner");
    EXPECT_EQ(corner->getAnchorPoint(), UIElement::kAnchorTopLeft);
    EXPECT_EQ(corner->getPosition(), eng::Vec2(100, 670));

    UIManager::getInstance().loadScene("Nowhere", parent_.get());
    UIManager::getInstance().loadScene("Layout", nullptr);
    EXPECT_EQ(parent_->getChildrenCount(), 8u);
}

TEST_F(UILoadSceneTest, AnUnknownLayoutBuildsNothingAndSaysSoOnce) {
    testing::internal::CaptureStderr();
    UIManager::getInstance().loadScene("Nowhere", parent_.get());
    UIManager::getInstance().loadScene("Nowhere", parent_.get()); // the screen made again
    UIManager::getInstance().loadScene("Layout", eng::Node::create().get());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(parent_->getChildrenCount(), 0u);
    const std::string line = "scenes.plist: no layout named \"Nowhere\"; the screen has no layout widgets\n";
    const auto first = said.find(line);
    EXPECT_NE(first, std::string::npos) << said;
    EXPECT_EQ(said.find(line, first + 1), std::string::npos) << "said once: " << said;
    EXPECT_EQ(said.find("\"Layout\""), std::string::npos) << "a known layout says nothing";
}

TEST_F(UILoadSceneTest, ATallerScreenMovesFlaggedWidgets) {
    director().setFrameSize({1280, 960});
    ASSERT_FLOAT_EQ(director().getVisibleSize().height, 960.f);
    UIManager::getInstance().loadScene("Layout", parent_.get());
    constexpr float c = 960.f / 720.f;
    EXPECT_FLOAT_EQ(child("corner")->getPositionY(), 670.f) << "no flag, no move";
    EXPECT_FLOAT_EQ(child("top")->getPositionY(), 360.f + 240.f);
    EXPECT_FLOAT_EQ(child("centre")->getPositionY(), 360.f + 120.f);
    EXPECT_FLOAT_EQ(child("both")->getPositionY(), 360.f + 240.f) << "addPos wins over halfAddPos";
    EXPECT_FLOAT_EQ(child("box")->getPositionY(), 360.f * c - 100.f * (c - 1.f)) << "box.png is 100 high";
    EXPECT_FLOAT_EQ(child("tall")->getScaleY(), 0.5f * c);
    EXPECT_FLOAT_EQ(child("tall")->getScaleX(), 0.5f);
}

TEST_F(UILoadSceneTest, TheSheetIsOnlyCachedWhileTheLayoutIsBuilt) {
    auto& frames = eng::SpriteFrameCache::getInstance();
    UIManager::getInstance().loadScene("Sheet", parent_.get());
    EXPECT_EQ(frames.getSpriteFrameByName("frameA"), nullptr) << "removed again";
    auto* framed = dynamic_cast<eng::ImageView*>(child("framed"));
    ASSERT_NE(framed, nullptr);
    EXPECT_TRUE(framed->hasPicture());
    EXPECT_EQ(framed->getContentSize(), eng::Size(16, 12)) << "the frame, not a file";
    auto* button = dynamic_cast<BaseButton*>(child("framedButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getContentSize(), eng::Size(16, 12));
    ASSERT_EQ(button->getChildrenCount(), 1u) << "the icon";
    EXPECT_EQ(button->getChildren()[0]->getAnchorPoint(), eng::Vec2(0, 0));
    EXPECT_EQ(button->getChildren()[0]->getContentSize(), eng::Size(40, 100));
}

TEST_F(UILoadSceneTest, GetFilePathTriesPngThenJpgElseEmpties) {
    ASSERT_TRUE(rendertest::writePng(pictures_.file("both.png"), 2, 2, [](int, int) { return eng::Color4B{}; }));
    ASSERT_TRUE(rendertest::writePng(pictures_.file("both.jpg"), 2, 2, [](int, int) { return eng::Color4B{}; }));
    ASSERT_TRUE(rendertest::writePng(pictures_.file("photo.jpg"), 2, 2, [](int, int) { return eng::Color4B{}; }));
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"both", "both.png"}, {"photo", "photo.jpg"}, {"missing", ""}, {"", ""}};
    for (const Case& k : cases) {
        std::string path = k.in;
        UIElement::getFilePath(path);
        EXPECT_EQ(path, k.out) << k.in;
    }
}
