// SkeletonNode: scheduler-driven playback, completion callbacks (including ones that
// remove the node), bounding boxes through mirrored and scaled parents, drawing.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "render_fixture.h"
#include "scene_test_fixture.h"
#include "engine/skeleton/atlas.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_json.h"
#include "engine/skeleton/skeleton_node.h"
#include "test_support/skeleton_fixture.h"
#include "test_support/temp_dir.h"

using eng::RefPtr;
using eng::SkeletonNode;
namespace fx = skelfixture;

namespace {

struct Parsed {
    std::shared_ptr<eng::Atlas> atlas;
    std::shared_ptr<const eng::SkeletonData> data;
};

Parsed parse(const fx::Options& o = {}, float scale = 1.0f) {
    Parsed p;
    std::string error;
    p.atlas = eng::loadAtlas(fx::makeAtlas("page.png"), "test.atlas", &error);
    EXPECT_TRUE(p.atlas) << error;
    p.data = eng::loadSkeletonData(fx::makeSkeleton(o).toString(), "test.skel", p.atlas.get(), scale, &error);
    EXPECT_TRUE(p.data) << error;
    return p;
}

RefPtr<SkeletonNode> makeNode(const fx::Options& o = {}, float scale = 1.0f, const std::string& folder = {}) {
    Parsed p = parse(o, scale);
    return SkeletonNode::createWithData(p.data, p.atlas, folder);
}

class SkeletonNodeSceneTest : public SceneTest {};

// --- playback driven by the scheduler ---

TEST_F(SkeletonNodeSceneTest, AdvancesOnlyWhileRunningAndFollowsTimeScales) {
    auto node = makeNode();
    ASSERT_TRUE(node);
    ASSERT_TRUE(node->setAnimation("idle", true));
    const auto& state = node->getSkeleton().getAnimationState();
    frames(6);
    EXPECT_FLOAT_EQ(state.getTrackTime(), 0.0f) << "not in a scene: no updates";

    scene->addChild(node);
    frames(30);
    const float afterThirty = state.getTrackTime();
    EXPECT_NEAR(afterThirty, 30 * kDt, 1e-4);

    node->onExit(); // frozen with its screen
    frames(30);
    EXPECT_FLOAT_EQ(state.getTrackTime(), afterThirty);
    node->onEnter();
    frames(30);
    EXPECT_NEAR(state.getTrackTime(), afterThirty + 30 * kDt, 1e-4);

    director().getScheduler().setTimeScale(0.5f); // slow motion
    node->setTimeScale(3.0f);
    const float before = state.getTrackTime();
    frames(12);
    EXPECT_NEAR(state.getTrackTime() - before, 12 * kDt * 0.5 * 3.0, 1e-4);
    director().getScheduler().setTimeScale(1.0f);
}

TEST_F(SkeletonNodeSceneTest, RemovedWithCleanupAndAddedAgainKeepsPlaying) {
    auto node = makeNode();
    scene->addChild(node);
    node->setAnimation("idle", true);
    frames(3);
    node->removeFromParent(true); // cancels the schedule
    scene->addChild(node);
    const float before = node->getSkeleton().getAnimationState().getTrackTime();
    frames(3);
    EXPECT_NEAR(node->getSkeleton().getAnimationState().getTrackTime() - before, 3 * kDt, 1e-4);
}

// --- completion callbacks ---

TEST(SkeletonNodeTest, CompletionCallbacksOnTrackZero) {
    auto node = makeNode();
    std::vector<std::string> log;
    auto note = [&log](std::string what) { return [&log, what] { log.push_back(what); }; };

    // Missing names call back at once, from inside the call, for both forms.
    EXPECT_FALSE(node->setAnimation("no-such", false, note("missing-set")));
    EXPECT_FALSE(node->addAnimation("no-such", true, note("missing-add")));
    EXPECT_EQ(log, (std::vector<std::string>{"missing-set", "missing-add"}));
    EXPECT_EQ(node->getSkeleton().getAnimationState().getCurrentAnimation(), nullptr);

    log.clear();
    ASSERT_TRUE(node->setAnimation("walk", false, note("walk")));
    ASSERT_TRUE(node->addAnimation("idle", true, note("idle")));
    node->update(fx::kWalkLength * 0.9f);
    EXPECT_TRUE(log.empty());
    node->update(fx::kWalkLength * 0.2f); // walk ends; idle follows with no delay
    EXPECT_EQ(log, (std::vector<std::string>{"walk"}));
    EXPECT_EQ(node->getSkeleton().getAnimationState().getCurrentAnimation()->name, "idle");
    node->update(fx::kIdleLength * 2.0f); // a looping entry completes at every loop end
    EXPECT_EQ(log, (std::vector<std::string>{"walk", "idle", "idle"}));

    // setAnimation replaces the current entry and its queue: neither calls back.
    log.clear();
    node->addAnimation("walk", false, note("queued"));
    node->setAnimation("attack", false, note("attack"));
    node->update(fx::kAttackLength + fx::kWalkLength + 0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"attack"}));
}

