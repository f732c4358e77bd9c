#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "data/data_reader.h"
#include "data/equip_target.h"
#include "data/shop_manager.h"
#include "test_support/catalog_fixture.h"

namespace {

// Records every call as text, and keeps scheduled callbacks so a test can fire them.
class FakeTarget : public EquipTarget {
public:
    std::vector<std::string> calls;
    std::vector<std::pair<std::string, std::function<void()>>> schedules;

    void increaseHpValue(int v) override { calls.push_back("hp+" + std::to_string(v)); }
    void increaseHpPercent(float v) override { calls.push_back("hp%" + std::to_string(static_cast<int>(v))); }
    void increaseRage(float v) override { calls.push_back("rage+" + std::to_string(static_cast<int>(v))); }
    void addAtk(int v) override { calls.push_back("atk+" + std::to_string(v)); }
    void addDef(int v) override { calls.push_back("def+" + std::to_string(v)); }
    void addSpeed(int v) override { calls.push_back("speed+" + std::to_string(v)); }
    void addItemChance(int v) override { calls.push_back("item+" + std::to_string(v)); }
    void addChargeChance(int v) override { calls.push_back("charge+" + std::to_string(v)); }
    void setSkin(const std::string& s) override { calls.push_back("skin " + s); }
    void scheduleRepeat(const std::string& key, float interval, std::function<void()> fn) override {
        calls.push_back("every " + std::to_string(static_cast<int>(interval)) + "s " + key);
        schedules.emplace_back(key, std::move(fn));
    }
};

class ShopManagerTest : public test_support::CatalogTest {
protected:
    void SetUp() override {
        CatalogTest::SetUp();
        useAssets(fixture("basic"));
        LevelManager::getInstance().load();
        shop().load();
        shop().reload();
    }
    static ShopManager& shop() { return ShopManager::getInstance(); }
    static SaveManager& save() { return SaveManager::getInstance(); }
    static std::set<int> unlockedIds() {
        std::set<int> ids;
        for (int id : shop().getPowerUpIds())
            if (!shop().getPowerUpById(id).locked) ids.insert(id);
        return ids;
    }
};

} // namespace

TEST_F(ShopManagerTest, CatalogReadsItemsInEffectOrder) {
    EXPECT_EQ(shop().getPowerUpIds(), (std::set<int>{1, 3, 7, 9, 17}));
    const PowerUpItem& kunai = shop().getPowerUpById(3);
    EXPECT_EQ(kunai.name, "Kunai");
    EXPECT_EQ(kunai.price, 400);
    EXPECT_EQ(kunai.icon, "item03");
    EXPECT_EQ(kunai.getEffectValue(PowerUpEffect::SPEED), 20);
    EXPECT_EQ(kunai.getEffectValue(PowerUpEffect::HP), 0);
    EXPECT_EQ(kunai.getDesc(), "Attack +10\nSpeed +20\n");
    EXPECT_EQ(shop().getPowerUpById(9).getDesc(),
              "Defense +3\nIncrease chance collecting\ncoins & items\nIncrease critial chance\n");
    EXPECT_THROW(shop().getPowerUpById(2), std::out_of_range);
}

TEST_F(ShopManagerTest, CostumesRecordOnlyPositiveBonuses) {
    EXPECT_EQ(shop().getCostumeIds(), (std::set<int>{0, 2}));
    const ShopCostume& red = shop().getCostumeById(2);
    EXPECT_EQ(red.skin, "costume02");
    EXPECT_EQ(red.icon, "i2");
    EXPECT_EQ(red.getEffect(PowerUpEffect::HP), 100);
    EXPECT_EQ(red.getEffect(PowerUpEffect::DEF), 0) << "DEF 0 records nothing";
    EXPECT_EQ(red.getEffect(PowerUpEffect::SPEED), 0) << "a negative bonus records nothing";
    EXPECT_TRUE(shop().getCostumes(PlayerType::None).empty());
    EXPECT_THROW(shop().getCostumeById(1), std::out_of_range);
}

TEST_F(ShopManagerTest, LocksFollowProgressVideosAndTheAlwaysUnlockedItem) {
    EXPECT_EQ(unlockedIds(), (std::set<int>{17})) << "a new save unlocks only 17";
    ASSERT_TRUE(save().setInt(SaveKey::LevelReached, 1));
    ASSERT_TRUE(save().addInt(SaveKey::VideoPowerUps, 1));
    shop().reload();
    EXPECT_EQ(unlockedIds(), (std::set<int>{1, 3, 7, 17})) << "level 0 of zone 0 unlocks 3 and 7; a video unlocks 1";
    ASSERT_TRUE(save().setInt(SaveKey::ZoneReached, 1));
    ASSERT_TRUE(save().setInt(SaveKey::LevelReached, 2));
    shop().reload();
    EXPECT_EQ(unlockedIds(), (std::set<int>{1, 3, 7, 9, 17}));
}

