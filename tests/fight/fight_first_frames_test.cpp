// A fight's first frames stall on nothing: everything they draw was decoded while the
// loading went on, so from the first frame until both sides have landed their first
// blows (blood, blocks, kill words) no picture is decoded and no file is read. The same
// holds for a fight started at once from the result screens: its wait falls in the tap.
#include <gtest/gtest.h>

#include "engine/core/file_utils.h"
#include "engine/render/texture_cache.h"
#include "enemies/boss.h"
#include "enemies/enemy.h"
#include "data/skeleton_manager.h"
#include "fighters/player.h"
#include "game/screen_test_util.h"
#include "screens/defeated_layer.h"
#include "screens/victory_layer.h"
#include "test_support/fight_bot.h"
#include "test_support/fight_screen_harness.h"

using test_support::FightScreenHarness;

namespace {

constexpr int kFramesPerSecond = 60;
constexpr int kAfterFirstHits = 3 * kFramesPerSecond; // the effects of those blows play out
constexpr int kGiveUp = 90 * kFramesPerSecond;

bool anyFoeHurt(GameLayer& fight) {
    if (Boss* boss = fight.getBoss(); boss && boss->getHp() < 1.f) return true;
    if (eng::Node* enemies = fight.getEnemyContainer())
        for (const auto& child : enemies->getChildren())
            if (auto* e = dynamic_cast<Enemy*>(child.get()); e && e->getHp() < 1.f) return true;
    return false;
}

} // namespace

TEST(FightFirstFrames, DecodeNoPictureAndReadNoFileUntilBothSidesHaveHit) {
    struct Case {
        int zone, level;
        const char* what;
    };
    for (const Case c : {Case{0, 0, "zombie pirates"}, Case{0, 4, "Sahagin"}, Case{1, 7, "Harpy"},
                         Case{2, 4, "Lamia"}, Case{2, 8, "Fenrir"}}) {
        SCOPED_TRACE(c.what);
        FightScreenHarness f;
        ASSERT_TRUE(f.isReady());
        ASSERT_TRUE(LevelManager::getInstance().setCurrentZone(static_cast<unsigned>(c.zone)));
        ASSERT_TRUE(LevelManager::getInstance().getCurrentZone()->setCurrentLevel(static_cast<unsigned>(c.level)));
        loadFightAssets(); // what the loading screen reads for this level
        ASSERT_TRUE(f.start(c.zone, c.level));
        const unsigned long reads = eng::FileUtils::getReadCount();
        const unsigned long decodes = eng::TextureCache::getDecodeCount();

        test_support::FightBot bot;
        bot.useSkills = false; // plain blows, so that the foes hit back
        bool given = false, taken = false;
        f.onFrame = [&](GameLayer& fight) {
            bot(fight);
            given = given || anyFoeHurt(fight);
            taken = taken || fight.getPlayer()->getHp() < 1.f;
        };
        ASSERT_TRUE(f.stepUntil([&] { return given && taken; }, kGiveUp));
        f.step(kAfterFirstHits);
        EXPECT_EQ(eng::TextureCache::getDecodeCount(), decodes) << "a picture was decoded during the fight";
        EXPECT_EQ(eng::FileUtils::getReadCount(), reads) << "a file was read during the fight";
    }
}

TEST(FightFirstFrames, NextAndRetryFromTheResultScreensDecodeNothingInTheFight) {
    FightScreenHarness f;
    ASSERT_TRUE(f.isReady());
    ASSERT_TRUE(LevelManager::getInstance().setCurrentZone(0));
    ASSERT_TRUE(LevelManager::getInstance().getCurrentZone()->setCurrentLevel(3));
    loadFightAssets(); // level 3 shows no Sahagin
    ASSERT_TRUE(f.start(0, 3));
    f.step(5);
    auto counts = [] { return std::make_pair(eng::FileUtils::getReadCount(), eng::TextureCache::getDecodeCount()); };
    auto fightRunsClean = [&](const char* what) {
        const auto before = counts();
        f.step(2 * kFramesPerSecond);
        EXPECT_EQ(counts(), before) << what << ": the fight's first frames read or decoded";
    };

    SaveManager::getInstance().setInt(SaveKey::LevelReached, 4);
    // As after a level none of whose skeletons the next one shows: every page must be
    // decoded again (the ones this fight's nodes hold go with them).
    SkeletonManager::getInstance().unloadPagesExcept({});
    LayerManager::getInstance().pushLayer(VictoryLayer::create());
    f.step(1);
    auto before = counts();
    ASSERT_TRUE(screen_test::tapWidget(f.getHarness(), "next"));
    EXPECT_EQ(screen_test::topName(), "Game") << "the next fight comes at once";
    EXPECT_GT(eng::TextureCache::getDecodeCount(), before.second) << "the next level's pages were decoded in the tap";
    EXPECT_EQ(LevelManager::getInstance().getCurrentZone()->getCurrentLevelIndex(), 4);
    fightRunsClean("next");

    LayerManager::getInstance().pushLayer(DefeatedLayer::create());
    f.step(1);
    ASSERT_TRUE(screen_test::tapWidget(f.getHarness(), "retry"));
    EXPECT_EQ(screen_test::topName(), "Game") << "the retried fight comes at once";
    fightRunsClean("retry");
}