TEST_F(SkeletonNodeSceneTest, CallbackMayRemoveItsOwnNode) {
    struct Case {
        const char* name;
        bool viaScheduler;  // else update() called straight from outside
        bool missingName;   // the callback runs inside setAnimation
    };
    for (const Case& c : {Case{"scheduler", true, false}, Case{"direct update", false, false},
                          Case{"missing name", false, true}}) {
        SCOPED_TRACE(c.name);
        auto parent = addNode();
        SkeletonNode* node = nullptr;
        {
            auto owned = makeNode();
            node = owned.get();
            parent->addChild(owned);
        } // only the parent holds it now
        int calls = 0;
        auto removeSelf = [node, &calls] {
            ++calls;
            node->removeFromParent(true);
            node->setAnimation("idle", true); // still usable until the callback returns
        };
        if (c.missingName) {
            node->setAnimation("no-such", false, removeSelf);
        } else {
            node->setAnimation("walk", false, removeSelf);
            if (c.viaScheduler) frames(40);
            else node->update(fx::kWalkLength + 0.01f);
        }
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(parent->getChildrenCount(), 0u);
        frames(2);
    }
}

// A fighter sets up its skeleton in its own constructor, before anyone holds it.
class ConstructedFighter : public SkeletonNode {
public:
    enum Call { Set, Add, SetMissing, Update };
    static inline int destroyed = 0;
    ConstructedFighter(const Parsed& p, Call call) {
        if (!setUp(p.data, p.atlas, {})) return;
        switch (call) {
        case Set: setAnimation("walk", false); break;
        case Add: addAnimation("walk", false); break;
        case SetMissing: setAnimation("no-such", false, [this] { ++missingCalls; }); break;
        case Update:
            setAnimation("walk", false);
            update(0.1f);
            break;
        }
    }
    ~ConstructedFighter() override { ++destroyed; }
    int missingCalls = 0;
};

TEST(SkeletonNodeTest, CallsOnANodeNobodyHoldsYetDoNotDestroyIt) {
    struct Case {
        const char* name;
        ConstructedFighter::Call call;
    };
    const Case cases[] = {
        {"setAnimation", ConstructedFighter::Set},
        {"addAnimation", ConstructedFighter::Add},
        {"missing name, called back at once", ConstructedFighter::SetMissing},
        {"update", ConstructedFighter::Update},
    };
    const Parsed p = parse();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConstructedFighter::destroyed = 0;
        RefPtr<ConstructedFighter> fighter(new ConstructedFighter(p, c.call));
        EXPECT_EQ(ConstructedFighter::destroyed, 0);
        EXPECT_EQ(fighter->getReferenceCount(), 1);
        if (c.call == ConstructedFighter::SetMissing) {
            EXPECT_EQ(fighter->missingCalls, 1);
        } else {
            ASSERT_NE(fighter->getSkeleton().getAnimationState().getCurrentAnimation(), nullptr);
            EXPECT_EQ(fighter->getSkeleton().getAnimationState().getCurrentAnimation()->name, "walk");
        }
        fighter = nullptr;
        EXPECT_EQ(ConstructedFighter::destroyed, 1) << "the first holder still ends its life";
    }
}

// --- bounding boxes ---

