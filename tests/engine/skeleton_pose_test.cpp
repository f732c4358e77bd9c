#include <gtest/gtest.h>

#include <cmath>

#include "engine/skeleton/skeleton.h"
#include "skeleton_test_util.h"

using skeleton_test::loadAtlasFixture;
using skeleton_test::loadFixture;

namespace {

constexpr float kTol = 1e-4f;

void expectWorld(const eng::Bone& b, float a, float bb, float c, float d, float x, float y) {
    SCOPED_TRACE(b.data->name);
    EXPECT_NEAR(b.a, a, kTol);
    EXPECT_NEAR(b.b, bb, kTol);
    EXPECT_NEAR(b.c, c, kTol);
    EXPECT_NEAR(b.d, d, kTol);
    EXPECT_NEAR(b.worldX, x, kTol);
    EXPECT_NEAR(b.worldY, y, kTol);
}

// chain.json, worked by hand (local: rx = rot + shearX, ry = rot + 90 + shearY,
// la = cos rx * sx, lb = cos ry * sy, lc = sin rx * sx, ld = sin ry * sy):
//   root  (x 10, y 20, rot 90, sx 2): la 0, lb -1, lc 2, ld 0
//         skeleton scale 1 at 0,0: a 0, b -1, c 2, d 0, world (10, 20)
//   upper (x 3, y 4, sy 3): la 1, lb 0, lc 0, ld 3
//         world x = 0*3 + -1*4 + 10 = 6, y = 2*3 + 0*4 + 20 = 26
//         a = 0*1 + -1*0 = 0, b = 0*0 + -1*3 = -3, c = 2*1 + 0*0 = 2, d = 2*0 + 0*3 = 0
//   hand  (x 1, y 2, shearY -45): la 1, lb cos 45 = r, lc 0, ld sin 45 = r (r = 0.70711)
//         world x = 0*1 + -3*2 + 6 = 0, y = 2*1 + 0*2 + 26 = 28
//         a = 0, b = -3r = -2.12132, c = 2, d = 2r = 1.41421
// Flipped (skeleton scaleX -1): the root's a, b and x change sign, so
//   root a 0, b 1, c 2, d 0, world (-10, 20); upper world x = 0*3 + 1*4 - 10 = -6,
//   b = 3; hand world x = 3*2 - 6 = 0, b = 3r.
TEST(SkeletonPose, ThreeBoneChainMatchesHandDerivation) {
    auto data = loadFixture("chain.json");
    ASSERT_TRUE(data);
    eng::SkeletonInstance sk(data);
    sk.updateWorldTransform();
    const float r = std::sqrt(0.5f);
    expectWorld(*sk.findBone("root"), 0, -1, 2, 0, 10, 20);
    expectWorld(*sk.findBone("upper"), 0, -3, 2, 0, 6, 26);
    expectWorld(*sk.findBone("hand"), 0, -3 * r, 2, 2 * r, 0, 28);

    sk.setScale(-1, 1);
    sk.updateWorldTransform();
    expectWorld(*sk.findBone("root"), 0, 1, 2, 0, -10, 20);
    expectWorld(*sk.findBone("upper"), 0, 3, 2, 0, -6, 26);
    expectWorld(*sk.findBone("hand"), 0, 3 * r, 2, 2 * r, 0, 28);
}

// boxes.json at load scale 0.5, mirrored (scaleX -1) and placed at (7, 3):
//   root x 100 -> 50: world (-50 + 7, 3), a -1, d 1; hips y 50 -> 25: world (-43, 28).
//   body_box (-10,0) (10,0) (10,40) (-10,40) -> scaled (-5,0) (5,0) (5,20) (-5,20)
//   -> world x = -vx - 43, y = vy + 28.
//   weighted_box: v0 hips (10,0)->(5,0): (-48, 28); v1 half root, half hips at their
//   origins: (-43, 15.5); v2 root (20,10)->(10,5): (-53, 8).
TEST(SkeletonPose, BoundingBoxesMirroredAndScaled) {
    auto data = loadFixture("boxes.json", nullptr, 0.5f);
    ASSERT_TRUE(data);
    eng::SkeletonInstance sk(data);
    sk.setScale(-1, 1);
    sk.setPosition(7, 3);
    sk.updateWorldTransform();

    struct Case { const char* slot; std::vector<float> expected; };
    const Case cases[] = {
        {"body_box", {-38, 28, -48, 28, -48, 48, -38, 48}},
        {"weighted_box", {-48, 28, -43, 15.5f, -53, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        std::vector<float> verts;
        ASSERT_TRUE(sk.getBoundingBoxWorldVertices(*sk.findSlot(c.slot), verts));
        ASSERT_EQ(verts.size(), c.expected.size());
        for (size_t i = 0; i < verts.size(); ++i) EXPECT_NEAR(verts[i], c.expected[i], kTol) << i;
    }
    std::vector<float> verts = {1, 2};
    EXPECT_FALSE(sk.getBoundingBoxWorldVertices(*sk.findSlot("empty"), verts));
    EXPECT_TRUE(verts.empty());
}

// chain.json's "arm" region (80 x 100) with hero.atlas's trimmed "arm"
// (packed 30 x 40, original 40 x 50, trimmed 2 left / 4 bottom):
//   kx = 80/40 = 2, ky = 100/50 = 2; x1 = -40 + 2*2 = -36, y1 = -50 + 4*2 = -42,
//   x2 = -36 + 30*2 = 24, y2 = -42 + 40*2 = 38 in bone space.
// On bone "upper" (a 0, b -3, c 2, d 0, world (6, 26)): X = -3y + 6, Y = 2x + 26.
TEST(SkeletonPose, RegionCornersUseTrimAndBone) {
    auto atlas = loadAtlasFixture("hero.atlas");
    auto data = loadFixture("chain.json", atlas.get());
    ASSERT_TRUE(data);
    eng::SkeletonInstance sk(data);
    sk.updateWorldTransform();
    float corners[8], uvs[8], expectedUVs[8];
    ASSERT_TRUE(sk.getRegionWorldVertices(*sk.findSlot("arm"), corners, uvs));
    const float local[8] = {-36, -42, -36, 38, 24, 38, 24, -42}; // BL, TL, TR, BR
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(corners[i * 2], -3 * local[i * 2 + 1] + 6, kTol) << i;
        EXPECT_NEAR(corners[i * 2 + 1], 2 * local[i * 2] + 26, kTol) << i;
    }
    atlas->findRegion("arm")->getCornerUVs(expectedUVs);
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(uvs[i], expectedUVs[i]);
    EXPECT_FALSE(sk.getRegionWorldVertices(*sk.findSlot("body_box"), corners, nullptr));
}

TEST(SkeletonPose, SkinsFallBackToDefaultAndRefreshSlots) {
    auto data = loadFixture("moves.json");
    ASSERT_TRUE(data);
    eng::SkeletonInstance sk(data);
    auto widthOf = [&] {
        const eng::Slot* body = sk.findSlot("body");
        EXPECT_TRUE(body->attachment);
        return body->attachment ? static_cast<const eng::RegionAttachment*>(body->attachment)->width : -1.0f;
    };
    EXPECT_EQ(widthOf(), 10);
    ASSERT_TRUE(sk.setSkin("red"));
    EXPECT_EQ(widthOf(), 30); // setup attachment looked up again, now in "red"
    ASSERT_TRUE(sk.setAttachment("body", "body_alt"));
    EXPECT_EQ(widthOf(), 20); // only in the default skin
    ASSERT_TRUE(sk.setSkin("red"));
    EXPECT_EQ(widthOf(), 30); // setting a skin returns slots to their setup attachments
    EXPECT_FALSE(sk.setSkin("blue"));
    EXPECT_EQ(sk.getSkin()->name, "red");
    EXPECT_FALSE(sk.setAttachment("body", "nothing"));
    EXPECT_TRUE(sk.setSkin(""));
    EXPECT_EQ(widthOf(), 10);
    EXPECT_FALSE(sk.findSlot("attack_box")->attachment); // no setup attachment
}

} // namespace
