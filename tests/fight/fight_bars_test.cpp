// The fight on a phone wider than the design area (2.22:1: the whole 1280 x 720 canvas
// with bars at the sides). The fight's world is wider than the screen, so its
// scenery, fighters, effects and kill words would reach into the bars as the camera
// moves: they must not, the fighter must stay inside the design area at both ends of
// the arena, and a popup's dim must cover everything that is not bar.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/renderer.h"
#include "fight/fight_screens.h"
#include "fighters/player.h"
#include "test_support/fight_bot.h"
#include "test_support/fight_screen_harness.h"

using test_support::FightScreenHarness;

namespace {

// 2.22:1 at a quarter of the design scale: the canvas is 320 x 180 pixels, with a
// 40-pixel bar on each side.
constexpr eng::Size kWideFrame{400, 180};
constexpr int kBarWidth = 40;
constexpr float kDesignWidth = 1280.f;

struct Frame {
    std::vector<std::uint8_t> rgba;
    int width = 0;
    int height = 0;
};

Frame grab(FightScreenHarness& h) {
    eng::Renderer& r = h.getHarness().getBackend().getRenderer();
    return {r.readPixels(), r.getPixelWidth(), r.getPixelHeight()};
}

bool isBar(const Frame& f, int x) { return x < kBarWidth || x >= f.width - kBarWidth; }

// The first bar pixel that is not opaque black, as text ("" when there is none).
std::string dirtyBarPixel(const Frame& f) {
    for (int y = 0; y < f.height; ++y) {
        for (int x = 0; x < f.width; ++x) {
            if (!isBar(f, x)) continue;
            const std::uint8_t* p = f.rgba.data() + (static_cast<std::size_t>(y) * f.width + x) * 4;
            if (p[0] || p[1] || p[2] || p[3] != 255) {
                return "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " + std::to_string(p[0]) + "," +
                       std::to_string(p[1]) + "," + std::to_string(p[2]) + "," + std::to_string(p[3]);
            }
        }
    }
    return "";
}

// Mean brightness of the design area (0..255 a channel).
double canvasBrightness(const Frame& f) {
    double sum = 0;
    int n = 0;
    for (int y = 0; y < f.height; ++y) {
        for (int x = kBarWidth; x < f.width - kBarWidth; ++x) {
            const std::uint8_t* p = f.rgba.data() + (static_cast<std::size_t>(y) * f.width + x) * 4;
            sum += (p[0] + p[1] + p[2]) / 3.0;
            ++n;
        }
    }
    return sum / n;
}

// Her body box, in design points (the scene's space), left and right edges.
std::pair<float, float> bodyOnScreen(GameLayer& fight) {
    Player* player = fight.getPlayer();
    const eng::Rect box = player->getBodyBox();
    const eng::Vec2 a = player->getParent()->convertToWorldSpace({box.getMinX(), box.getMinY()});
    const eng::Vec2 b = player->getParent()->convertToWorldSpace({box.getMaxX(), box.getMaxY()});
    return {std::min(a.x, b.x), std::max(a.x, b.x)};
}

} // namespace

TEST(FightBars, NothingOfTheFightReachesTheBarsAndSheStaysInsideTheDesignArea) {
    FightScreenHarness h(3, {}, kWideFrame);
    ASSERT_TRUE(h.isReady());
    h.setFirstGame(false);
    ASSERT_TRUE(h.start(0, 0));
    GameLayer* fight = h.fight();
    ASSERT_NE(fight, nullptr);

    int checked = 0;
    auto checkBars = [&](const char* phase) {
        const Frame f = grab(h);
        ASSERT_EQ(f.width, static_cast<int>(kWideFrame.width));
        const std::string dirty = dirtyBarPixel(f);
        ASSERT_EQ(dirty, "") << phase << ", frame " << fight->getFrameCount();
        ++checked;
    };

    // She fights (blows, blood, kill words, dropped items), then walks to each end of
    // the arena, where the camera stops and the scenery beyond the world would show.
    test_support::FightBot bot;
    h.onFrame = [&bot](GameLayer& g) { bot(g); };
    for (int i = 0; i < 360 && fight->getKills() < 2 && !HasFatalFailure(); ++i) {
        h.step(10);
        checkBars("fighting");
    }
    // A few frames more: the kill words and what the last blow dropped.
    for (int i = 0; i < 6 && !HasFatalFailure(); ++i) {
        h.step(10);
        checkBars("after a kill");
    }
    ASSERT_GE(fight->getKills(), 2) << "the fight saw no kills: its words and effects went unchecked";
    h.onFrame = nullptr;
    h.release(FightControl::Left);
    h.release(FightControl::Right);

    for (const FightControl walk : {FightControl::Right, FightControl::Left}) {
        const bool right = walk == FightControl::Right;
        SCOPED_TRACE(right ? "at the right end" : "at the left end");
        h.press(walk);
        for (int i = 0; i < 30 && !HasFatalFailure(); ++i) {
            h.step(10);
            checkBars(right ? "walking right" : "walking left");
            const auto [left, rightEdge] = bodyOnScreen(*fight);
            EXPECT_GE(left, 0.f);
            EXPECT_LE(rightEdge, kDesignWidth);
        }
        h.release(walk);
        const auto [left, rightEdge] = bodyOnScreen(*fight);
        // She got to the end: the screen's edge, not short of it.
        if (right) {
            EXPECT_GT(rightEdge, kDesignWidth - 60.f);
        } else {
            EXPECT_LT(left, 60.f);
        }
    }
    EXPECT_GT(checked, 100);
}

TEST(FightBars, ThePauseDimsTheWholeDesignAreaAndTheBarsStayBlack) {
    FightScreenHarness h(3, {}, kWideFrame);
    ASSERT_TRUE(h.isReady());
    connectFightScreens();
    h.setFirstGame(false);
    ASSERT_TRUE(h.start(0, 0));
    h.step(90);
    const Frame before = grab(h);
    h.getHarness().pressKey(eng::KeyCode::Back);
    h.getHarness().releaseKey(eng::KeyCode::Back);
    ASSERT_EQ(LayerManager::getInstance().getTopLayer()->getSceneName(), "Pause");
    h.step(2);
    const Frame paused = grab(h);
    EXPECT_EQ(dirtyBarPixel(paused), "");
    // The dim reaches the canvas's four corners, not only its middle.
    auto brightness = [](const Frame& f, int x, int y) {
        const std::uint8_t* p = f.rgba.data() + (static_cast<std::size_t>(y) * f.width + x) * 4;
        return p[0] + p[1] + p[2];
    };
    const int right = static_cast<int>(kWideFrame.width) - kBarWidth - 1;
    const int bottom = static_cast<int>(kWideFrame.height) - 1;
    for (const auto& [x, y] : {std::pair{kBarWidth, 0}, std::pair{right, 0}, std::pair{kBarWidth, bottom}, std::pair{right, bottom}}) {
        SCOPED_TRACE("pixel " + std::to_string(x) + ", " + std::to_string(y));
        if (brightness(before, x, y) > 30) {
            EXPECT_LT(brightness(paused, x, y), brightness(before, x, y) * 0.6);
        }
    }
    EXPECT_LT(canvasBrightness(paused), canvasBrightness(before) * 0.6);
}