TEST(SkeletonNodeTest, BoundingBoxThroughMirroredScaledParent) {
    constexpr float kLoadScale = 0.5f, kNodeScale = 2.0f;
    const eng::Vec2 kCharacterPos{100, 50};
    auto root = eng::Node::create();
    auto character = eng::Node::create();
    character->setPosition(kCharacterPos);
    character->setRotationSkewY(180); // faces left
    root->addChild(character);
    auto node = makeNode({}, kLoadScale);
    node->setScale(kNodeScale);
    character->addChild(node);

    // Node space: the load scale applies, the node's own scale does not.
    std::vector<float> local;
    ASSERT_TRUE(node->getBoundingBoxWorldVertices("body_box", local));
    ASSERT_EQ(local.size(), 8u);
    const float w = fx::kBodyW * kLoadScale, h = fx::kBodyH * kLoadScale;
    const std::vector<float> wantLocal = {0, 0, w, 0, w, h, 0, h};
    for (size_t i = 0; i < local.size(); ++i) EXPECT_NEAR(local[i], wantLocal[i], 1e-4) << i;

    const eng::Slot* body = node->findSlot("body_box");
    ASSERT_NE(body, nullptr);
    // The character's own space: scaled by the node, not mirrored.
    auto inCharacter = node->getBoundingBoxRect(body, character.get());
    ASSERT_TRUE(inCharacter);
    const float sw = w * kNodeScale, sh = h * kNodeScale;
    EXPECT_NEAR(inCharacter->getMinX(), 0, 1e-4);
    EXPECT_NEAR(inCharacter->getMaxX(), sw, 1e-4);
    EXPECT_NEAR(inCharacter->getMaxY(), sh, 1e-4);
    // The character's parent: mirrored about the character's x.
    auto inParent = node->getBoundingBoxRect(body, root.get());
    ASSERT_TRUE(inParent);
    EXPECT_NEAR(inParent->getMinX(), kCharacterPos.x - sw, 1e-3);
    EXPECT_NEAR(inParent->getMaxX(), kCharacterPos.x, 1e-3);
    EXPECT_NEAR(inParent->getMinY(), kCharacterPos.y, 1e-3);
    EXPECT_NEAR(inParent->size.height, sh, 1e-3);
    // What a character does with the rectangle in its own space agrees.
    const eng::Rect viaCharacter = character->getNodeToParentTransform().applyToRect(*inCharacter);
    EXPECT_NEAR(viaCharacter.getMinX(), inParent->getMinX(), 1e-3);
    EXPECT_NEAR(viaCharacter.getMaxX(), inParent->getMaxX(), 1e-3);

    // A node that is not an ancestor goes through world space.
    auto other = eng::Node::create();
    other->setPosition(30, 20);
    other->setScale(0.5f);
    root->addChild(other);
    std::vector<eng::Vec2> inOther;
    ASSERT_TRUE(node->getBoundingBoxVertices(body, other.get(), inOther));
    const eng::Vec2 world = node->convertToWorldSpace({local[2], local[3]});
    const eng::Vec2 want = other->convertToNodeSpace(world);
    EXPECT_NEAR(inOther[1].x, want.x, 1e-3);
    EXPECT_NEAR(inOther[1].y, want.y, 1e-3);
}

TEST(SkeletonNodeTest, BoundingBoxAbsentWhileSlotShowsNothing) {
    auto node = makeNode();
    const eng::Slot* attack = node->findSlot("attack_box");
    ASSERT_NE(attack, nullptr);
    std::vector<float> out = {1, 2, 3};
    EXPECT_FALSE(node->getBoundingBoxWorldVertices(attack, out));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(node->getBoundingBoxRect(attack, nullptr));
    EXPECT_FALSE(node->getBoundingBoxWorldVertices("no-such-slot", out));
    EXPECT_FALSE(node->getBoundingBoxRect(nullptr, nullptr));
    EXPECT_FALSE(node->getBoundingBoxRect(node->findSlot("body"), nullptr)) << "a region is not a box";

    node->setAnimation("attack", false);
    node->update((fx::kAttackShow + fx::kAttackHide) / 2);
    auto shown = node->getBoundingBoxRect(attack, node.get());
    ASSERT_TRUE(shown);
    EXPECT_NEAR(shown->getMinX(), fx::kAttackX, 1e-4);
    EXPECT_NEAR(shown->size.width, fx::kAttackW, 1e-4);
    node->update(fx::kAttackHide - fx::kAttackShow);
    EXPECT_FALSE(node->getBoundingBoxRect(attack, node.get()));
}

// --- drawing ---

class SkeletonNodeDrawTest : public rendertest::RenderTest {
protected:
    void SetUp() override {
        rendertest::RenderTest::SetUp();
        ASSERT_TRUE(fx::writePage(path("page.png")));
    }
    void drawScene(eng::Node& root) {
        renderer_->beginFrame(kClear);
        root.visit(*renderer_, eng::Affine::identity(), 1.0f);
        renderer_->endFrame();
    }
    // Pixel at a design point (viewport scale 1, no offset).
    eng::Color4B at(float x, float y) {
        return renderer_->getPixel(static_cast<int>(x), kHeight - 1 - static_cast<int>(y));
    }
    static constexpr eng::Color4B kClear{0, 0, 0, 255};
};

TEST_F(SkeletonNodeDrawTest, RegionDrawsItsTexelsUprightAndMirrored) {
    constexpr eng::Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255};
    auto root = eng::Node::create();
    auto upright = makeNode({}, 1.0f, dir_);
    ASSERT_TRUE(upright);
    upright->setPosition(5, 5); // covers x 5..25, y 5..15
    root->addChild(upright);
    auto character = eng::Node::create();
    character->setPosition(55, 25);
    character->setRotationSkewY(180); // child covers x 35..55, y 25..35, picture flipped
    root->addChild(character);
    auto mirrored = makeNode({}, 1.0f, dir_);
    character->addChild(mirrored);
    drawScene(*root);

    EXPECT_TRUE(rendertest::near(at(8, 10), kRed));    // left half of the picture
    EXPECT_TRUE(rendertest::near(at(22, 10), kGreen)); // right half
    EXPECT_TRUE(rendertest::near(at(2, 10), kClear));
    EXPECT_TRUE(rendertest::near(at(28, 10), kClear));
    EXPECT_TRUE(rendertest::near(at(15, 18), kClear));
    EXPECT_TRUE(rendertest::near(at(38, 30), kGreen)); // mirrored: right half now on the left
    EXPECT_TRUE(rendertest::near(at(52, 30), kRed));
    EXPECT_TRUE(rendertest::near(at(58, 30), kClear));
}

