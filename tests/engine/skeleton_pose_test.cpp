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

// A child 10 points along its parent's x axis, under each inherit mode. The parent
// matrix P and the child's own rotation R give, with the skeleton's scale S applied last:
//   normal: P R; onlyTranslation: R (only the position follows the parent);
//   noRotationOrReflection: the parent's scale along its own axes, Q D Q^-1 R, where
//     P = Q D with Q a rotation and D a positive diagonal (no rotation, no mirror);
//   noScale: the parent's turn of the child's x axis and its mirror, unscaled;
//   noScaleOrReflection: that turn without the mirror.
// Worked by hand (c30 = 0.866025):
//   turned: P = 2 R(90) = [0 -2; 2 0]: normal [0 -2; 2 0], noRotationOrReflection 2I,
//     noScale and noScaleOrReflection R(90) = [0 -1; 1 0]; the child sits at (0, 20).
//   mirrored: P = diag(-1, 1): only noScale keeps the mirror; noScaleOrReflection keeps
//     the x axis's direction (-1, 0) and turns, R(180); at (-10, 0).
//   stretched: P = diag(2, 3), child turned 90: normal P R(90) = [0 -2; 3 0], as is
//     noRotationOrReflection (no parent rotation to drop); the others R(90); at (20, 0).
//   turned stretch: P = R(30) diag(2, 3): noRotationOrReflection R(30) diag(2, 3) R(-30)
//     = [2.25 -0.433013; -0.433013 2.75]; noScale R(30).
//   flipped skeleton (scale -1, 1) over "turned": root [0 2; 2 0]; onlyTranslation S R =
//     diag(-1, 1); noRotationOrReflection S 2I = diag(-2, 2); noScale S R(90) = [0 1; 1 0]
//     (the root's mirror is the skeleton's own, so nothing extra to keep); at (0, 20).
TEST(SkeletonPose, InheritModesDropTheirPartOfTheParent) {
    struct Matrix { float a, b, c, d; };
    struct Case {
        const char* what;
        float rotation, scaleX, scaleY, childRotation, skeletonScaleX;
        Matrix expected[5]; // normal, onlyTranslation, noRotationOrReflection, noScale, noScaleOrReflection
        float worldX, worldY;
    };
    const float c30 = std::sqrt(3.0f) / 2;
    const Case cases[] = {
        {"turned", 90, 2, 2, 0, 1,
         {{0, -2, 2, 0}, {1, 0, 0, 1}, {2, 0, 0, 2}, {0, -1, 1, 0}, {0, -1, 1, 0}}, 0, 20},
        {"mirrored", 0, -1, 1, 0, 1,
         {{-1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}, {-1, 0, 0, 1}, {-1, 0, 0, -1}}, -10, 0},
        {"stretched", 0, 2, 3, 90, 1,
         {{0, -2, 3, 0}, {0, -1, 1, 0}, {0, -2, 3, 0}, {0, -1, 1, 0}, {0, -1, 1, 0}}, 20, 0},
        {"turned stretch", 30, 2, 3, 0, 1,
         {{2 * c30, -1.5f, 1, 3 * c30}, {1, 0, 0, 1}, {2.25f, -0.4330127f, -0.4330127f, 2.75f},
          {c30, -0.5f, 0.5f, c30}, {c30, -0.5f, 0.5f, c30}}, 20 * c30, 10},
        {"flipped skeleton", 90, 2, 2, 0, -1,
         {{0, 2, 2, 0}, {-1, 0, 0, 1}, {-2, 0, 0, 2}, {0, 1, 1, 0}, {0, 1, 1, 0}}, 0, 20},
    };
    const char* modes[] = {"normal", "onlyTranslation", "noRotationOrReflection", "noScale", "noScaleOrReflection"};
    for (const Case& c : cases) {
        for (int m = 0; m < 5; ++m) {
            SCOPED_TRACE(std::string(c.what) + " / " + modes[m]);
            const std::string json = std::string(R"({"bones": [{"name": "root", "rotation": )") +
                                     std::to_string(c.rotation) + R"(, "scaleX": )" + std::to_string(c.scaleX) +
                                     R"(, "scaleY": )" + std::to_string(c.scaleY) +
                                     R"(}, {"name": "child", "parent": "root", "x": 10, "rotation": )" +
                                     std::to_string(c.childRotation) + R"(, "inherit": ")" + modes[m] + R"("}]})";
            std::string error;
            auto data = eng::loadSkeletonData(json, "inherit.json", nullptr, 1.0f, &error);
            ASSERT_TRUE(data) << error;
            eng::SkeletonInstance sk(data);
            sk.setScale(c.skeletonScaleX, 1);
            sk.updateWorldTransform();
            const Matrix& e = c.expected[m];
            expectWorld(*sk.findBone("child"), e.a, e.b, e.c, e.d, c.worldX, c.worldY);
        }
    }
}
