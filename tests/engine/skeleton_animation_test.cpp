#include <gtest/gtest.h>

#include "engine/skeleton/skeleton.h"
#include "skeleton_test_util.h"

using skeleton_test::loadFixture;

namespace {

constexpr float kTol = 1e-3f;

class SkeletonAnimation : public ::testing::Test {
protected:
    void SetUp() override {
        data = loadFixture("moves.json");
        ASSERT_TRUE(data);
        sk = std::make_unique<eng::SkeletonInstance>(data);
    }
    // Poses the named animation at time t over the setup pose.
    void poseAt(const char* name, float t) {
        const eng::Animation* anim = data->findAnimation(name);
        ASSERT_TRUE(anim) << name;
        sk->setToSetupPose();
        eng::applyAnimation(*anim, t, *sk);
        sk->updateWorldTransform();
    }
    eng::Bone& arm() { return *sk->findBone("arm"); }
    std::shared_ptr<const eng::SkeletonData> data;
    std::unique_ptr<eng::SkeletonInstance> sk;
};

// arm setup: x 5, y 6, rotation 10, scale (2, 0.5), shear (1, 2).
TEST_F(SkeletonAnimation, LinearKeysAreRelativeToSetup) {
    struct Case { float t, rotation, x, y, scaleX, scaleY, shearX; };
    const Case cases[] = {
        {0.0f, 10, 5, 6, 2, 0.5f, 1},             // first keys equal setup
        {0.25f, 10 + 22.5f, 5 + 1.25f, 6 - 2.5f, 2, 0.5f, 1 + 2.5f}, // scale before its first key: setup
        {1.0f, 100, 10, -4, 2 * 2, 0.5f * 1.5f, 11},
        {2.5f, 100, 15, -14, 2 * 3, 0.5f * 2, 11}, // past the last keys: held
        {3.5f, 100, 15, 6 + 4, 6, 1, 11},         // translatey (applied after translate) sets y to setup + 4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        poseAt("linear", c.t);
        EXPECT_NEAR(arm().rotation, c.rotation, kTol);
        EXPECT_NEAR(arm().x, c.x, kTol);
        EXPECT_NEAR(arm().y, c.y, kTol);
        EXPECT_NEAR(arm().scaleX, c.scaleX, kTol);
        EXPECT_NEAR(arm().scaleY, c.scaleY, kTol);
        EXPECT_NEAR(arm().shearX, c.shearX, kTol);
        EXPECT_NEAR(arm().shearY, 2, kTol);
    }
    EXPECT_FLOAT_EQ(data->findAnimation("linear")->duration, 3.0f);
}

TEST_F(SkeletonAnimation, SteppedHoldsUntilNextKey) {
    const std::pair<float, float> cases[] = {{0.0f, 10}, {0.5f, 10}, {0.999f, 10}, {1.0f, 100}, {5.0f, 100}};
    for (auto [t, rotation] : cases) {
        poseAt("stepped", t);
        EXPECT_NEAR(arm().rotation, rotation, kTol) << t;
    }
}

// rotate: symmetric ease (0.25, 0) (0.75, 90) over 0..1 s, 0..90 degrees: the curve
// is point-symmetric about its middle, so t 0.5 gives 45, and t and 1 - t sum to 90.
// translate x: controls at a third and two thirds in both time and value make the
// cubic exactly linear: x(t) = 30 t. The 3.8 form of the same ease gives the same.
TEST_F(SkeletonAnimation, BezierCurvesKeepTheirShape) {
    poseAt("bezier", 0.5f);
    EXPECT_NEAR(arm().rotation, 10 + 45, kTol);
    for (float t : {0.1f, 0.3f, 0.8f}) {
        poseAt("bezier", t);
        float a = arm().rotation - 10;
        EXPECT_NEAR(arm().x, 5 + 30 * t, kTol) << t;
        poseAt("bezier", 1 - t);
        EXPECT_NEAR(a + arm().rotation - 10, 90, kTol) << t;
        EXPECT_LT(a < 45 ? a : 90 - a, 90 * (t < 0.5f ? t : 1 - t)) << "an ease is slower at the ends";
        poseAt("bezier38", t);
        EXPECT_NEAR(arm().rotation - 10, a, kTol) << t;
    }
    poseAt("bezier", 0.5f);
    EXPECT_NEAR(arm().y, 6 + 4, kTol); // y channel: its own symmetric ease 0..8, mid value at mid time
}

// A Bezier key is evaluated as the editor does: the curve sampled at the parameter
// 0.1, 0.2, ... 0.9 and the samples joined by straight lines in time (ten segments),
// not solved exactly.
// "cubic": controls (1, 0) (2, 0) over 0..3 s, 0..100 degrees: time = 3 s exactly and
//   value = 100 s^3, so the samples are (0.3, 0.1), (0.6, 0.8), (0.9, 2.7) ... (2.7, 72.9).
//   t 0.15: halfway to the first sample, 0.05 (exactly solved: 0.0125); t 0.3: 0.1 on the
//   sample; t 1.35: between (1.2, 6.4) and (1.5, 12.5), 9.45 (exact 9.1125);
//   t 2.85: between (2.7, 72.9) and (3, 100), 86.45 (exact 85.7375).
// "bezier" rotate, the ease (0.25, 0) (0.75, 90) over 0..1 s: samples at s 0.1 and 0.2 are
//   (0.082, 2.52) and (0.176, 9.36), so t 0.1 gives 2.52 + 0.018 / 0.094 * 6.84 = 3.82979
//   (exact 3.58098); t 0.05 gives 2.52 * 0.05 / 0.082 = 1.53659 (exact 1.02276);
//   t 0.8 lies between (0.721, 70.56) and (0.824, 80.64): 78.29126 (exact 78.47672).
TEST_F(SkeletonAnimation, BezierKeysFollowTheEditorsTenSegments) {
    struct Case { const char* anim; float t, degrees; };
    const Case cases[] = {
        {"cubic", 0.15f, 0.05f}, {"cubic", 0.3f, 0.1f}, {"cubic", 1.35f, 9.45f}, {"cubic", 2.85f, 86.45f},
        {"bezier", 0.05f, 1.53659f}, {"bezier", 0.1f, 3.82979f}, {"bezier", 0.8f, 78.29126f},
        {"bezier38", 0.1f, 3.82979f}, // the 3.8 form resolves to the same absolute controls
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.anim) + " at " + std::to_string(c.t));
        poseAt(c.anim, c.t);
        EXPECT_NEAR(arm().rotation - 10, c.degrees, kTol);
    }
}

