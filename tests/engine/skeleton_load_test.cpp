#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/skeleton/skeleton.h"
#include "skeleton_test_util.h"

using skeleton_test::loadAtlasFixture;
using skeleton_test::readFixture;

namespace {

std::string load(const std::string& text, const eng::Atlas* atlas = nullptr) {
    std::string error;
    auto data = eng::loadSkeletonData(text, "kunoichi.skel", atlas, 1.0f, &error);
    EXPECT_FALSE(data) << "loaded: " << text;
    return error;
}

const char* kBones = R"("bones": [{"name": "root"}, {"name": "hips", "parent": "root"}])";

std::string with(const std::string& rest) { return std::string("{") + kBones + (rest.empty() ? "" : ", " + rest) + "}"; }

TEST(SkeletonLoad, BadFilesNameFileAndItem) {
    struct Case { std::string text; const char* message; };
    const Case cases[] = {
        {"{\"bones\": [", "kunoichi.skel: JSON syntax error"},
        // A number beyond the range of a double (found by fuzz_skeleton) once escaped as an exception.
        {"1e390", "kunoichi.skel: JSON number out of range"},
        {R"({"bones": [{"name": "root", "x": -2e400}]})", "kunoichi.skel: JSON number out of range"},
        {"[1, 2]", "kunoichi.skel: the root must be an object"},
        {"{}", "kunoichi.skel: bones: the skeleton has no bones"},
        {R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "torso"}]})",
         "kunoichi.skel: bone 'arm': parent 'torso' does not exist"},
        {R"({"bones": [{"name": "root", "x": "3"}]})", "kunoichi.skel: bone 'root': 'x' must be a number"},
        {R"({"bones": [{"x": 3}]})", "kunoichi.skel: bones[0]: missing 'name'"},
        {R"({"bones": [{"name": "root"}, {"name": "root"}]})", "kunoichi.skel: bone 'root': defined twice"},
        {R"({"bones": [{"name": "root", "inherit": "sideways"}]})", "kunoichi.skel: bone 'root': unknown inherit mode 'sideways'"},
        {with(R"("slots": [{"name": "body_box", "bone": "torso"}])"),
         "kunoichi.skel: slot 'body_box': bone 'torso' does not exist"},
        {with(R"("slots": [{"name": "body", "bone": "hips", "color": "ff00zz"}])"), "kunoichi.skel: slot 'body': bad colour 'ff00zz'"},
        {with(R"("slots": [{"name": "body", "bone": "hips"}], "skins": [{"name": "default", "attachments": {"legs": {}}}])"),
         "kunoichi.skel: skin 'default': slot 'legs' does not exist"},
        {with(R"("slots": [{"name": "b", "bone": "hips"}], "skins": [{"name": "default", "attachments": {"b": {"b": {"type": "boundingbox", "vertexCount": 4, "vertices": [1, 0, 0]}}}}])"),
         "kunoichi.skel: skin 'default': slot 'b': attachment 'b': 'vertices' ends early"},
        {with(R"("slots": [{"name": "b", "bone": "hips"}], "skins": [{"name": "default", "attachments": {"b": {"b": {"type": "boundingbox", "vertexCount": 1, "vertices": [1, 7, 0, 0, 1]}}}}])"),
         "kunoichi.skel: skin 'default': slot 'b': attachment 'b': bone index 7"},
        {with(R"("slots": [{"name": "b", "bone": "hips"}], "skins": [{"name": "default", "attachments": {"b": {"b": {"height": 4}}}}])"),
         "kunoichi.skel: skin 'default': slot 'b': attachment 'b': missing 'width' or 'height'"},
        {with(R"("animations": {"attack": {"bones": {"sword": {"rotate": []}}}})"),
         "kunoichi.skel: animation 'attack': bone 'sword' does not exist"},
        {with(R"("animations": {"attack": {"slots": {"attack_box": {"attachment": []}}}})"),
         "kunoichi.skel: animation 'attack': slot 'attack_box' does not exist"},
        {with(R"("animations": {"a": {"bones": {"hips": {"rotate": [{"time": 1}, {"time": 0.5}]}}}})"),
         "kunoichi.skel: animation 'a': bone 'hips': rotate: key 1: time goes backwards"},
        {with(R"("animations": {"a": {"bones": {"hips": {"translate": [{"curve": [0, 0, 1, 1]}, {"time": 1}]}}}})"),
         "kunoichi.skel: animation 'a': bone 'hips': translate: key 0: 'curve' must hold 8 numbers"},
        {with(R"("animations": {"a": {"bones": {"hips": {"rotate": [{"curve": "wobbly"}]}}}})"),
         "kunoichi.skel: animation 'a': bone 'hips': rotate: key 0: unknown curve 'wobbly'"},
        {with(R"("animations": {"a": {"events": [{"name": "step"}]}})"),
         "kunoichi.skel: animation 'a': events: key 0: event 'step' does not exist"},
        // Huge offsets must be refused, neither wrapped around nor summed past the int limit.
        {with(R"("slots": [{"name": "a", "bone": "hips"}, {"name": "b", "bone": "hips"}], "animations": {"a": {"drawOrder": [{"offsets": [{"slot": "b", "offset": 2147483647}]}]}})"),
         "kunoichi.skel: animation 'a': drawOrder: key 0: offset of slot 'b' is out of range"},
        {with(R"("slots": [{"name": "a", "bone": "hips"}, {"name": "b", "bone": "hips"}], "animations": {"a": {"drawOrder": [{"offsets": [{"slot": "a", "offset": 4294967297}]}]}})"),
         "kunoichi.skel: animation 'a': drawOrder: key 0: 'offset' is out of range"},
        // Numbers beyond the range of the type they are read into are refused before
        // they are converted (the conversion itself would be undefined).
        {with(R"("slots": [{"name": "b", "bone": "hips"}], "skins": [{"name": "default", "attachments": {"b": {"b": {"type": "boundingbox", "vertexCount": 1, "vertices": [1e30, 0, 0, 0, 1]}}}}])"),
         "kunoichi.skel: skin 'default': slot 'b': attachment 'b': bad bone count in 'vertices'"},
        {with(R"("slots": [{"name": "b", "bone": "hips"}], "skins": [{"name": "default", "attachments": {"b": {"b": {"type": "boundingbox", "vertexCount": 1, "vertices": [1, -1e30, 0, 0, 1]}}}}])"),
         "kunoichi.skel: skin 'default': slot 'b': attachment 'b': bone index"},
        {R"({"bones": [{"name": "root", "x": 1e300}]})", "kunoichi.skel: bone 'root': 'x' is out of range"},
        {with(R"("animations": {"a": {"bones": {"hips": {"rotate": [{"time": 1e39}]}}}})"),
         "kunoichi.skel: animation 'a': bone 'hips': rotate: key 0: 'time' is out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error = load(c.text);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(SkeletonLoad, RegionMissingFromAtlasNamesIt) {
    auto atlas = loadAtlasFixture("hero.atlas");
    std::string error = load(readFixture("moves.json"), atlas.get()); // "body" is not in hero.atlas
    EXPECT_NE(error.find("kunoichi.skel: skin 'default': slot 'body': attachment 'body': region 'body' is not in the atlas"),
              std::string::npos) << error;
}

