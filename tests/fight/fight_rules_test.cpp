// The fight loop's rules played out on the fight screen: the boss's fall, waves,
// the revive offer, what a defeat pays, drops, kill words and the rage carried on.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/kv_store.h"
#include "fighters/collectible_object.h"
#include "fighters/player.h"
#include "test_support/fight_bot.h"
#include "test_support/fight_screen_harness.h"

using test_support::FightBot;
using test_support::FightScreenHarness;
using Entry = FightScreenHarness::Entry;

namespace {

constexpr int kFramesPerSecond = 60;

// count waves of one zombie each, from alternate sides; each waits `delay` seconds
// after its wave comes, so the one before it is usually gone when it walks in.
Level oneByOne(int count, float delay, int exp = 100) {
    std::vector<std::vector<Entry>> waves;
    for (int i = 0; i < count; ++i)
        waves.push_back({{EnemyParamType::ZombiePirate01, i % 2 ? EnemyParamPos::RightOutside : EnemyParamPos::LeftOutside,
                          i == 0 ? 0.f : delay}});
    return FightScreenHarness::makeLevel(waves, exp);
}

// She cannot lose by blows and kills with every one.
void makeInvincible(Player* p) {
    p->increaseHpValue(10'000'000);
    p->addAtk(10'000'000);
}

int findZone(const std::string& name) {
    const auto& zones = LevelManager::getInstance().getZones();
    for (std::size_t i = 0; i < zones.size(); ++i)
        if (zones[i].getName() == name) return static_cast<int>(i);
    return -1;
}

} // namespace

TEST(FightRules, TheBossFallingKillsItsEscortWithoutRewardsAndVictoryWaitsForItsDeath) {
    FightScreenHarness h(5);
    ASSERT_TRUE(h.isReady());
    h.setFirstGame(false);
    const int level = h.addLevel(0, FightScreenHarness::makeLevel({{{EnemyParamType::ZombiePirate01, EnemyParamPos::LeftOutside, 0.f},
                                                                   {EnemyParamType::ZombiePirate01, EnemyParamPos::LeftOutside, 2.f},
                                                                   {EnemyParamType::ZombiePirate01, EnemyParamPos::LeftOutside, 4.f}}},
                                                                  100, BossType::Sahagin));
    ASSERT_TRUE(h.start(0, level));
    GameLayer* fight = h.fight();
    ASSERT_TRUE(fight->getBoss());
    EXPECT_EQ(fight->getMusic(), "bgm6.mp3") << "a mini boss has its own music";
    makeInvincible(fight->getPlayer());
    FightBot bot;
    bot.bossOnly = true;
    bot.useSkills = bot.useSpecial = false;
    h.onFrame = [&bot](GameLayer& f) { bot(f); };

    bool fell = false;
    for (int frame = 0; frame < 120 * kFramesPerSecond && !fell; ++frame) {
        Boss* boss = fight->getBoss();
        ASSERT_TRUE(boss);
        const int gold = fight->getGoldEarned(), streak = fight->getKillStreak();
        const std::size_t items = fight->getItemContainer()->getChildrenCount();
        int escortAlive = 0;
        for (const auto& c : fight->getEnemyContainer()->getChildren())
            if (static_cast<Enemy*>(c.get())->getCurrentHp() > 0) ++escortAlive;
        const bool wasAlive = boss->getCurrentHp() > 0;
        h.step();
        if (!wasAlive || boss->getCurrentHp() > 0) continue;
        fell = true;
        ASSERT_GT(escortAlive, 0) << "the case needs an escort on the field when the boss falls";
        for (const auto& c : fight->getEnemyContainer()->getChildren())
            EXPECT_EQ(static_cast<Enemy*>(c.get())->getCurrentHp(), 0) << "every enemy dies in the boss's frame";
        EXPECT_EQ(fight->getGoldEarned(), gold) << "no gold for the escort";
        EXPECT_EQ(fight->getKillStreak(), streak) << "no kill streak";
        EXPECT_EQ(fight->getItemContainer()->getChildrenCount(), items) << "no item";
        EXPECT_FALSE(fight->isGameOver()) << "victory waits for the boss's death to finish";
    }
    ASSERT_TRUE(fell);
    // Held: the fight lets go of the boss in the frame it sees the dead flag, and wins.
    eng::RefPtr<Boss> boss(fight->getBoss());
    ASSERT_TRUE(boss);
    int framesDying = 0;
    while (!fight->isGameOver()) {
        ASSERT_LT(++framesDying, 20 * kFramesPerSecond) << "the boss never finishes dying";
        EXPECT_FALSE(boss->isDead());
        h.step();
    }
    EXPECT_TRUE(boss->isDead()) << "victory came with the dead flag";
    EXPECT_GT(framesDying, 1) << "the death animation plays first";
    EXPECT_EQ(fight->getBoss(), nullptr);
}

