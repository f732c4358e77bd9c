// The fight's rewarded videos through the game's own local video service, end to end:
// the emergency kit of a losing fight and the revive offer's free revive, each paid by
// a video that loads on the service's thread and is watched to the end.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "fight/fight_screens.h"
#include "fighters/player.h"
#include "platform/video_test_util.h"
#include "test_support/fight_screen_harness.h"

using test_support::FightScreenHarness;
using namespace video_test;

namespace {

constexpr int kFramesPerSecond = 60;

// Steps the fight until pred holds, for at most `seconds` of wall clock (the video
// service answers on its own thread, in real time).
bool stepUntilReal(FightScreenHarness& h, const std::function<bool()>& pred, double seconds = 20.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        h.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The screens connected as at launch, a video loaded by the local service, then the
// fight of zone 0, level 0 (not the first fight).
::testing::AssertionResult startWithAVideoLoaded(FightScreenHarness& h) {
    if (!h.isReady()) return ::testing::AssertionFailure() << "the harness did not start";
    h.usePlatformVideos();
    connectFightScreens();
    h.setFirstGame(false);
    if (!stepUntilReal(h, [] { return AppUtils::isVideoLoaded(); })) return ::testing::AssertionFailure() << "no video loaded";
    if (!h.start(0, 0)) return ::testing::AssertionFailure() << "no fight of zone 0, level 0";
    return ::testing::AssertionSuccess();
}

std::string topName() {
    BaseLayer* top = LayerManager::getInstance().getTopLayer();
    return top ? top->getSceneName() : "";
}

} // namespace

TEST(FightVideos, ALosingFightsKitOpensAfterAWatchedVideo) {
    FightScreenHarness h(13);
    LocalVideos videos(fastVideos());
    ASSERT_TRUE(startWithAVideoLoaded(h));
    GameLayer* fight = h.fight();
    Player* p = fight->getPlayer();
    fight->setEnemyAttacksSuspended(true); // no blow may blur what the item gives
    p->attacked(1, p->getMaxHp() * 6 / 10); // below half: the first kit's trigger
    h.step();
    eng::Node* kit = fight->getGameLayer()->getChildByName(GameLayer::kSosKitName);
    ASSERT_NE(kit, nullptr) << "a video is ready, so the kit comes";

    const int max = p->getMaxHp(), hp = p->getCurrentHp(), atk = p->getBaseAtk();
    const std::size_t children = p->getChildrenCount();
    for (const auto& child : kit->getChildren())
        if (auto* button = dynamic_cast<eng::Widget*>(child.get())) button->releaseUpEvent();
    EXPECT_EQ(topName(), "Waiting") << "the video plays over the waiting screen, the fight frozen";
    ASSERT_NE(overlay(), nullptr);
    EXPECT_TRUE(fight->isFrozen());

    ASSERT_TRUE(stepUntilReal(h, [&] { return p->getChildrenCount() == children + 2; })) << "the item and its effect";
    EXPECT_EQ(topName(), "Game");
    EXPECT_EQ(fight->getGameLayer()->getChildByName(GameLayer::kSosKitName), nullptr);
    ASSERT_TRUE(h.stepUntil([&] { return p->getChildrenCount() <= children + 1; }, 10 * kFramesPerSecond));
    // Whichever of the four it drew, it gave what it says.
    const bool blood = std::abs(p->getCurrentHp() - std::min(max, hp + max / 2)) <= 1;
    const bool heal = std::abs(p->getCurrentHp() - (hp + max / 100)) <= 1;
    const bool blessing = p->getRage() == 1.f;
    const bool berserk = p->getBaseAtk() == atk + atk / 5;
    EXPECT_TRUE(blood || heal || blessing || berserk)
        << "hp " << hp << " -> " << p->getCurrentHp() << " of " << max << ", rage " << p->getRage() << ", atk " << atk
        << " -> " << p->getBaseAtk();
}

TEST(FightVideos, TheFreeReviveAfterAWatchedVideoPutsHerBackOnHerFeet) {
    FightScreenHarness h(21);
    LocalVideos videos(fastVideos());
    ASSERT_TRUE(startWithAVideoLoaded(h));
    GameLayer* fight = h.fight();
    h.step();
    h.press(FightControl::Lose); // every enemy still to come: a revive is offered
    ASSERT_TRUE(h.stepUntil([] { return topName() == "Save"; }, 8 * kFramesPerSecond));
    auto* offer = LayerManager::getInstance().getTopLayer();
    auto* free = dynamic_cast<eng::Widget*>(offer->getChildByName("freeSaveButton"));
    ASSERT_TRUE(free && free->isVisible()) << "a ready video offers the free revive";
    free->releaseUpEvent();
    EXPECT_EQ(topName(), "Waiting");

    ASSERT_TRUE(stepUntilReal(h, [] { return topName() == "Game"; })) << "the offer and the waiting screen are gone";
    EXPECT_FALSE(fight->isGameOver());
    Player* p = fight->getPlayer();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getCurrentHp(), p->getMaxHp());
    EXPECT_FALSE(p->isDead());
    // The fight goes on: no defeat banner, no result screen.
    h.step(6 * kFramesPerSecond);
    EXPECT_EQ(topName(), "Game");
    EXPECT_FALSE(fight->isGameOver());
    EXPECT_NE(fight->getPlayer(), nullptr);
}