TEST_F(SkeletonAnimation, AttachmentKeysShowHideAndShowAgain) {
    struct Case { float t; bool shown; };
    const Case cases[] = {{0.0f, false}, {0.1f, true}, {0.15f, true}, {0.2f, false}, {0.25f, false},
                          {0.3f, true}, {0.39f, true}, {0.4f, false}, {1.0f, false}};
    for (const Case& c : cases) {
        poseAt("attack", c.t);
        std::vector<float> verts;
        EXPECT_EQ(sk->getBoundingBoxWorldVertices(*sk->findSlot("attack_box"), verts), c.shown) << c.t;
    }
    // A key naming a skipped (mesh) attachment leaves the slot showing nothing.
    poseAt("attack", 0.55f);
    EXPECT_EQ(sk->findSlot("body")->attachmentName(), "body_alt");
    poseAt("attack", 0.65f);
    EXPECT_EQ(sk->findSlot("body")->attachment, nullptr);
    // Keys resolve through the active skin, then the default skin, every frame.
    ASSERT_TRUE(sk->setSkin("red"));
    auto bodyWidth = [&] {
        const eng::Attachment* a = sk->findSlot("body")->attachment;
        return a ? static_cast<const eng::RegionAttachment*>(a)->width : -1.0f;
    };
    poseAt("attack", 0.45f);
    EXPECT_EQ(bodyWidth(), 30); // setup "body", red's version
    poseAt("attack", 0.55f);
    EXPECT_EQ(bodyWidth(), 20); // "body_alt" is only in the default skin
    poseAt("attack", 0.45f);
    EXPECT_EQ(bodyWidth(), 30); // and back to setup on the next pose
    EXPECT_FLOAT_EQ(data->findAnimation("attack")->duration, 1.5f); // the skipped deform key counts
}

TEST_F(SkeletonAnimation, ColourAndDrawOrderKeys) {
    poseAt("attack", 0.5f);
    const eng::SkeletonColor c = sk->findSlot("body")->color;
    EXPECT_NEAR(c.r, 0.5f, kTol);
    EXPECT_NEAR(c.g, 0.0f, kTol);
    EXPECT_NEAR(c.b, 0.5f, kTol);
    EXPECT_NEAR(c.a, (128 / 255.0f + 1) / 2, kTol);
    const int body = data->findSlot("body"), box = data->findSlot("attack_box");
    EXPECT_EQ(sk->getDrawOrder(), (std::vector<int>{body, box}));
    poseAt("attack", 0.4f);
    EXPECT_EQ(sk->getDrawOrder(), (std::vector<int>{box, body}));
    EXPECT_NEAR(sk->findSlot("body")->color.r, 1 - 0.4f * 1, kTol);
    poseAt("attack", 0.9f); // a key without offsets returns to setup order
    EXPECT_EQ(sk->getDrawOrder(), (std::vector<int>{box, body}));
    sk->setToSetupPose();
    EXPECT_NEAR(sk->findSlot("body")->color.a, 128 / 255.0f, kTol);
}

} // namespace