// Every prefix of a real file is either rejected with a message or (the whole
// file) loaded; none may crash or trip the sanitizers.
TEST(SkeletonLoad, TruncatedFilesFailCleanly) {
    const std::string full = readFixture("moves.json");
    for (size_t n = 0; n < full.size(); n += 7) {
        std::string error;
        auto data = eng::loadSkeletonData(full.substr(0, n), "moves.json", nullptr, 1.0f, &error);
        if (!data) {
            EXPECT_EQ(error.rfind("moves.json: ", 0), 0u) << error;
        }
    }
    EXPECT_TRUE(eng::loadSkeletonData(full, "moves.json", nullptr, 1.0f));
}

TEST(SkeletonLoad, ReadsSetupDataAndSkipsUnsupportedKinds) {
    auto data = skeleton_test::loadFixture("chain.json", nullptr, 2.0f);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->version, "4.2.22");
    EXPECT_FLOAT_EQ(data->width, 80); // bounds scale with the load scale
    const eng::BoneData& upper = data->bones[data->findBone("upper")];
    EXPECT_EQ(upper.parent, data->findBone("root"));
    EXPECT_FLOAT_EQ(upper.x, 6);
    EXPECT_FLOAT_EQ(upper.length, 24);
    EXPECT_FLOAT_EQ(upper.scaleY, 3); // scales are not lengths
    const eng::SlotData& arm = data->slots[data->findSlot("arm")];
    EXPECT_FLOAT_EQ(arm.color.g, 128 / 255.0f);
    EXPECT_FLOAT_EQ(arm.color.a, 1); // six digits: opaque
    auto moves = skeleton_test::loadFixture("moves.json");
    ASSERT_TRUE(moves);
    // The mesh attachment is skipped: the skin has no entry for it.
    EXPECT_EQ(moves->defaultSkin->getAttachment(moves->findSlot("body"), "body_mesh"), nullptr);
    EXPECT_NE(moves->defaultSkin->getAttachment(moves->findSlot("body"), "body_alt"), nullptr);
    EXPECT_EQ(moves->findAnimation("attack")->events.size(), 1u);
    EXPECT_EQ(moves->findAnimation("attack")->events[0].intValue, 3); // default from the event
    std::string error;
    EXPECT_FALSE(eng::loadSkeletonData("{}", "x.skel", nullptr, 0.0f, &error));
    EXPECT_EQ(error, "x.skel: load scale must be positive");
}

