// Sprite sheets in formats 0-3, malformed sheets, removal by file, and the texture cache.
#include "render_fixture.h"

#include <fstream>

#include "engine/core/main_thread_queue.h"
#include "engine/core/task_pool.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/texture.h"

using eng::Value;
using eng::ValueMap;
using eng::ValueVector;

namespace {

class SheetTest : public rendertest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        ASSERT_TRUE(rendertest::writePng(path("sheet.png"), 32, 32, [](int, int) { return eng::Color4B{}; }));
    }
    // A sheet with the given frames, texture "sheet.png" next to it.
    std::string writeSheet(const std::string& name, int format, ValueMap frames, bool withTextureName = true) {
        ValueMap meta{{"format", format}};
        if (withTextureName) meta["textureFileName"] = "sheet.png";
        rendertest::writePlist(path(name), ValueMap{{"frames", std::move(frames)}, {"metadata", meta}});
        return path(name);
    }
    eng::SpriteFrameCache& cache = eng::SpriteFrameCache::getInstance();
};

// The same frame in every format: picture 8x6 trimmed from a 14x10 source at (1,1),
// packed rotated at (3,2) where the format can say so.
TEST_F(SheetTest, EveryFormatReadsTheSameFrame) {
    struct Case {
        int format;
        ValueMap entry;
        bool rotated;
    };
    const Case cases[] = {
        {0,
         {{"x", 3}, {"y", 2}, {"width", 8}, {"height", 6}, {"offsetX", -2}, {"offsetY", 1}, {"originalWidth", 14},
          {"originalHeight", -10}},
         false},
        {1, {{"frame", "{{3,2},{8,6}}"}, {"offset", "{-2,1}"}, {"sourceColorRect", "{{1,1},{8,6}}"}, {"sourceSize", "{14,10}"}},
         false},
        {2,
         {{"frame", "{{3, 2}, {8, 6}}"}, {"offset", "{ -2, 1 }"}, {"rotated", true},
          {"sourceColorRect", "{{1,1},{8,6}}"}, {"sourceSize", "{14, 10}"}},
         true},
        {3,
         {{"textureRect", "{{3,2},{8,6}}"}, {"textureRotated", true}, {"spriteOffset", "{-2,1}"}, {"spriteSize", "{8,6}"},
          {"spriteSourceSize", "{14,10}"}, {"aliases", ValueVector{Value("alias.png")}}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("format " + std::to_string(c.format));
        cache.removeAllSpriteFrames();
        std::string error;
        ASSERT_TRUE(cache.addSpriteFramesWithFile(writeSheet("s.plist", c.format, {{"pic.png", c.entry}}), &error)) << error;
        auto f = cache.getSpriteFrameByName("pic.png");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->getRect(), eng::Rect(3, 2, 8, 6));
        EXPECT_EQ(f->isRotated(), c.rotated);
        EXPECT_EQ(f->getOffset(), eng::Vec2(-2, 1));
        EXPECT_EQ(f->getOriginalSize(), eng::Size(14, 10));
        EXPECT_EQ(f->getTexture()->getPixelWidth(), 32);
        EXPECT_EQ(cache.getSpriteFrameByName("pic"), nullptr);  // exact names only
        if (c.format == 3) {
            EXPECT_EQ(cache.getSpriteFrameByName("alias.png"), f);
        }
    }
}

TEST_F(SheetTest, TextureDefaultsToThePlistNameWithPng) {
    ASSERT_TRUE(rendertest::writePng(path("named.png"), 16, 8, [](int, int) { return eng::Color4B{}; }));
    writeSheet("named.plist", 1, {{"a", ValueMap{{"frame", "{{0,0},{4,4}}"}}}}, false);
    ASSERT_TRUE(cache.addSpriteFramesWithFile(path("named.plist")));
    auto f = cache.getSpriteFrameByName("a");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getTexture()->getPixelWidth(), 16);
    EXPECT_EQ(f->getOriginalSize(), eng::Size(4, 4));  // no sourceSize: untrimmed
}

