#include <gtest/gtest.h>

#include "engine/skeleton/atlas.h"
#include "skeleton_test_util.h"

using skeleton_test::loadAtlasFixture;

namespace {

// hero.atlas (4.x bounds/offsets form) and legacy.atlas (xy/size/orig/offset
// form) describe the same two regions on a 128 x 64 page.
TEST(SkeletonAtlas, BothFormsGiveTheSameRegions) {
    for (const char* file : {"hero.atlas", "legacy.atlas"}) {
        SCOPED_TRACE(file);
        auto atlas = loadAtlasFixture(file);
        ASSERT_TRUE(atlas);
        const eng::AtlasRegion* arm = atlas->findRegion("arm");
        const eng::AtlasRegion* leg = atlas->findRegion("leg");
        ASSERT_TRUE(arm && leg);
        EXPECT_EQ(arm->page, 0);
        EXPECT_EQ(arm->x, 10); EXPECT_EQ(arm->y, 20);
        EXPECT_EQ(arm->packedWidth, 30); EXPECT_EQ(arm->packedHeight, 40);
        EXPECT_EQ(arm->originalWidth, 40); EXPECT_EQ(arm->originalHeight, 50);
        EXPECT_EQ(arm->offsetX, 2); EXPECT_EQ(arm->offsetY, 4);
        EXPECT_FALSE(arm->isRotated());
        EXPECT_EQ(arm->index, -1);
        EXPECT_FLOAT_EQ(arm->u, 10.0f / 128); EXPECT_FLOAT_EQ(arm->v, 20.0f / 64);
        EXPECT_FLOAT_EQ(arm->u2, 40.0f / 128); EXPECT_FLOAT_EQ(arm->v2, 60.0f / 64);

        // Untrimmed: the original size is the packed size.
        EXPECT_EQ(leg->originalWidth, 20); EXPECT_EQ(leg->originalHeight, 10);
        EXPECT_EQ(leg->degrees, 90);
        EXPECT_EQ(leg->index, 3);
        // A 20 x 10 region turned on the page covers 10 x 20 pixels.
        EXPECT_FLOAT_EQ(leg->u, 50.0f / 128); EXPECT_FLOAT_EQ(leg->v, 0.0f);
        EXPECT_FLOAT_EQ(leg->u2, 60.0f / 128); EXPECT_FLOAT_EQ(leg->v2, 20.0f / 64);
    }
}

TEST(SkeletonAtlas, CornerUVsFollowRotation) {
    auto atlas = loadAtlasFixture("hero.atlas");
    ASSERT_TRUE(atlas);
    struct Case { const char* region; float expected[8]; };
    const float u = 50.0f / 128, u2 = 60.0f / 128, v = 0, v2 = 20.0f / 64;
    const float au = 10.0f / 128, au2 = 40.0f / 128, av = 20.0f / 64, av2 = 60.0f / 64;
    const Case cases[] = {
        // BL, TL, TR, BR
        {"arm", {au, av2, au, av, au2, av, au2, av2}},
        {"leg", {u2, v2, u, v2, u, v, u2, v}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region);
        float uvs[8];
        atlas->findRegion(c.region)->getCornerUVs(uvs);
        for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(uvs[i], c.expected[i]) << i;
    }
}

TEST(SkeletonAtlas, ReadsPageProperties) {
    auto atlas = loadAtlasFixture("hero.atlas");
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->getPages().size(), 2u);
    const eng::AtlasPage& p0 = atlas->getPages()[0];
    EXPECT_EQ(p0.name, "hero.png");
    EXPECT_EQ(p0.width, 128); EXPECT_EQ(p0.height, 64);
    EXPECT_EQ(p0.minFilter, "Linear"); EXPECT_EQ(p0.magFilter, "Linear");
    EXPECT_TRUE(p0.pma);
    EXPECT_FLOAT_EQ(p0.scale, 0.5f);
    EXPECT_FALSE(p0.repeatX);
    const eng::AtlasPage& p1 = atlas->getPages()[1];
    EXPECT_EQ(p1.name, "hero2.png");
    EXPECT_FALSE(p1.pma);
    EXPECT_TRUE(p1.repeatX && p1.repeatY);
    const eng::AtlasRegion* box = atlas->findRegion("body_box");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->page, 1);
    EXPECT_FLOAT_EQ(box->u2, 1.0f / 32);
}

TEST(SkeletonAtlas, BadTextNamesFileLineAndItem) {
    struct Case { const char* text; const char* message; };
    const Case cases[] = {
        {"a.png\nsize: 64, 64\narm\nbounds: 1, 2, x, 4\n", "bad.atlas: line 4: region 'arm': bad 'bounds' value '1, 2, x, 4'"},
        {"a.png\nfilter: Linear, Linear\narm\nbounds: 1, 2, 3, 4\n", "bad.atlas: line 1: page 'a.png': missing or bad 'size'"},
        {"a.png\nsize: 64\n", "bad.atlas: line 2: page 'a.png': bad 'size' value '64'"},
        {"a.png\nsize: 64, 64\narm\nrotate: 45\n", "bad.atlas: line 4: region 'arm': unsupported 'rotate' value '45'"},
        {"a.png\nsize: 64, 64\npma: yes\n", "bad.atlas: line 3: page 'a.png': bad 'pma' value 'yes'"},
        {"size: 64, 64\n", "bad.atlas: line 1: property 'size' outside a page"},
        {"", "bad.atlas: no pages"},
        // Coordinates near the int limit must be refused, not summed past it.
        {"a.png\nsize: 64, 64\narm\nbounds: 2147483647, 0, 10, 10\n", "region 'arm': lies outside its 64x64 page"},
        {"a.png\nsize: 64, 64\narm\nbounds: 0, 2147483640, 10, 10\nrotate: 90\n", "region 'arm': lies outside its 64x64 page"},
        {"a.png\nsize: 64, 64\narm\nbounds: 60, 0, 10, 4\n", "region 'arm': lies outside its 64x64 page"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(eng::loadAtlas(c.text, "bad.atlas", &error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

} // namespace
