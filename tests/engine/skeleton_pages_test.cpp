// A skeleton whose atlas spreads over several pages (as large figures' atlases do)
// draws every region from its own page, whichever order the pages come in the draw.
#include <gtest/gtest.h>

#include <string>

#include "render_fixture.h"
#include "engine/scene/node.h"
#include "engine/skeleton/atlas.h"
#include "engine/skeleton/skeleton_json.h"
#include "engine/skeleton/skeleton_node.h"
#include "skelauthor/skel_author.h"

namespace {

constexpr int kPage = 4; // pixels, each page one colour
constexpr eng::Color4B kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kClear{0, 0, 0, 255};

class SkeletonPagesTest : public rendertest::RenderTest {};

// Three 10 x 10 regions side by side at x 5, 20 and 35 (y 5..15), drawn in the order
// first page, second page, first page again.
TEST_F(SkeletonPagesTest, RegionsDrawFromTheirOwnPages) {
    ASSERT_TRUE(rendertest::writePng(path("parts.png"), kPage, kPage, [](int, int) { return kRed; }));
    ASSERT_TRUE(rendertest::writePng(path("parts2.png"), kPage, kPage, [](int, int) { return kBlue; }));
    skelauthor::AtlasAuthor atlasText;
    atlasText.page("parts.png", kPage, kPage).region("a", 0, 0, kPage, kPage).region("c", 0, 0, kPage, kPage);
    atlasText.page("parts2.png", kPage, kPage).region("b", 0, 0, kPage, kPage);
    skelauthor::SkeletonAuthor s;
    s.bone("root");
    const char* parts[] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) {
        s.slot(parts[i], "root").shows(parts[i]);
        s.region(parts[i], parts[i], 10, 10, {.x = 10.0 + 15 * i, .y = 10});
    }
    std::string error;
    std::shared_ptr<eng::Atlas> atlas = eng::loadAtlas(atlasText.toString(), "parts.atlas", &error);
    ASSERT_TRUE(atlas) << error;
    ASSERT_EQ(atlas->getPages().size(), 2u);
    auto data = eng::loadSkeletonData(s.toString(), "parts.skel", atlas.get(), 1.0f, &error);
    ASSERT_TRUE(data) << error;
    auto node = eng::SkeletonNode::createWithData(data, atlas, dir_);
    ASSERT_TRUE(node);
    auto root = eng::Node::create();
    root->addChild(node);

    renderer_->beginFrame(kClear);
    root->visit(*renderer_, eng::Affine::identity(), 1.0f);
    renderer_->endFrame();
    auto at = [&](int x, int y) { return renderer_->getPixel(x, kHeight - 1 - y); };
    EXPECT_TRUE(rendertest::near(at(10, 10), kRed));
    EXPECT_TRUE(rendertest::near(at(25, 10), kBlue));
    EXPECT_TRUE(rendertest::near(at(40, 10), kRed));
    EXPECT_TRUE(rendertest::near(at(50, 10), kClear));
}

} // namespace
