// Kunoichi's set-up, numbers and bookkeeping: stats and equipment, the attack table,
// healing and rage, the attackers list and the world bounds.
#include <gtest/gtest.h>

#include <climits>

#include "data/data_reader.h"
#include "engine/skeleton/skeleton_node.h"
#include "fighters/player_fixture.h"

using namespace fighters_test;

TEST_F(PlayerTest, SetUpFromTheSavedProgressAndTheShippedFiles) {
    // Level 1 of "stats-kunoichi.plist": HP 800, ATK 40, DEF 2.
    EXPECT_EQ(player->getMaxHp(), 820) << "10 hit points per point of defence";
    EXPECT_EQ(player->getCurrentHp(), 820);
    EXPECT_EQ(player->getSettledHp(), 820);
    EXPECT_EQ(player->getBaseAtk(), 40);
    EXPECT_EQ(player->getDef(), 2);
    EXPECT_EQ(player->getMoveSpeed(), 400);
    EXPECT_EQ(player->getGold(), 0);
    EXPECT_EQ(player->getItemChance(), 5);
    EXPECT_EQ(player->getChargeChance(), 10);
    EXPECT_FLOAT_EQ(player->getFallMoveStart(), 0.06f);
    EXPECT_FLOAT_EQ(player->getFallMoveEnd(), 0.53f);
    EXPECT_EQ(player->getAttackTable().size(), 17u);
    EXPECT_EQ(player->getCounterDistance(), 260);
    ASSERT_TRUE(player->getCounterEffect());
    EXPECT_FLOAT_EQ(player->getCounterEffect()->getPositionX(), -260.0f) << "behind her";
    EXPECT_EQ(player->getCounterAnimName(), "counter_attack");
    EXPECT_FALSE(player->getBloodEffect()) << "she does not bleed";
    EXPECT_TRUE(player->getBlockEffect());
    EXPECT_TRUE(player->getHurtOverlay());
    EXPECT_EQ(stateNow(), "Idle");
    EXPECT_EQ(test_support::currentAnimation(player->getSkeleton()), "idle");
}

