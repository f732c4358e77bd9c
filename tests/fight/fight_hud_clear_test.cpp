// The HUD never covers her: a fighter standing anywhere on the ground line is whole in
// a fight frame. Posed at both ends of the arena and under the controls, the pixels of
// her body box are the same drawn with the HUD and without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/platform/headless_backend.h"
#include "engine/render/renderer.h"
#include "engine/scene/director.h"
#include "fighters/player.h"
#include "test_support/fight_screen_harness.h"

using test_support::FightScreenHarness;

namespace {

// The frame as drawn now, with the HUD shown or hidden (no step between the two).
std::vector<std::uint8_t> drawFrame(FightScreenHarness& h, bool hud) {
    GameLayer* f = h.fight();
    f->getHudLayer()->setVisible(hud);
    eng::Director& director = eng::Director::getInstance();
    eng::HeadlessBackend& backend = h.getHarness().getBackend();
    backend.renderFrame(*director.getRunningScene(), director.getViewFit());
    f->getHudLayer()->setVisible(true);
    return backend.getRenderer().readPixels();
}

TEST(FightHud, SheIsWholeOnTheGroundLineAtBothEndsAndUnderTheControls) {
    FightScreenHarness h;
    ASSERT_TRUE(h.isReady());
    h.setFirstGame(false);
    // One foe, far off in time, so nothing stands in front of her or moves her.
    const int level = h.addLevel(
        0, FightScreenHarness::makeLevel({{{EnemyParamType::ZombiePirate01, EnemyParamPos::RightOutside, 600.f}}}));
    ASSERT_TRUE(h.start(0, level));
    h.step(300); // the level banner has played and gone

    const eng::ViewFit& fit = eng::Director::getInstance().getViewFit();
    const int w = int(fit.frameSize.width), hgt = int(fit.frameSize.height);
    // World x: the left end, the right end, and where the camera puts her under the
    // skills and the attack button (the camera stops at the arena's right end).
    const struct {
        const char* where;
        float x;
    } poses[] = {{"left end", 40.f}, {"right end", GameLayer::kWorldWidth - 40.f}, {"under the skills", 1700.f},
                 {"under the attack button", 1900.f}, {"middle", 1040.f}};
    for (const auto& pose : poses) {
        SCOPED_TRACE(pose.where);
        Player* p = h.fight()->getPlayer();
        p->setPositionX(pose.x);
        h.step(90); // the camera catches up; she stands idle
        const eng::Rect body = p->getBodyBox();
        ASSERT_GT(body.size.width, 0.f);
        // Her box on the frame (the game layer is the world; the camera moves it).
        const eng::Node* world = h.fight()->getGameLayer();
        const eng::Vec2 a = fit.convertDesignToFrame(world->convertToWorldSpace(body.origin));
        const eng::Vec2 b = fit.convertDesignToFrame(
            world->convertToWorldSpace({body.origin.x + body.size.width, body.origin.y + body.size.height}));
        const int x0 = std::max(0, int(std::min(a.x, b.x))), x1 = std::min(w, int(std::max(a.x, b.x)) + 1);
        const int y0 = std::max(0, int(std::min(a.y, b.y))), y1 = std::min(hgt, int(std::max(a.y, b.y)) + 1);
        ASSERT_LT(x0, x1);
        ASSERT_LT(y0, y1);

        const std::vector<std::uint8_t> with = drawFrame(h, true), without = drawFrame(h, false);
        int covered = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
                if (!std::equal(with.begin() + long(i), with.begin() + long(i) + 3, without.begin() + long(i))) ++covered;
            }
        EXPECT_EQ(covered, 0) << "pixels of her box the HUD changes, at frame box (" << x0 << ", " << y0 << ") - (" << x1
                              << ", " << y1 << ")";
    }
}

} // namespace