TEST_F(SheetTest, MalformedSheetAddsNothingAndNamesFileAndFrame) {
    ASSERT_TRUE(cache.addSpriteFramesWithFile(writeSheet("good.plist", 2, {{"keep", ValueMap{{"frame", "{{0,0},{4,4}}"}}}})));
    const ValueMap ok{{"frame", "{{0,0},{4,4}}"}, {"textureRect", "{{0,0},{4,4}}"}};  // formats 1 to 3
    struct Case {
        const char* what;
        int format;
        ValueMap bad;
        const char* mustMention;
    };
    const Case cases[] = {
        {"missing rect", 2, {{"offset", "{0,0}"}}, "frame"},
        {"short rect", 2, {{"frame", "{{0,0},{4}}"}}, "frame"},
        {"junk in rect", 3, {{"textureRect", "{{0,0},{4,x}}"}}, "textureRect"},
        {"bad offset", 1, {{"frame", "{{0,0},{4,4}}"}, {"offset", "{1;2}"}}, "offset"},
        {"format 0 without x", 0, {{"y", 0}, {"width", 4}, {"height", 4}}, "'x'"},
        // NaN compares false with every bound, so it must be refused by name.
        {"format 0 with a NaN x", 0, {{"x", "nan"}, {"y", 0}, {"width", 4}, {"height", 4}}, "'x'"},
        {"format 0 with a NaN width", 0, {{"x", 0}, {"y", 0}, {"width", "nan"}, {"height", 4}}, "'width'"},
        {"outside texture", 2, {{"frame", "{{30,30},{4,4}}"}}, "outside"},
        {"rotated outside texture", 2, {{"frame", "{{0,20},{14,4}}"}, {"rotated", true}}, "outside"},
        {"unknown format", 7, {{"frame", "{{0,0},{4,4}}"}}, "format"},
        {"negative source size", 1, {{"frame", "{{0,0},{4,4}}"}, {"sourceSize", "{-4,4}"}}, "sourceSize"},
        {"negative sprite source size", 3, {{"textureRect", "{{0,0},{4,4}}"}, {"spriteSourceSize", "{4,-4}"}},
         "spriteSourceSize"},
        {"alias that is a number", 3, {{"textureRect", "{{0,0},{4,4}}"}, {"aliases", ValueVector{Value("a"), Value(5)}}},
         "aliases"},
        {"empty alias", 3, {{"textureRect", "{{0,0},{4,4}}"}, {"aliases", ValueVector{Value("")}}}, "aliases"},
        {"polygon without its UVs", 3,
         {{"textureRect", "{{0,0},{4,4}}"}, {"triangles", "0 1 2"}, {"vertices", "0 0 4 0 0 4"}}, "verticesUV"},
        {"polygon index past its vertices", 3,
         {{"textureRect", "{{0,0},{4,4}}"}, {"triangles", "0 1 3"}, {"vertices", "0 0 4 0 0 4"},
          {"verticesUV", "0 0 4 0 0 4"}},
         "triangles"},
        {"polygon with an odd coordinate count", 3,
         {{"textureRect", "{{0,0},{4,4}}"}, {"triangles", "0 1 2"}, {"vertices", "0 0 4 0 0"},
          {"verticesUV", "0 0 4 0 0 4"}},
         "vertices"},
        {"polygon UVs outside the texture", 3,
         {{"textureRect", "{{0,0},{4,4}}"}, {"triangles", "0 1 2"}, {"vertices", "0 0 4 0 0 4"},
          {"verticesUV", "0 0 40 0 0 4"}},
         "outside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string file = writeSheet("bad.plist", c.format, {{"ok", ok}, {"broken", c.bad}});
        std::string error;
        EXPECT_FALSE(cache.addSpriteFramesWithFile(file, &error));
        EXPECT_NE(error.find("bad.plist"), std::string::npos) << error;
        EXPECT_NE(error.find(c.mustMention), std::string::npos) << error;
        if (c.format <= 3) {
            EXPECT_NE(error.find("broken"), std::string::npos) << error;
        }
        EXPECT_EQ(cache.getSpriteFrameByName("ok"), nullptr);  // all or nothing
        EXPECT_NE(cache.getSpriteFrameByName("keep"), nullptr);
    }
    std::string error;
    EXPECT_FALSE(cache.addSpriteFramesWithFile(path("absent.plist"), &error));
    EXPECT_NE(error.find("absent.plist"), std::string::npos);
    rendertest::writePlist(path("noframes.plist"), ValueMap{{"metadata", ValueMap{}}});
    EXPECT_FALSE(cache.addSpriteFramesWithFile(path("noframes.plist"), &error));
    EXPECT_NE(error.find("frames"), std::string::npos);
}

// Without its metadata a newer sheet would be read as format 0 and fail on "missing key
// 'x'"; the message says what is really wrong.
TEST_F(SheetTest, SheetWithoutMetadataSaysSo) {
    const ValueMap frames{{"pic", ValueMap{{"textureRect", "{{0,0},{4,4}}"}}}};
    struct Case {
        const char* what;
        ValueMap root;
    };
    const Case cases[] = {
        {"no metadata", {{"frames", frames}}},
        {"metadata that is text", {{"frames", frames}, {"metadata", "format 3"}}},
        {"format that is not a whole number", {{"frames", frames}, {"metadata", ValueMap{{"format", 2.5}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rendertest::writePlist(path("nometa.plist"), c.root);
        std::string error;
        EXPECT_FALSE(cache.addSpriteFramesWithFile(path("nometa.plist"), &error));
        EXPECT_NE(error.find("nometa.plist"), std::string::npos) << error;
        EXPECT_NE(error.find("metadata"), std::string::npos) << error;
        EXPECT_EQ(cache.getSpriteFrameByName("pic"), nullptr);
    }
    // An old format-0 sheet without metadata still reads.
    ASSERT_TRUE(rendertest::writePng(path("old.png"), 8, 8, [](int, int) { return eng::Color4B{}; }));
    rendertest::writePlist(path("old.plist"),
                           ValueMap{{"frames", ValueMap{{"pic", ValueMap{{"x", 0}, {"y", 0}, {"width", 4}, {"height", 4}}}}}});
    std::string error;
    EXPECT_TRUE(cache.addSpriteFramesWithFile(path("old.plist"), &error)) << error;
}

// Editors and packers write a UTF-8 byte-order mark before the XML.
TEST_F(SheetTest, SheetBeginningWithAByteOrderMarkLoads) {
    const std::string xml = eng::toXmlPlist(ValueMap{
        {"frames", ValueMap{{"pic", ValueMap{{"frame", "{{0,0},{4,4}}"}}}}},
        {"metadata", ValueMap{{"format", 2}, {"textureFileName", "sheet.png"}}}});
    std::ofstream(path("bom.plist"), std::ios::binary) << "\xef\xbb\xbf" << xml;
    std::string error;
    ASSERT_TRUE(cache.addSpriteFramesWithFile(path("bom.plist"), &error)) << error;
    EXPECT_NE(cache.getSpriteFrameByName("pic"), nullptr);
}

// The header promises a reload: frames the new version no longer has go with it, but a
// frame another sheet has taken over stays with that sheet.
TEST_F(SheetTest, ReaddingAChangedSheetReplacesItsFrames) {
    const ValueMap small{{"frame", "{{0,0},{4,4}}"}};
    const ValueMap big{{"frame", "{{0,0},{8,8}}"}};
    ASSERT_TRUE(cache.addSpriteFramesWithFile(writeSheet("a.plist", 1, {{"kept", small}, {"dropped", small}, {"taken", small}})));
    ASSERT_TRUE(cache.addSpriteFramesWithFile(writeSheet("b.plist", 1, {{"taken", big}})));
    ASSERT_TRUE(cache.addSpriteFramesWithFile(writeSheet("a.plist", 1, {{"kept", big}})));
    ASSERT_NE(cache.getSpriteFrameByName("kept"), nullptr);
    EXPECT_EQ(cache.getSpriteFrameByName("kept")->getRect().size.width, 8.f);
    EXPECT_EQ(cache.getSpriteFrameByName("dropped"), nullptr);
    ASSERT_NE(cache.getSpriteFrameByName("taken"), nullptr);
    EXPECT_EQ(cache.getSpriteFrameByName("taken")->getSheet(), path("b.plist"));

    // A broken new version changes nothing.
    rendertest::writePlist(path("a.plist"), ValueMap{{"frames", ValueMap{{"kept", ValueMap{}}}},
                                                     {"metadata", ValueMap{{"format", 1}}}});
    EXPECT_FALSE(cache.addSpriteFramesWithFile(path("a.plist")));
    EXPECT_NE(cache.getSpriteFrameByName("kept"), nullptr);
}

// A page named by textureFileName that is not there falls back to the sheet's own name
// with ".png"; when neither is there the warning names both.
TEST_F(SheetTest, MissingPageFallsBackToTheSheetsOwnName) {
    ASSERT_TRUE(rendertest::writePng(path("renamed.png"), 16, 8, [](int, int) { return eng::Color4B{}; }));
    const ValueMap frames{{"f", ValueMap{{"frame", "{{0,0},{4,4}}"}}}};
    rendertest::writePlist(path("renamed.plist"),
                           ValueMap{{"frames", frames}, {"metadata", ValueMap{{"format", 1}, {"textureFileName", "old-name.png"}}}});
    ASSERT_TRUE(cache.addSpriteFramesWithFile(path("renamed.plist")));
    EXPECT_EQ(cache.getSpriteFrameByName("f")->getTexture()->getPixelWidth(), 16);

    rendertest::writePlist(path("lost.plist"),
                           ValueMap{{"frames", frames}, {"metadata", ValueMap{{"format", 1}, {"textureFileName", "gone.png"}}}});
    testing::internal::CaptureStderr();
    ASSERT_TRUE(cache.addSpriteFramesWithFile(path("lost.plist")));
    const std::string warning = testing::internal::GetCapturedStderr();
    EXPECT_EQ(cache.getSpriteFrameByName("f")->getTexture(), eng::TextureCache::getInstance().getDefaultTexture());
    EXPECT_NE(warning.find("lost.plist"), std::string::npos) << warning;
    EXPECT_NE(warning.find("gone.png"), std::string::npos) << warning;
    EXPECT_NE(warning.find("lost.png"), std::string::npos) << warning;
}

TEST_F(SheetTest, LaterSheetWinsAndRemovalTakesOnlyOwnedFrames) {
    const ValueMap small{{"frame", "{{0,0},{4,4}}"}};
    const ValueMap big{{"frame", "{{0,0},{8,8}}"}};
    ASSERT_TRUE(cache.addSpriteFramesWithFile(writeSheet("a.plist", 1, {{"shared", small}, {"onlyA", small}})));
    ASSERT_TRUE(cache.addSpriteFramesWithFile(writeSheet("b.plist", 1, {{"shared", big}, {"onlyB", big}})));
    ASSERT_NE(cache.getSpriteFrameByName("shared"), nullptr);
    EXPECT_EQ(cache.getSpriteFrameByName("shared")->getRect().size.width, 8.f);

    cache.removeSpriteFramesFromFile(path("a.plist"));
    EXPECT_EQ(cache.getSpriteFrameByName("onlyA"), nullptr);
    EXPECT_NE(cache.getSpriteFrameByName("shared"), nullptr);  // owned by b now
    EXPECT_NE(cache.getSpriteFrameByName("onlyB"), nullptr);
    cache.removeSpriteFramesFromFile(path("b.plist"));
    EXPECT_EQ(cache.getSpriteFrameCount(), 0u);
}

TEST_F(SheetTest, MissingTextureGivesTheCheckerNotACrash) {
    ValueMap meta{{"format", 1}, {"textureFileName", "gone.png"}};
    rendertest::writePlist(path("orphan.plist"),
                           ValueMap{{"frames", ValueMap{{"f", ValueMap{{"frame", "{{0,0},{40,40}}"}}}}}, {"metadata", meta}});
    ASSERT_TRUE(cache.addSpriteFramesWithFile(path("orphan.plist")));
    auto f = cache.getSpriteFrameByName("f");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getTexture(), eng::TextureCache::getInstance().getDefaultTexture());
    renderer_->beginFrame({0, 0, 0, 255});
    renderer_->drawTexturedQuad(f->getTexture().get(), eng::getFrameQuad(*f), eng::Affine{}, {});
    renderer_->endFrame();
    // The checker's top-left cell is magenta; the one beside it black.
    EXPECT_TRUE(rendertest::near(renderer_->getPixel(1, kHeight - 40), {255, 0, 255, 255}));
    EXPECT_TRUE(rendertest::near(renderer_->getPixel(1 + 40 / 4, kHeight - 40), {0, 0, 0, 255}));
}

TEST_F(SheetTest, TextureCacheSharesAndReleases) {
    auto& textures = eng::TextureCache::getInstance();
    EXPECT_EQ(textures.addImage(path("nothing.png")), nullptr);
    EXPECT_EQ(textures.addImageOrDefault(path("nothing.png")), textures.getDefaultTexture());
    auto a = textures.addImage(path("sheet.png"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(textures.addImage(path("sheet.png")), a);
    EXPECT_EQ(textures.getTextureForKey(path("sheet.png")), a);
    a.reset();
    textures.removeUnusedTextures();
    EXPECT_EQ(textures.getTextureForKey(path("sheet.png")), nullptr);

    auto held = textures.addImage(path("sheet.png"));
    textures.removeUnusedTextures();
    EXPECT_EQ(textures.getTextureForKey(path("sheet.png")), held);  // still in use
    textures.removeTextureForKey(path("sheet.png"));
    EXPECT_EQ(textures.getTextureForKey(path("sheet.png")), nullptr);
    EXPECT_TRUE(held->isValid());  // owners keep theirs
}

TEST_F(SheetTest, AsyncLoadCompletesOnTheMainThreadQueue) {
    auto& queue = eng::MainThreadQueue::getInstance();
    queue.runPending();
    auto& textures = eng::TextureCache::getInstance();
    int calls = 0;
    eng::Texture* loaded = nullptr;
    eng::Texture* missing = reinterpret_cast<eng::Texture*>(1);
    textures.addImageAsync(path("sheet.png"), [&](eng::Texture* t) { ++calls, loaded = t; });
    textures.addImageAsync(path("nope.png"), [&](eng::Texture* t) { ++calls, missing = t; });
    EXPECT_EQ(calls, 0);  // never synchronously
    for (int i = 0; i < 100 && calls < 2; ++i) {
        eng::TaskPool::getInstance().waitIdle();
        queue.runPending();
    }
    ASSERT_EQ(calls, 2);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getPixelWidth(), 32);
    EXPECT_EQ(textures.getTextureForKey(path("sheet.png")).get(), loaded);
    EXPECT_EQ(missing, nullptr);
}

} // namespace