TEST(FightRules, TheNextWaveComesWhileOneEnemyRemainsAndWaitsWhileTwoDo) {
    FightScreenHarness h(11);
    ASSERT_TRUE(h.isReady());
    h.setFirstGame(false);
    const int level = h.addLevel(0, FightScreenHarness::makeLevel({
        {{EnemyParamType::ZombiePirate01, EnemyParamPos::LeftOutside}, {EnemyParamType::ZombiePirate01, EnemyParamPos::RightOutside},
         {EnemyParamType::ZombiePirate01, EnemyParamPos::LeftOutside, 3.f}},
        {{EnemyParamType::ZombiePirate01, EnemyParamPos::RightOutside}, {EnemyParamType::ZombiePirate01, EnemyParamPos::LeftOutside}},
        {{EnemyParamType::ZombiePirate01, EnemyParamPos::RightOutside}},
    }));
    ASSERT_TRUE(h.start(0, level));
    GameLayer* fight = h.fight();
    Level* current = LevelManager::getInstance().getCurrentZone()->getCurrentLevel();
    ASSERT_EQ(current->getCurrentWave(), 0);
    makeInvincible(fight->getPlayer());
    FightBot bot;
    bot.useSkills = bot.useSpecial = false;
    h.onFrame = [&bot](GameLayer& f) { bot(f); };

    const int waveSizes[] = {3, 2, 1};
    int wave = 0;
    while (!fight->isGameOver()) {
        ASSERT_LT(fight->getFrameCount(), 240u * kFramesPerSecond) << "the fight does not end";
        h.step();
        const int count = static_cast<int>(fight->getEnemyContainer()->getChildrenCount());
        if (current->getCurrentWave() != wave) {
            ASSERT_EQ(current->getCurrentWave(), wave + 1);
            ++wave;
            EXPECT_LE(count - waveSizes[wave], 1) << "wave " << wave << " came while two or more were on the field";
        } else if (!current->isLastWave()) {
            EXPECT_GE(count, 2) << "one enemy (alive or dying) left and no next wave";
        }
    }
    EXPECT_EQ(wave, 2);
    EXPECT_EQ(fight->getKills(), 6);
}

TEST(FightRules, ARevivesIsOfferedOnceWhenMoreThanSixtyPercentRemain) {
    struct Case {
        int kills;       // of 20
        bool offered;
    };
    for (const Case c : {Case{6, true}, Case{10, false}}) {
        SCOPED_TRACE(c.kills);
        FightScreenHarness h(21);
        ASSERT_TRUE(h.isReady());
        h.setFirstGame(false);
        int revives = 0;
        FightHandOvers::get().showRevive = [&revives] { ++revives; };
        const int level = h.addLevel(0, oneByOne(20, 1.f));
        ASSERT_TRUE(h.start(0, level));
        GameLayer* fight = h.fight();
        makeInvincible(fight->getPlayer());
        FightBot bot;
        bot.useSkills = bot.useSpecial = false;
        bot.oneAtATime = true;
        bot.stopAfterKills = c.kills;
        h.onFrame = [&bot](GameLayer& f) { bot(f); };
        ASSERT_TRUE(h.stepUntil([&] { return fight->getKills() >= c.kills; }, 300 * kFramesPerSecond));
        h.step(30);
        ASSERT_EQ(fight->getEnemiesRemaining(), 20 - c.kills);

        h.press(FightControl::Lose);
        EXPECT_TRUE(fight->isGameOver());
        EXPECT_FLOAT_EQ(eng::Director::getInstance().getScheduler().getTimeScale(), 0.2f) << "slow motion";
        h.takeSounds();
        // One second of slow motion is five of the clock's.
        h.step(5 * kFramesPerSecond + 10);
        EXPECT_FLOAT_EQ(eng::Director::getInstance().getScheduler().getTimeScale(), 1.f);
        EXPECT_EQ(fight->isReviveOffered(), c.offered);
        EXPECT_EQ(revives, c.offered ? 1 : 0);
        const auto sounds = h.takeSounds();
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "ufx12.mp3"), c.offered ? 1 : 0);
        if (!c.offered) continue;

        // Revived, then beaten again: no second offer.
        fight->savePlayer(0);
        EXPECT_FALSE(fight->isGameOver());
        h.step();
        h.press(FightControl::Lose);
        h.step(5 * kFramesPerSecond + 10);
        EXPECT_EQ(revives, 1);
    }
}

TEST(FightRules, ADefeatPaysHalfTheLevelsExperienceForTheShareKilledAndThirtyPercentOfTheGold) {
    struct Case {
        std::string zone; // empty: a small test level with "exp" 100
        int level;
        int kills;
        int exp;
    };
    const Case cases[] = {{"", -1, 10, 25}, {"forest", 6, 10, 170}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        FightScreenHarness h(31);
        ASSERT_TRUE(h.isReady());
        h.setFirstGame(false);
        eng::KeyValueStore::getInstance().setInt(GameLayer::kKeySequenceDead, 2);
        int zone = 0, level = c.level;
        if (c.zone.empty()) {
            level = h.addLevel(0, oneByOne(20, 1.f, 100));
        } else {
            zone = findZone(c.zone);
            ASSERT_GE(zone, 0);
        }
        ASSERT_TRUE(h.start(zone, level));
        GameLayer* fight = h.fight();
        ASSERT_EQ(fight->getEnemyTotal(), 20);
        makeInvincible(fight->getPlayer());
        FightBot bot;
        bot.useSkills = bot.useSpecial = false;
        bot.oneAtATime = true;
        bot.stopAfterKills = c.kills;
        h.onFrame = [&bot](GameLayer& f) { bot(f); };
        ASSERT_TRUE(h.stepUntil([&] { return fight->getKills() >= c.kills; }, 400 * kFramesPerSecond));
        h.step(30);
        ASSERT_EQ(fight->getKills(), c.kills);
        const int gold = fight->getGoldEarned();
        h.press(FightControl::Lose);
        // Slow motion, the banner's delay and the banner itself.
        ASSERT_TRUE(h.stepUntil([&] { return fight->getPlayer() == nullptr; }, 20 * kFramesPerSecond));
        EXPECT_EQ(GameLayer::_currentExp, c.exp);
        EXPECT_EQ(GameLayer::_currentGold, static_cast<int>(0.5 + gold * 0.3));
        EXPECT_EQ(eng::KeyValueStore::getInstance().getInt(GameLayer::kKeySequenceDead, 0), 3);
    }
}
