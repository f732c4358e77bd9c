// A fight's first frames stall on nothing: everything they draw was decoded while the
// loading went on, so from the first frame until both sides have landed their first
// blows (blood, blocks, kill words) no picture is decoded and no file is read.
#include <gtest/gtest.h>

#include "engine/core/file_utils.h"
#include "engine/render/texture_cache.h"
#include "enemies/boss.h"
#include "enemies/enemy.h"
#include "fighters/player.h"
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