// A hostile file nesting arrays far deeper than any real animation must be refused,
// not walked until the stack runs out.
TEST(SkeletonLoad, DeepNestingFailsCleanly) {
    constexpr int kDepth = 100000;
    const std::string nested = std::string(kDepth, '[') + std::string(kDepth, ']');
    std::string error = load(with(R"("animations": {"a": {"extra": )" + nested + "}}"));
    EXPECT_NE(error.find("kunoichi.skel: animation 'a'"), std::string::npos) << error;
}


// Content made with features this runtime does not build still loads, but says so
// once, naming the file and every such feature, instead of skipping them silently.
TEST(SkeletonLoad, UnbuiltFeaturesWarnOnceNamingThem) {
    struct Case { std::string text; std::vector<std::string> features; };
    const std::string slot = R"("slots": [{"name": "s", "bone": "hips"}], )";
    const Case cases[] = {
        {with(""), {}},
        {with(R"("ik": [{"name": "leg", "bones": ["hips"], "target": "root"}])"), {"IK constraints"}},
        {with(R"("transform": [{"name": "t", "bones": ["hips"], "target": "root"}], "path": [{"name": "p", "bones": ["hips"], "target": "s"}])"),
         {"transform constraints", "path constraints"}},
        {with(slot + R"("skins": [{"name": "default", "attachments": {"s": {"m": {"type": "mesh"}, "l": {"type": "linkedmesh"}, "p": {"type": "path"}}}}])"),
         {"meshes", "path attachments"}},
        {with(slot + R"("animations": {"a": {"attachments": {"default": {"s": {"m": {"deform": [{"time": 1}]}}}}}})"),
         {"deform timelines"}},
        {with(slot + R"("animations": {"a": {"deform": {"default": {"s": {"m": [{"time": 1}]}}}}})"), {"deform timelines"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        testing::internal::CaptureStderr();
        std::string error;
        auto data = eng::loadSkeletonData(c.text, "kunoichi.skel", nullptr, 1.0f, &error);
        const std::string printed = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(data) << error;
        EXPECT_EQ(data->unbuiltFeatures, c.features);
        if (c.features.empty()) {
            EXPECT_EQ(printed, "");
            continue;
        }
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
        EXPECT_NE(printed.find("kunoichi.skel"), std::string::npos) << printed;
        for (const std::string& f : c.features) EXPECT_NE(printed.find(f), std::string::npos) << printed;
    }
}

} // namespace