TEST_F(SkeletonNodeDrawTest, TintMultipliesNodeSlotAndAttachmentColours) {
    struct Case {
        const char* name;
        fx::Options options;
        eng::Color3B nodeColor;
        std::uint8_t opacity;
        eng::Color4B wantLeft, wantRight; // over the black clear colour
    };
    const Case cases[] = {
        {"plain", {}, {255, 255, 255}, 255, {255, 0, 0, 255}, {0, 255, 0, 255}},
        {"node colour", {}, {128, 255, 255}, 255, {128, 0, 0, 255}, {0, 255, 0, 255}},
        {"slot colour", {.slotColor = "FF80FFFF"}, {255, 255, 255}, 255, {255, 0, 0, 255}, {0, 128, 0, 255}},
        {"all three", {.slotColor = "80FFFFFF", .regionColor = "FF80FFFF"}, {255, 255, 255}, 255, {128, 0, 0, 255},
         {0, 128, 0, 255}},
        {"opacity", {}, {255, 255, 255}, 128, {128, 0, 0, 255}, {0, 128, 0, 255}},
        {"slot alpha", {.slotColor = "FFFFFF80"}, {255, 255, 255}, 255, {128, 0, 0, 255}, {0, 128, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto root = eng::Node::create();
        auto node = makeNode(c.options, 1.0f, dir_);
        ASSERT_TRUE(node);
        node->setPosition(5, 5);
        node->setColor(c.nodeColor);
        node->setOpacity(c.opacity);
        root->addChild(node);
        drawScene(*root);
        EXPECT_TRUE(rendertest::near(at(8, 10), c.wantLeft));
        EXPECT_TRUE(rendertest::near(at(22, 10), c.wantRight));
    }
}

TEST_F(SkeletonNodeDrawTest, HiddenOrMissingPictureNeverCrashes) {
    auto root = eng::Node::create();
    auto node = makeNode({}, 1.0f, path("no-such-folder"));
    node->setPosition(5, 5);
    node->setDebugBoundingBoxes(true);
    root->addChild(node);
    // page.png is not beside the (pretend) atlas nor on the search paths: the checker shows.
    auto litPixels = [&] {
        int lit = 0;
        for (int x = 0; x < kWidth; ++x)
            for (int y = 0; y < kHeight; ++y) lit += !rendertest::near(at(static_cast<float>(x), static_cast<float>(y)), kClear);
        return lit;
    };
    drawScene(*root);
    EXPECT_GT(litPixels(), 0);
    node->setVisible(false);
    drawScene(*root);
    EXPECT_EQ(litPixels(), 0);
}

// --- creation from files ---

TEST(SkeletonNodeFilesTest, CreateWithFilesAndItsErrors) {
    test_support::TempDir dir;
    {
        std::ofstream(dir.file("hero.skel")) << fx::makeSkeleton().toString();
        std::ofstream(dir.file("hero.atlas")) << fx::makeAtlas("hero.png");
        std::ofstream(dir.file("broken.skel")) << "{ \"bones\": [ {\"name\": 3} ] }";
    }
    auto node = SkeletonNode::createWithFiles(dir.file("hero.skel"), dir.file("hero.atlas"), 0.5f);
    ASSERT_TRUE(node);
    std::vector<float> box;
    ASSERT_TRUE(node->getBoundingBoxWorldVertices("body_box", box));
    EXPECT_NEAR(box[4], fx::kBodyW * 0.5f, 1e-4);
    EXPECT_FALSE(node->setSkin("no-such-skin"));

    EXPECT_FALSE(SkeletonNode::createWithFiles(dir.file("missing.skel"), dir.file("hero.atlas"), 1.0f));
    EXPECT_FALSE(SkeletonNode::createWithFiles(dir.file("hero.skel"), dir.file("missing.atlas"), 1.0f));
    EXPECT_FALSE(SkeletonNode::createWithFiles(dir.file("broken.skel"), dir.file("hero.atlas"), 1.0f));
    EXPECT_FALSE(SkeletonNode::createWithFiles(dir.file("hero.skel"), dir.file("hero.atlas"), 0.0f));
    EXPECT_FALSE(SkeletonNode::createWithData(nullptr, nullptr));
}

} // namespace
