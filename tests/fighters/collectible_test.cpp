// Dropped items: what they pay, how long they lie, the world bounds and the drop rule.
#include <gtest/gtest.h>

#include <array>

#include "engine/core/random.h"
#include "fighters/collectible_object.h"
#include "fighters/item_drop.h"
#include "fighters/player_fixture.h"

using namespace fighters_test;
using Item = CollectibleObject;

namespace {

class CollectibleTest : public PlayerTest {
protected:
    // An item lying in the layer at x, updating itself.
    eng::RefPtr<Item> drop(CollectibleObjectType type, float x = 600) {
        auto item = Item::create(type);
        EXPECT_TRUE(item);
        if (!item) return nullptr;
        item->setPosition(x, 300);
        world.getLayer()->addChild(item);
        return item;
    }
    static bool inLayer(const eng::RefPtr<Item>& item) { return item->getParent() != nullptr; }
};

} // namespace

TEST_F(CollectibleTest, OnlyTheSixTypesMakeAnItem) {
    EXPECT_FALSE(Item::create(CollectibleObjectType::None));
    EXPECT_FALSE(Item::create(static_cast<CollectibleObjectType>(7)));
    for (int t = 1; t <= 6; ++t) {
        auto item = Item::create(static_cast<CollectibleObjectType>(t));
        ASSERT_TRUE(item) << t;
        EXPECT_EQ(item->getState(), Item::State::Appear);
        EXPECT_EQ(test_support::currentAnimation(item->getSkeleton()), "appear");
    }
}

TEST_F(CollectibleTest, GoldIsSavedBeforeTheCollectedAnimationEnds) {
    SaveManager::getInstance().setInt(SaveKey::Gold, 100);
    player->addGold(100 - player->getGold());
    auto bag = drop(CollectibleObjectType::GoldItem03);
    world.step(framesFor(1.0f));
    world.takeSounds();
    bag->apply(player.get());
    EXPECT_EQ(player->getGold(), 170);
    EXPECT_EQ(SaveManager::getInstance().getInt(SaveKey::Gold), 170) << "saved at once";
    EXPECT_EQ(bag->getState(), Item::State::Collected);
    EXPECT_EQ(test_support::currentAnimation(bag->getSkeleton()), "collected");
    EXPECT_EQ(world.takeSounds(), std::vector<std::string>{"u23.mp3"});
    EXPECT_TRUE(inLayer(bag));
    bag->apply(player.get()); // touched again while collected
    EXPECT_EQ(player->getGold(), 170) << "pays once";
    ASSERT_TRUE(world.stepUntil([&] { return !inLayer(bag); }, framesFor(1.0f)));
    EXPECT_EQ(bag->getState(), Item::State::Remove);
}

TEST_F(CollectibleTest, FoodHealsOrFillsRage) {
    injectStats(1000, 40);
    player->attacked(1, 600);
    player->decreaseRage(100);
    player->increaseRage(70);
    auto apple = drop(CollectibleObjectType::FoodItem01);
    apple->apply(player.get());
    EXPECT_EQ(player->getCurrentHp(), 700);
    auto meal = drop(CollectibleObjectType::FoodItem02);
    meal->apply(player.get());
    EXPECT_EQ(player->getCurrentHp(), 1000);
    auto tea = drop(CollectibleObjectType::FoodItem03);
    tea->apply(player.get());
    EXPECT_EQ(player->getRage(), Player::kFullRage) << "70 + 50 percent, the excess is lost";
    EXPECT_EQ(player->getGold(), 0);
    EXPECT_EQ(world.takeSounds().back(), "u22.mp3");
}

TEST_F(CollectibleTest, UntouchedItemVanishesAfterItsSeventhSecond) {
    world.takeSounds();
    auto bag = drop(CollectibleObjectType::GoldItem01);
    world.step();
    EXPECT_EQ(world.takeSounds(), std::vector<std::string>{"u21.mp3"}) << "appearing";
    world.step(framesFor(1.0f));
    EXPECT_EQ(bag->getState(), Item::State::Idle);
    ASSERT_TRUE(world.stepUntil([&] { return bag->getLife() >= 6.9f; }, framesFor(7.0f)));
    EXPECT_EQ(bag->getState(), Item::State::Idle);
    ASSERT_TRUE(world.stepUntil([&] { return bag->getState() == Item::State::Disappear; }, framesFor(0.2f)));
    EXPECT_NEAR(bag->getLife(), 7.0f, 1.5f / 60.0f);
    EXPECT_TRUE(inLayer(bag));
    ASSERT_TRUE(world.stepUntil([&] { return !inLayer(bag); }, framesFor(1.0f)));
    EXPECT_NEAR(bag->getLife(), 7.8f, 3.0f / 60.0f) << "gone when the disappear animation ends";
}

TEST_F(CollectibleTest, TakenAtSixPointNineSecondsPlaysCollectedInstead) {
    auto bag = drop(CollectibleObjectType::GoldItem02);
    ASSERT_TRUE(world.stepUntil([&] { return bag->getLife() >= 6.9f; }, framesFor(7.0f)));
    bag->apply(player.get());
    world.step(framesFor(0.2f));
    EXPECT_EQ(bag->getState(), Item::State::Collected) << "the age rule only ends an idle item";
    EXPECT_EQ(player->getGold(), 30);
}

TEST_F(CollectibleTest, ItemsAreKeptInsideTheWorld) {
    auto left = drop(CollectibleObjectType::GoldItem01, -40);
    auto right = drop(CollectibleObjectType::GoldItem01, 2100);
    world.step(2);
    EXPECT_GE(left->getBodyBox().getMinX(), -0.01f);
    EXPECT_NEAR(left->getBodyBox().getMinX(), 0.0f, 3.0f);
    EXPECT_LE(right->getBodyBox().getMaxX(), 2080.01f);
    EXPECT_NEAR(right->getBodyBox().getMaxX(), 2080.0f, 3.0f);
}

TEST(ItemDrop, PresetTypeAlwaysDropsAndTheChanceDecidesTheRest) {
    eng::Random::getInstance().seed(3);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(rollItemDrop(2, 0), CollectibleObjectType::GoldItem02);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(rollItemDrop(0, 0), CollectibleObjectType::None);
    constexpr int kDraws = 20000;
    std::array<int, 7> count{};
    for (int i = 0; i < kDraws; ++i) ++count[static_cast<size_t>(rollItemDrop(0, 100))];
    EXPECT_EQ(count[0], 0) << "a chance of 100 always drops";
    const double shares[] = {0, 0.35, 0.25, 0.10, 0.15, 0.10, 0.05};
    for (int t = 1; t <= 6; ++t) EXPECT_NEAR(count[static_cast<size_t>(t)] / double(kDraws), shares[t], 0.015) << t;
    int dropped = 0;
    for (int i = 0; i < kDraws; ++i) dropped += rollItemDrop(0, 5) != CollectibleObjectType::None;
    EXPECT_NEAR(dropped / double(kDraws), 0.05, 0.01);
}