TEST_F(PlayerTest, GoldAddsUpAndStopsAtTheEndsOfWhatTheSaveHolds) {
    struct Case {
        const char* what;
        int held, added, after;
    };
    const Case cases[] = {
        {"a reward", 100, 25, 125},
        {"a price", 300, -150, 150},
        {"up to the largest amount", INT_MAX - 25, 25, INT_MAX},
        {"past the largest amount", INT_MAX - 10, 25, INT_MAX},
        {"anything more at the largest amount", INT_MAX, INT_MAX, INT_MAX},
        {"a price off a damaged save's smallest amount", INT_MIN + 10, -25, INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player->addGold(-player->getGold()); // the cases before leave no negative gold
        player->addGold(c.held);
        ASSERT_EQ(player->getGold(), c.held);
        player->addGold(c.added);
        EXPECT_EQ(player->getGold(), c.after);
    }
}

class EquippedPlayerTest : public PlayerTest {
protected:
    void prepare() override {
        SaveManager& save = SaveManager::getInstance();
        save.setInt(SaveKey::WornCostume, 1); // costume01: HP + 100
        save.setInt(SaveKey::Gold, 345);
    }
};

TEST_F(EquippedPlayerTest, SettledHpIncludesTheEquipment) {
    EXPECT_EQ(player->getMaxHp(), 920);
    EXPECT_EQ(player->getGold(), 345);
    EXPECT_EQ(player->getSettledHp(), 920) << "taken after the costume's HP bonus";
    EXPECT_FALSE(player->isFalling());
    // A tenth of her hit points in the first second knocks her down.
    enemy->strike(92);
    world.step();
    EXPECT_EQ(player->getCurrentHp(), 828);
    EXPECT_EQ(stateNow(), "Fall01");
    EXPECT_EQ(player->getCounterAnimName(), "counter_attack_costume01");
}

TEST_F(PlayerTest, DamageOfABlowIsTheTablePercentOfAtkTruncated) {
    injectStats(1000, 55);
    eng::ValueMap file = attackFile(100);
    file["attacks"].mutableVector()[0] = attackEntry(30); // attack 1: 30 % a blow
    player->loadCustoms(file);
    EXPECT_EQ(player->getAtk(), 55) << "no current attack: plain atk";
    send(MessageType::AttackPress);
    ASSERT_TRUE(world.stepUntil([&] { return !enemy->blows.empty(); }, 60));
    EXPECT_EQ(stateNow(), "Attack01");
    EXPECT_EQ(enemy->blows[0].damage, 16) << "30 % of 55 is 16.5";
    EXPECT_EQ(enemy->getCurrentHp(), 1000 - 16);
}

TEST(PlayerAttackTable, ReadsDefaultsBlowsAndOverrides) {
    eng::ValueMap file = attackFile(100);
    eng::ValueMap special;
    special["damage"] = 50;
    special["numHits"] = 2;
    special["startMove"] = 0.1;
    special["move"] = 200.0;
    eng::ValueMap second, fourth;
    second["id"] = 2;
    second["damage"] = 80;
    second["makeFall"] = true;
    fourth["id"] = 4; // beyond numHits: the attack's own damage
    special["hits"] = eng::ValueVector{eng::Value(second), eng::Value(fourth)};
    file["attacks"].mutableVector()[2] = eng::Value(special);

    PlayerAttackTable table;
    readPlayerAttackTable(file, "kunoichi.plist", table);
    const PlayerAttackEntry& a = table.at(PlayerAttackType::Attack03);
    EXPECT_FLOAT_EQ(a.startMove, 0.1f);
    EXPECT_FLOAT_EQ(a.move, 200.0f);
    EXPECT_FLOAT_EQ(a.endMove, 10.0f) << "default";
    ASSERT_EQ(a.hits.size(), 3u);
    EXPECT_EQ(a.hits.at(1).damage, 50);
    EXPECT_FALSE(a.hits.at(1).makeFall);
    EXPECT_EQ(a.hits.at(2).damage, 80);
    EXPECT_TRUE(a.hits.at(2).makeFall);
    EXPECT_EQ(a.hits.at(4).damage, 50);
    const PlayerAttackEntry& plain = table.at(PlayerAttackType::Attack01);
    EXPECT_FLOAT_EQ(plain.startMove, 0.0f);
    EXPECT_FLOAT_EQ(plain.move, 0.0f);
}

TEST_F(PlayerTest, AttackFileWithoutWhatSheNeedsIsRefusedByName) {
    struct Case {
        const char* what;
        eng::ValueMap file;
        const char* message;
    };
    eng::ValueMap noAttacks = attackFile();
    noAttacks.erase("attacks");
    eng::ValueMap noDamage = attackFile();
    noDamage["attacks"].mutableVector()[4].mutableMap().erase("damage");
    eng::ValueMap shortTable = attackFile();
    shortTable["attacks"].mutableVector().resize(12);
    eng::ValueMap noDistance = attackFile();
    noDistance.erase("counterDistance");
    eng::ValueMap hitWithoutId = attackFile();
    hitWithoutId["attacks"].mutableVector()[1].mutableMap()["hits"] = eng::ValueVector{eng::Value(eng::ValueMap{})};
    const Case cases[] = {
        {"no attacks", noAttacks, "kunoichi.plist: missing key 'attacks'"},
        {"no damage", noDamage, "kunoichi.plist: attacks[4]: missing key 'damage'"},
        {"short", shortTable, "kunoichi.plist: 'attacks' holds 12 attacks, 17 needed"},
        {"no distance", noDistance, "kunoichi.plist: missing key 'counterDistance'"},
        {"hit without id", hitWithoutId, "kunoichi.plist: attacks[1].hits[0]: missing key 'id'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            player->loadCustoms(c.file);
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST_F(PlayerTest, HealingRageAndAttackPercents) {
    injectStats(333, 100);
    player->attacked(1, 200);
    EXPECT_EQ(player->getCurrentHp(), 133);
    player->increaseHpPercent(30);
    EXPECT_EQ(player->getCurrentHp(), 232) << "30 % of 333 heals 99";
    EXPECT_EQ(player->getLastDamageFraction(), 0.0f);
    for (float bad : {0.0f, -5.0f, 100.5f}) player->increaseHpPercent(bad);
    EXPECT_EQ(player->getCurrentHp(), 232);
    player->increaseHpPercent(100);
    EXPECT_EQ(player->getCurrentHp(), 333) << "never above max hp";

    const float rageFromBlow = player->getRage();
    EXPECT_NEAR(rageFromBlow, 100.0f * 200.0f / 333.0f, 1e-3) << "a blow gives its share of max hp as rage";
    player->decreaseRage(100);
    EXPECT_EQ(player->getRage(), 0.0f);
    player->increaseRage(150);
    EXPECT_EQ(player->getRage(), 0.0f) << "outside (0, 100] is ignored";
    player->increaseRage(70);
    player->increaseRage(50);
    EXPECT_EQ(player->getRage(), Player::kFullRage) << "never above full";
    player->decreaseRage(30);
    EXPECT_EQ(player->getRage(), 70.0f) << "whole percents stay whole";

    player->increaseAtkPercent(20);
    EXPECT_EQ(player->getBaseAtk(), 120);
    player->decreaseAtkPercent(20);
    EXPECT_EQ(player->getBaseAtk(), 96) << "20 % up then down does not restore 100";
    player->increaseAtkPercent(101);
    EXPECT_EQ(player->getBaseAtk(), 96);

    player->increaseHpValue(50);
    EXPECT_EQ(player->getMaxHp(), 383);
    EXPECT_EQ(player->getCurrentHp(), 383);
}

TEST_F(PlayerTest, FallingMeansATenthOfMaxHpLostWithinTheSecond) {
    struct Case {
        int damage;
        bool falling;
    };
    const Case cases[] = {{60, true}, {50, true}, {40, false}};
    for (const Case& c : cases) {
        injectStats(500, 10);
        player->attacked(1, c.damage);
        EXPECT_EQ(player->isFalling(), c.falling) << c.damage;
        player->attacked(0, 0);
    }
    // The settled hp follows about a second later.
    injectStats(500, 10);
    player->attacked(1, 60);
    world.step(framesFor(1.1f));
    EXPECT_EQ(player->getSettledHp(), 440);
    EXPECT_FALSE(player->isFalling());
}

TEST_F(PlayerTest, ChargePressesComeWithTheChargeChance) {
    struct Case {
        int bonus;
        int low, high; // charge presses among 1000
    };
    const Case cases[] = {{0, 60, 140}, {-10, 0, 0}, {90, 1000, 1000}};
    for (const Case& c : cases) {
        player->addChargeChance(c.bonus);
        int charges = 0;
        for (int i = 0; i < 1000; ++i) {
            player->addButton();
            ASSERT_EQ(player->getButtons().size(), 1u);
            if (player->getButtons()[0] == PlayerButton::ButtonCharge) ++charges;
            player->clearButtons();
        }
        EXPECT_GE(charges, c.low) << player->getChargeChance();
        EXPECT_LE(charges, c.high) << player->getChargeChance();
        player->addChargeChance(-c.bonus);
    }
}

TEST_F(PlayerTest, BodyBoxIsKeptInsideTheWorld) {
    world.step();
    const eng::Rect body = player->getBodyBox();
    const float halfLeft = player->getPositionX() - body.getMinX();
    const float halfRight = body.getMaxX() - player->getPositionX();
    // Right edge 20 points beyond the world's end: pushed back by 20.
    player->setPositionX(2080 + 20 - halfRight);
    world.step();
    EXPECT_NEAR(player->getBodyBox().getMaxX(), 2080.0f, 3.0f);
    player->setPositionX(-30 + halfLeft);
    world.step();
    EXPECT_NEAR(player->getBodyBox().getMinX(), 0.0f, 3.0f);
    EXPECT_GE(player->getBodyBox().getMinX(), -0.01f);
}

TEST_F(PlayerTest, AttackersListFollowsTheirBlows) {
    auto other = TestEnemy::create();
    ASSERT_TRUE(other);
    world.addEnemy(other, 300, false); // out of reach: only the list is under test
    EXPECT_TRUE(player->isNewAttacker(enemy.get()));
    EXPECT_EQ(player->getCurrentAttacker(), nullptr);

    enemy->strike(10);
    player->addAttacker(enemy.get());
    EXPECT_FALSE(player->isNewAttacker(enemy.get())) << "same blow";
    enemy->strike(10);
    EXPECT_TRUE(player->isNewAttacker(enemy.get())) << "a later blow";
    other->strike(10);
    player->addAttacker(other.get());
    player->addAttacker(enemy.get()); // updates, does not duplicate
    EXPECT_EQ(player->getAttackerCount(), 2u);
    EXPECT_EQ(player->getCurrentAttacker(), other.get()) << "the most recently added";

    player->removeAttacker(other.get());
    EXPECT_EQ(player->getCurrentAttacker(), enemy.get());

    // An attacker whose hit index reads 0 leaves at the next frame.
    enemy->endStrike();
    world.step();
    EXPECT_EQ(player->getAttackerCount(), 0u);
}

TEST_F(PlayerTest, AttackerRemovedFromTheFightLeavesTheListAtOnce) {
    enemy->strike(30);
    world.step();
    ASSERT_EQ(player->getCurrentHp(), 790);
    ASSERT_EQ(player->getCurrentAttacker(), enemy.get());
    ASSERT_EQ(player->getLastHitReceived(), 1);

    // Taken out and destroyed mid-attack, without anyone telling the player.
    Character* gone = enemy.get();
    world.removeEnemy(gone);
    enemy = nullptr;
    EXPECT_EQ(player->getCurrentAttacker(), nullptr);
    EXPECT_TRUE(player->isNewAttacker(nullptr) == false);
    world.step();
    EXPECT_EQ(player->getAttackerCount(), 0u);
    EXPECT_EQ(player->getLastHitReceived(), 0) << "the last blow is forgotten";
    EXPECT_EQ(player->getLastDamageFraction(), 0.0f);
}

TEST_F(PlayerTest, AttackerTakenOutButStillAliveLeavesTheListToo) {
    enemy->strike(30);
    world.step();
    ASSERT_EQ(player->getCurrentAttacker(), enemy.get());
    eng::RefPtr<TestEnemy> kept = enemy; // still held, no longer in the fight
    world.removeEnemy(kept.get());
    EXPECT_EQ(player->getCurrentAttacker(), nullptr);
    world.step();
    EXPECT_EQ(player->getLastHitReceived(), 0);
}
