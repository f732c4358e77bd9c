// What kills pay on the fight screen: gold, drops, kill words; and what a won fight
// carries into the next one.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/kv_store.h"
#include "fight/fight_tables.h"
#include "fighters/collectible_object.h"
#include "fighters/player.h"
#include "test_support/fight_bot.h"
#include "test_support/fight_screen_harness.h"

using test_support::FightBot;
using test_support::FightScreenHarness;
using Entry = FightScreenHarness::Entry;

namespace {

constexpr int kFramesPerSecond = 60;

void makeInvincible(Player* p) {
    p->increaseHpValue(10'000'000);
    p->addAtk(10'000'000);
}

// count zombies one at a time from alternate sides; the last drops drop (0: a random drop).
Level zombies(int count, int lastDrop) {
    std::vector<std::vector<Entry>> waves;
    for (int i = 0; i < count; ++i)
        waves.push_back({{EnemyParamType::ZombiePirate01, i % 2 ? EnemyParamPos::RightOutside : EnemyParamPos::LeftOutside,
                          0.f, i == count - 1 ? lastDrop : 0}});
    return FightScreenHarness::makeLevel(waves);
}

} // namespace

TEST(FightRewards, EveryKillPaysItsGoldAndDropsByTheItemChanceOrItsFixedItem) {
    struct Case {
        const char* what;
        int chanceChange; // added to the fighter's 5 % item chance
        int drops;        // of 6 kills
        std::set<CollectibleObjectType> types;
    };
    const Case cases[] = {
        {"chance 100: every kill drops", 95, 6, {}},
        {"chance 0: only the fixed drop", -5, 1, {CollectibleObjectType::GoldItem02}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FightScreenHarness h(41);
        ASSERT_TRUE(h.isReady());
        h.setFirstGame(false);
        ASSERT_TRUE(h.start(0, h.addLevel(0, zombies(6, static_cast<int>(CollectibleObjectType::GoldItem02)))));
        GameLayer* fight = h.fight();
        makeInvincible(fight->getPlayer());
        fight->getPlayer()->addItemChance(c.chanceChange);
        FightBot bot;
        bot.useSkills = bot.useSpecial = false;
        bot.oneAtATime = true;
        h.onFrame = [&bot](GameLayer& f) { bot(f); };

        std::vector<eng::RefPtr<CollectibleObject>> dropped; // held, so no address is seen twice
        std::map<const Enemy*, int> goldOfKilled;
        int gold = 0;
        while (!fight->isGameOver()) {
            ASSERT_LT(fight->getFrameCount(), 200u * kFramesPerSecond);
            std::map<const Enemy*, bool> aliveBefore;
            for (const auto& e : fight->getEnemyContainer()->getChildren())
                aliveBefore[static_cast<Enemy*>(e.get())] = static_cast<Enemy*>(e.get())->getCurrentHp() > 0;
            h.step();
            for (const auto& e : fight->getEnemyContainer()->getChildren()) {
                auto* enemy = static_cast<Enemy*>(e.get());
                if (aliveBefore[enemy] && enemy->getCurrentHp() <= 0) gold += enemy->getGold();
            }
            for (const auto& child : fight->getItemContainer()->getChildren()) {
                auto* item = static_cast<CollectibleObject*>(child.get());
                if (std::none_of(dropped.begin(), dropped.end(), [item](const auto& d) { return d.get() == item; }))
                    dropped.emplace_back(item);
            }
        }
        EXPECT_EQ(fight->getKills(), 6);
        EXPECT_EQ(fight->getGoldEarned(), gold);
        EXPECT_GT(gold, 0);
        EXPECT_EQ(static_cast<int>(dropped.size()), c.drops);
        if (!c.types.empty()) {
            for (const auto& item : dropped) EXPECT_TRUE(c.types.count(item->getType()));
        }
    }
}

TEST(FightRewards, KillWordsFollowTheStreakOfAFixedWindow) {
    // The table: five rows, a longer streak stays on the last.
    EXPECT_EQ(getKillWords(1), (std::vector<std::string>{"great", "splendid", "wonderful"}));
    EXPECT_EQ(getKillWords(2), std::vector<std::string>{"doublekill"});
    EXPECT_EQ(getKillWords(5), std::vector<std::string>{"rampage"});
    EXPECT_EQ(getKillWords(6), std::vector<std::string>{"rampage"});

    FightScreenHarness h(43);
    ASSERT_TRUE(h.isReady());
    h.setFirstGame(false);
    // Three at a time so that kills come close together.
    std::vector<std::vector<Entry>> waves(3, {{EnemyParamType::ZombiePirate01, EnemyParamPos::LeftOutside},
                                              {EnemyParamType::ZombiePirate01, EnemyParamPos::LeftOutside},
                                              {EnemyParamType::ZombiePirate01, EnemyParamPos::LeftOutside}});
    ASSERT_TRUE(h.start(0, h.addLevel(0, FightScreenHarness::makeLevel(waves))));
    GameLayer* fight = h.fight();
    makeInvincible(fight->getPlayer());
    FightBot bot;
    bot.useSkills = bot.useSpecial = false;
    h.onFrame = [&bot](GameLayer& f) { bot(f); };

    int longest = 0;
    const float dt = 1.f / kFramesPerSecond;
    while (!fight->isGameOver()) {
        ASSERT_LT(fight->getFrameCount(), 200u * kFramesPerSecond);
        const int kills = fight->getKills(), streak = fight->getKillStreak();
        const float timer = fight->getStreakTimer();
        h.step();
        const int killed = fight->getKills() - kills;
        // The window closes by its own clock, before the frame's kills count.
        const bool closed = timer + dt >= 3.5f;
        if (killed == 0) {
            if (closed) {
                EXPECT_EQ(fight->getKillStreak(), 0);
            }
            continue;
        }
        const int expected = std::min((closed ? 0 : streak) + killed, kKillWordRows);
        EXPECT_EQ(fight->getKillStreak(), expected);
        const auto& row = getKillWords(expected);
        EXPECT_NE(std::find(row.begin(), row.end(), fight->getLastKillWord()), row.end())
            << fight->getLastKillWord() << " for a streak of " << expected;
        longest = std::max(longest, expected);
    }
    EXPECT_GE(longest, 2) << "the case needs kills within one window";
}

TEST(FightRewards, AWonFightCarriesItsRageIntoTheNextAndClearsTheDefeatCount) {
    FightScreenHarness h(45);
    ASSERT_TRUE(h.isReady());
    h.setFirstGame(false);
    eng::KeyValueStore::getInstance().setInt(GameLayer::kKeySequenceDead, 4);
    int victories = 0, ratings = 0;
    FightHandOvers::get().showVictory = [&victories] { ++victories; };
    FightHandOvers::get().askForRating = [&ratings] { ++ratings; };
    ASSERT_TRUE(h.start(0, 0));
    GameLayer* fight = h.fight();
    Player* player = fight->getPlayer();
    player->increaseRage(75.6f);
    ASSERT_FLOAT_EQ(player->getRage(), 75.6f);
    h.takeSounds();
    h.press(FightControl::Win);
    EXPECT_TRUE(fight->isGameOver());
    EXPECT_EQ(eng::KeyValueStore::getInstance().getInt(GameLayer::kKeySequenceDead, -1), 0);
    h.step(2 * kFramesPerSecond - 5);
    const auto early = h.takeSounds();
    EXPECT_EQ(std::find(early.begin(), early.end(), "ufx1.mp3"), early.end()) << "the banner waits 2 s";
    ASSERT_TRUE(h.stepUntil([&] { return fight->getPlayer() == nullptr; }, 10 * kFramesPerSecond));
    const auto sounds = h.takeSounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "ufx1.mp3"), sounds.end());
    EXPECT_EQ(GameLayer::_currentRage, 75);
    EXPECT_EQ(victories, 1);
    EXPECT_EQ(ratings, 1);
    EXPECT_EQ(fight->getEnemyContainer(), nullptr) << "the screen is inert after the result";

    // The next fight starts with it, and it is spent.
    ASSERT_TRUE(h.start(0, 1));
    EXPECT_FLOAT_EQ(h.fight()->getPlayer()->getRage(), 75.f);
    EXPECT_EQ(GameLayer::_currentRage, 0);
}
