#include <gtest/gtest.h>

#include "engine/skeleton/atlas.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_json.h"
#include "skelauthor/skel_author.h"

namespace {

using skelauthor::Curve;

struct Authored {
    std::shared_ptr<eng::Atlas> atlas;
    std::shared_ptr<const eng::SkeletonData> data;
};

// A small fighter written the way content will be: author -> text -> runtime.
Authored authorFighter(float scale) {
    skelauthor::AtlasAuthor atlasAuthor;
    atlasAuthor.page("fighter.png", 256, 128)
        .region("torso", 0, 0, 40, 60, {.offsetX = 5, .offsetY = 10, .originalWidth = 50, .originalHeight = 80})
        .region("torso_red", 40, 0, 40, 60)
        .region("blade", 100, 0, 10, 50, {.rotate = true});

    skelauthor::SkeletonAuthor s;
    s.bone("root");
    s.bone("hips", "root").at(0, 100);
    s.bone("arm", "hips").at(20, 40).rotated(-90).withLength(50);
    s.slot("torso", "hips").shows("torso");
    s.slot("blade", "arm").shows("blade");
    s.slot("body_box", "hips").shows("body_box");
    s.slot("attack_box", "arm");
    s.region("torso", "torso", 50, 80, {.y = 20});
    s.region("torso", "torso", 50, 80, {.y = 20, .path = "torso_red"}, "red");
    s.region("blade", "blade", 10, 50, {.x = 25, .rotation = 90});
    s.box("body_box", -25, -100, 50, 160);
    s.box("attack_box", 0, -10, 60, 20);
    s.event("swing");
    auto& attack = s.animation("attack");
    attack.rotate("arm", 0, 0, Curve::easeInOut()).rotate("arm", 0.4, 90);
    attack.show("attack_box", "attack_box", 0.1, 0.2).show("attack_box", "attack_box", 0.3, 0.35);
    attack.event(0.1, "swing").lastsUntil(0.6);
    s.animation("idle").translate("hips", 0, 0, 0, Curve::stepped()).translate("hips", 0.5, 0, -4);

    Authored out;
    std::string error;
    out.atlas = eng::loadAtlas(atlasAuthor.toString(), "fighter.atlas", &error);
    EXPECT_TRUE(out.atlas) << error;
    if (!out.atlas) return out;
    out.data = eng::loadSkeletonData(s.toString(), "fighter.json", out.atlas.get(), scale, &error);
    EXPECT_TRUE(out.data) << error << "\n" << s.toString();
    return out;
}

TEST(SkeletonAuthor, RoundTripLoadsAndPoses) {
    Authored a = authorFighter(0.5f);
    ASSERT_TRUE(a.data);
    const eng::AtlasRegion* torso = a.atlas->findRegion("torso");
    ASSERT_TRUE(torso);
    EXPECT_EQ(torso->originalHeight, 80);
    EXPECT_EQ(torso->offsetY, 10);
    EXPECT_TRUE(a.atlas->findRegion("blade")->isRotated());
    EXPECT_FLOAT_EQ(a.data->findAnimation("attack")->duration, 0.6f);

    eng::SkeletonInstance sk(a.data);
    ASSERT_TRUE(sk.getAnimationState().setAnimation("attack", false));
    sk.update(0.2f);
    sk.pose();
    // Ease in-out at its middle: half of 90 degrees.
    EXPECT_NEAR(sk.findBone("arm")->rotation, -90 + 45, 1e-3f);
    // Body box: hips at (0, 50) after the 0.5 load scale; box corners (-12.5, -50) to (12.5, 30).
    std::vector<float> v;
    ASSERT_TRUE(sk.getBoundingBoxWorldVertices(*sk.findSlot("body_box"), v));
    const std::vector<float> expected = {-12.5f, 0, 12.5f, 0, 12.5f, 80, -12.5f, 80};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(v[i], expected[i], 1e-4f) << i;
    // Torso: 50 x 80 -> 25 x 40 points; packed 40 x 60 of 50 x 80 trimmed (5, 10):
    // k = 0.5; x1 = -12.5 + 2.5 = -10, y1 = -20 + 5 + 10 (y offset) = -5 -> world y 45.
    float corners[8];
    ASSERT_TRUE(sk.getRegionWorldVertices(*sk.findSlot("torso"), corners, nullptr));
    EXPECT_NEAR(corners[0], -10, 1e-4f);
    EXPECT_NEAR(corners[1], 45, 1e-4f);
    EXPECT_NEAR(corners[4], -10 + 20, 1e-4f);
    EXPECT_NEAR(corners[5], 45 + 30, 1e-4f);

    ASSERT_TRUE(sk.setSkin("red"));
    sk.pose();
    const auto* region = static_cast<const eng::RegionAttachment*>(sk.findSlot("torso")->attachment);
    ASSERT_TRUE(region && region->region);
    EXPECT_EQ(region->region->name, "torso_red");
}

// The character update counts a blow each time the attack box appears; two
// appearances in one animation give two blows, played frame by frame.
TEST(SkeletonAuthor, AttackBoxAppearancesCountAsBlows) {
    Authored a = authorFighter(1.0f);
    ASSERT_TRUE(a.data);
    eng::SkeletonInstance sk(a.data);
    bool done = false;
    sk.getAnimationState().setAnimation("attack", false, [&] { done = true; });
    int blows = 0;
    float lastWidth = 0;
    std::vector<float> v;
    for (int frame = 0; frame < 60 && !done; ++frame) {
        sk.update(1.0f / 60);
        sk.pose();
        float width = 0;
        if (sk.getBoundingBoxWorldVertices(*sk.findSlot("attack_box"), v)) {
            auto [lo, hi] = std::minmax({v[0], v[2], v[4], v[6]});
            width = hi - lo;
        }
        if (static_cast<int>(lastWidth) <= 0 && static_cast<int>(width) > 0) ++blows;
        lastWidth = width;
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(blows, 2);
}

TEST(SkeletonAuthor, DescriptionErrorsThrow) {
    skelauthor::SkeletonAuthor s;
    s.bone("root");
    s.slot("body", "torso");
    EXPECT_THROW(s.toJson(), std::invalid_argument);
    skelauthor::SkeletonAuthor t;
    t.bone("arm", "hips");
    EXPECT_THROW(t.toJson(), std::invalid_argument);
}

} // namespace