TEST_F(ShopManagerTest, BuyingTakesExactlyThePriceOrNothing) {
    ASSERT_TRUE(save().setInt(SaveKey::Gold, 399));
    EXPECT_FALSE(shop().buyPowerUpItem(3));
    EXPECT_EQ(save().getInt(SaveKey::Gold), 399);
    EXPECT_TRUE(save().getInts(SaveKey::BoughtPowerUps).empty());
    EXPECT_FALSE(shop().buyPowerUpItem(42)) << "unknown id";

    ASSERT_TRUE(save().setInt(SaveKey::Gold, 400));
    EXPECT_TRUE(shop().buyPowerUpItem(3));
    EXPECT_EQ(save().getInt(SaveKey::Gold, -1), 0);
    EXPECT_EQ(save().getInts(SaveKey::BoughtPowerUps), (std::set<int>{3}));
    EXPECT_TRUE(shop().getPowerUpById(3).bought);
    shop().reload();
    EXPECT_TRUE(shop().getPowerUpById(3).bought) << "bought state comes back from the save";
}

TEST_F(ShopManagerTest, BuyingThatCannotBeRecordedCostsNoGold) {
    // Fill the bought list up to the text limit of a saved field.
    while (save().addInt(SaveKey::BoughtPowerUps, 1000)) {
    }
    while (save().addInt(SaveKey::BoughtPowerUps, 1)) {
    }
    ASSERT_TRUE(save().setInt(SaveKey::Gold, 5000));
    EXPECT_FALSE(shop().buyPowerUpItem(3));
    EXPECT_EQ(save().getInt(SaveKey::Gold), 5000);
    EXPECT_FALSE(shop().getPowerUpById(3).bought);
}

TEST_F(ShopManagerTest, EquipAppliesEachBoughtItemOnceThenTheWornCostume) {
    ASSERT_TRUE(save().addInt(SaveKey::BoughtPowerUps, 7));
    ASSERT_TRUE(save().addInt(SaveKey::BoughtPowerUps, 3));
    ASSERT_TRUE(save().addInt(SaveKey::BoughtPowerUps, 7));
    shop().reload();
    FakeTarget target;
    shop().equip(&target);
    EXPECT_EQ(target.calls, (std::vector<std::string>{"atk+10", "speed+20", "every 10s autoHP", "every 1s autoRage"}))
        << "costume 0 is not applied";
    target.schedules[0].second();
    target.schedules[1].second();
    EXPECT_EQ(target.calls.back(), "rage+1");
    EXPECT_EQ(target.calls[target.calls.size() - 2], "hp%2");

    ASSERT_TRUE(save().setInt(SaveKey::WornCostume, 2));
    FakeTarget dressed;
    shop().equip(&dressed);
    const std::vector<std::string> tail(dressed.calls.end() - 5, dressed.calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"skin costume02", "hp+100", "atk+5", "def+0", "speed+0"}));

    ASSERT_TRUE(save().setInt(SaveKey::WornCostume, 9));
    FakeTarget unknown;
    EXPECT_NO_THROW(shop().equip(&unknown)) << "a worn costume the catalog lacks keeps the default";
}

TEST_F(ShopManagerTest, BadCatalogsNameFileElementAndKey) {
    struct Case {
        const char* file;
        const char* body;
        const char* message;
    };
    const Case cases[] = {
        {"powerups.plist",
         "<array><dict><key>id</key><integer>1</integer><key>name</key><string>a</string><key>price</key><integer>1</integer>"
         "<key>effects</key><dict><key>Luck</key><integer>1</integer></dict></dict></array>",
         "powerups.plist: [0].effects: unknown effect 'Luck'"},
        {"powerups.plist", "<array><dict><key>id</key><integer>1</integer><key>name</key><string>a</string></dict></array>",
         "powerups.plist: [0]: missing key 'price'"},
        {"powerups.plist",
         "<array><dict><key>id</key><integer>1</integer><key>name</key><string>a</string><key>price</key>"
         "<integer>-2147483648</integer><key>effects</key><dict/></dict></array>",
         "powerups.plist: [0]: key 'price' is -2147483648, expected 0 to 2147483647"},
        {"powerups.plist",
         "<array><dict><key>id</key><real>3e9</real><key>name</key><string>a</string><key>price</key>"
         "<integer>1</integer><key>effects</key><dict/></dict></array>",
         "powerups.plist: [0]: key 'id' is 3e+09, expected -2147483648 to 2147483647"},
        {"costumes.plist", "<array><dict><key>costumes</key><array><dict><key>name</key><string>a</string></dict></array></dict></array>",
         "costumes.plist: [0].costumes[0]: missing key 'id'"},
        {"costumes.plist", "<array><dict/></array>", "costumes.plist: [0]: missing key 'costumes'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        test_support::TempDir dir;
        std::filesystem::copy(fixture("basic"), dir.path(), std::filesystem::copy_options::recursive);
        std::ofstream(dir.file(std::string("configs/") + c.file))
            << "<?xml version=\"1.0\"?><plist version=\"1.0\">" << c.body << "</plist>";
        useAssets(dir.path());
        shop().unload();
        try {
            shop().load();
            ADD_FAILURE() << "no error";
        } catch (const DataError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_FALSE(shop().isLoaded());
    }
}
