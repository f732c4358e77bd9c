// The shop, used as a player does: taps on the grid, the description panel, the
// costume list and the back key, with the saved progress checked after each step.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/sound_utils.h"
#include "data/shop_manager.h"
#include "data/stats_manager.h"
#include "engine/core/kv_store.h"
#include "engine/scene/director.h"
#include "engine/skeleton/skeleton_node.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "fighters/kunoichi.h"
#include "game/screen_test_util.h"
#include "screens/defeated_layer.h"
#include "screens/shop_layer.h"
#include "screens/shop_pictures.h"

using namespace screen_test;

namespace {

constexpr int kStarterScroll = 17; // always unlocked: 150 gold, HP +50, ATK +5
constexpr int kIronCharm = 1;      // locked on a new save: 300 gold, HP +100

SaveManager& save() { return SaveManager::getInstance(); }

ShopLayer* shop() { return dynamic_cast<ShopLayer*>(top()); }

// Opens the shop as the maps do (or over a result screen), progress as saved now.
ShopLayer* openShop(int backLayer = ShopBackLayer::kZoneMap) {
    ShopManager::getInstance().reload();
    ShopLayer::_backLayer = backLayer;
    if (backLayer == ShopBackLayer::kResultScreen) LayerManager::getInstance().pushLayer(ShopLayer::create());
    else LayerManager::getInstance().setLayer(ShopLayer::create());
    return shop();
}

// Taps a power-up's card in the grid, scrolling the list to its row first.
void tapItem(test_support::HeadlessHarness& h, int id) {
    ShopLayer* s = shop();
    ASSERT_NE(s, nullptr);
    auto* list = dynamic_cast<eng::ListView*>(s->getChildByName(ShopLayer::kListName));
    ASSERT_NE(list, nullptr);
    const auto ids = ShopManager::getInstance().getPowerUpIds();
    const auto index = static_cast<std::size_t>(std::distance(ids.begin(), ids.find(id)));
    list->jumpToItem(index / ShopLayer::kItemsPerRow);
    eng::Node* item = s->getItemNode(id);
    ASSERT_NE(item, nullptr);
    h.tap(centreOnScreen(*item->getChildByName(ShopPictures::kCard)));
    ASSERT_EQ(s->getSelectedPowerUpId(), id);
}

bool shown(const std::string& name) {
    eng::Node* n = widget(name);
    return n && n->isVisible();
}

bool itemShows(int id, const char* picture) {
    eng::Node* item = shop()->getItemNode(id);
    eng::Node* p = item ? item->getChildByName(picture) : nullptr;
    return p && p->isVisible();
}

struct PlayedSounds {
    PlayedSounds() { SoundUtils::setPlayObserver([this](const std::string& n, int) { names.push_back(n); }); }
    ~PlayedSounds() { SoundUtils::setPlayObserver(nullptr); }
    bool heard(const std::string& name) const { return std::find(names.begin(), names.end(), name) != names.end(); }
    std::vector<std::string> names;
};

// The level-1 stats plus what the shop adds.
struct Stats4 {
    int hp, atk, def, speed;
};
Stats4 levelOne() {
    const Stats& s = StatsManager::getInstance().getPlayerStatsByLevel(1);
    return {s.getInt("HP", 0), s.getInt("ATK", 0), s.getInt("DEF", 0), s.getInt("MoveSpeed", 0)};
}

void expectStats(const Stats4& want) {
    EXPECT_EQ(textOf("playerHp"), std::to_string(want.hp));
    EXPECT_EQ(textOf("playerAtk"), std::to_string(want.atk));
    EXPECT_EQ(textOf("playerDef"), std::to_string(want.def));
    EXPECT_EQ(textOf("playerSpeed"), std::to_string(want.speed));
}

} // namespace

TEST(ShopLayer, ShowsTheGridTheFirstItemTheStatsAndItsMusic) {
    LaunchedGame game;
    save().setInt(SaveKey::Gold, 1234);
    ShopLayer* s = openShop();
    ASSERT_NE(s, nullptr);
    game.h.stepFrames(1);
    EXPECT_EQ(SoundUtils::getLastMusic(), ShopLayer::kMusic);
    for (int id : ShopManager::getInstance().getPowerUpIds()) EXPECT_NE(s->getItemNode(id), nullptr) << id;
    EXPECT_EQ(s->getSelectedPowerUpId(), kIronCharm) << "the lowest id is selected";
    EXPECT_TRUE(itemShows(kIronCharm, ShopPictures::kHighlight));
    EXPECT_TRUE(itemShows(kIronCharm, ShopPictures::kLocked));
    EXPECT_FALSE(itemShows(kStarterScroll, ShopPictures::kLocked));
    EXPECT_EQ(textOf("playerGold"), "1234");
    EXPECT_EQ(textOf("playerLevel"), "1");
    const int needed = StatsManager::getInstance().getPlayerStatsByLevel(1).getInt("EXP", 0);
    EXPECT_EQ(textOf("playerExp"), "0 / " + std::to_string(needed));
    EXPECT_FALSE(shown("max-level01") || shown("max-level02") || shown("max-exp"));
    expectStats(levelOne());
    eng::Node* player = widget(ShopLayer::kPlayerName);
    ASSERT_NE(player, nullptr);
    EXPECT_FLOAT_EQ(player->getRotationSkewY(), 180.f) << "she faces left";
    EXPECT_NE(widget(ShopLayer::kEffectName), nullptr);
}

TEST(ShopLayer, ALockedPowerUpOffersOnlyTheVideoAndOnlyWhileOneIsReady) {
    for (const bool videoReady : {false, true}) {
        SCOPED_TRACE(videoReady ? "video ready" : "no video");
        LaunchedGame game;
        auto videos = std::make_shared<FakeVideos>();
        videos->loaded = videoReady;
        AppUtils::setVideoService(videos);
        openShop();
        tapItem(game.h, kStarterScroll);
        tapItem(game.h, kIronCharm);
        EXPECT_FALSE(shown("itemName") || shown("itemGold") || shown("desc-gold") || shown("purchase"));
        EXPECT_EQ(textOf("itemDesc"), ShopLayer::kLockedText);
        EXPECT_EQ(shown("unlockNow"), videoReady);
        EXPECT_EQ(videos->loads, videoReady ? 0 : 2) << "without a video, each selection asks for one";
        auto* icon = dynamic_cast<eng::Widget*>(widget("desc-slot")->getChildren().front().get());
        ASSERT_NE(icon, nullptr);
        EXPECT_FALSE(icon->isBright()) << "the icon is greyed";
    }
}

TEST(ShopLayer, BuyingWithTooLittleGoldTakesNothing) {
    LaunchedGame game;
    save().setInt(SaveKey::Gold, 149);
    openShop();
    tapItem(game.h, kStarterScroll);
    EXPECT_TRUE(shown("purchase"));
    EXPECT_EQ(textOf("itemGold"), "150");
    EXPECT_EQ(textOf("playerHpBonus"), "+50") << "the bonus it would bring";
    EXPECT_EQ(textOf("playerAtkBonus"), "+5");
    EXPECT_EQ(textOf("playerDefBonus"), "");
    PlayedSounds sounds;
    ASSERT_TRUE(tapWidget(game.h, "purchase"));
    EXPECT_TRUE(sounds.heard("u19.mp3"));
    EXPECT_EQ(save().getInt(SaveKey::Gold), 149);
    EXPECT_TRUE(save().getInts(SaveKey::BoughtPowerUps).empty());
    EXPECT_FALSE(itemShows(kStarterScroll, ShopPictures::kEquipped));
    EXPECT_EQ(textOf("playerGold"), "149");
    // Seen as well as heard: the price and the gold flash red, then settle back.
    const char* const signs[] = {"itemGold", "playerGold"};
    for (const char* name : signs) {
        ASSERT_NE(top()->getChildByName(name), nullptr) << name;
        EXPECT_NE(top()->getChildByName(name)->getColor().g, 255) << name << " tinted";
    }
    game.h.stepFrames(120);
    for (const char* name : signs) {
        EXPECT_EQ(top()->getChildByName(name)->getColor().g, 255) << name << " back to its own colour";
        EXPECT_FLOAT_EQ(top()->getChildByName(name)->getScale(), 1.f) << name;
    }
}

TEST(ShopLayer, ABoughtPowerUpIsSavedShownAndInTheNextFight) {
    LaunchedGame game;
    auto before = Kunoichi::create();
    ASSERT_NE(before, nullptr);
    save().setInt(SaveKey::Gold, 150);
    openShop();
    tapItem(game.h, kStarterScroll);
    PlayedSounds sounds;
    ASSERT_TRUE(tapWidget(game.h, "purchase"));
    EXPECT_TRUE(sounds.heard("u17.mp3"));
    // Saved: read back from the store as a new process would.
    save().resetForTests();
    ASSERT_TRUE(save().loadData(PlayerType::Kunoichi));
    EXPECT_EQ(save().getInt(SaveKey::Gold), 0);
    EXPECT_EQ(save().getInts(SaveKey::BoughtPowerUps), std::set<int>{kStarterScroll});

    EXPECT_EQ(textOf("playerGold"), "0");
    EXPECT_TRUE(itemShows(kStarterScroll, ShopPictures::kEquipped));
    EXPECT_FALSE(shown("purchase")) << "bought once, for good";
    EXPECT_EQ(textOf("playerHpBonus"), "");
    Stats4 want = levelOne();
    want.hp += 50;
    want.atk += 5;
    expectStats(want);

    auto after = Kunoichi::create();
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->getMaxHp() - before->getMaxHp(), 50);
    EXPECT_EQ(after->getAtk() - before->getAtk(), 5);
}

TEST(ShopLayer, AWatchedVideoUnlocksThePowerUpAndAnAbandonedOneNothing) {
    for (const float reward : {AppUtils::kRewarded, AppUtils::kNoReward}) {
        SCOPED_TRACE(reward);
        LaunchedGame game;
        auto videos = std::make_shared<FakeVideos>();
        videos->reward = reward;
        AppUtils::setVideoService(videos);
        openShop();
        ASSERT_EQ(shop()->getSelectedPowerUpId(), kIronCharm);
        ASSERT_TRUE(tapWidget(game.h, "unlockNow"));
        EXPECT_EQ(videos->shows, 1);
        EXPECT_FALSE(shown("unlockNow")) << "hidden whatever the video gave";
        const bool rewarded = reward == AppUtils::kRewarded;
        EXPECT_EQ(save().getInts(SaveKey::VideoPowerUps), rewarded ? std::set<int>{kIronCharm} : std::set<int>{})
            << "saved before the grid shows it";
        game.h.stepFrames(2);
        EXPECT_EQ(itemShows(kIronCharm, ShopPictures::kLocked), !rewarded);
        EXPECT_EQ(shown("purchase"), rewarded);
        EXPECT_EQ(shown("itemName"), rewarded);
        if (rewarded) {
            EXPECT_EQ(textOf("itemName"), "Iron Charm");
        }
        EXPECT_EQ(topName(), "Shop");
    }
}

TEST(ShopLayer, TheCostumeListPreviewsAndWearsACostume) {
    LaunchedGame game;
    save().setInt(SaveKey::WornCostume, 4); // ATK +20, DEF +5
    ShopLayer* s = openShop();
    Stats4 worn = levelOne();
    worn.atk += 20;
    worn.def += 5;
    expectStats(worn);
    ASSERT_TRUE(tapWidget(game.h, "change-costume"));
    ASSERT_TRUE(s->isCostumeListOpen());
    EXPECT_TRUE(shown(ShopLayer::kBlurName));
    for (int id : ShopManager::getInstance().getCostumeIds()) {
        eng::Node* row = s->getCostumeRow(id);
        ASSERT_NE(row, nullptr) << id;
        EXPECT_EQ(row->getChildByName("button") == nullptr, id == 4) << "the worn costume has no button";
        if (auto* equip = dynamic_cast<eng::Widget*>(row->getChildByName("button"))) {
            EXPECT_FALSE(equip->isEnabled() || equip->isBright()) << "greyed until its row is chosen";
        }
    }
    // A worse costume shows what it would cost.
    game.h.tap(centreOnScreen(*s->getCostumeRow(2)->getChildByName("row")));
    EXPECT_EQ(textOf("playerAtkBonus"), "-10");
    EXPECT_EQ(textOf("playerDefBonus"), "-3");
    EXPECT_EQ(textOf("playerHpBonus"), "");
    // The worn row again: selected, and tapping it once more does nothing.
    game.h.tap(centreOnScreen(*s->getCostumeRow(4)->getChildByName("row")));
    game.h.tap(centreOnScreen(*s->getCostumeRow(4)->getChildByName("row")));
    EXPECT_TRUE(s->isCostumeListOpen());
    EXPECT_EQ(save().getInt(SaveKey::WornCostume), 4);

    // Costume 1 (HP +100): select, then its equip button.
    game.h.tap(centreOnScreen(*s->getCostumeRow(1)->getChildByName("row")));
    EXPECT_EQ(textOf("playerHpBonus"), "+100");
    PlayedSounds sounds;
    game.h.tap(centreOnScreen(*s->getCostumeRow(1)->getChildByName("button")));
    EXPECT_TRUE(sounds.heard("u8.mp3"));
    EXPECT_EQ(save().getInt(SaveKey::WornCostume), 1) << "saved";
    EXPECT_FALSE(s->isCostumeListOpen()) << "equipping closes the list";
    EXPECT_FALSE(shown(ShopLayer::kBlurName));
    Stats4 now = levelOne();
    now.hp += 100;
    expectStats(now);
    auto* player = dynamic_cast<eng::SkeletonNode*>(widget(ShopLayer::kPlayerName));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(s->getSelectedPowerUpId(), kIronCharm) << "the selection is back";
}

TEST(ShopLayer, TheBackKeyClosesTheCostumeListFirst) {
    LaunchedGame game;
    ShopLayer* s = openShop(ShopBackLayer::kZoneMap);
    ASSERT_TRUE(tapWidget(game.h, "change-costume"));
    ASSERT_TRUE(s->isCostumeListOpen());
    game.h.pressKey(eng::KeyCode::Back);
    game.h.releaseKey(eng::KeyCode::Back);
    EXPECT_EQ(topName(), "Shop");
    EXPECT_FALSE(s->isCostumeListOpen());
    EXPECT_FALSE(shown(ShopLayer::kBlurName));
    game.h.pressKey(eng::KeyCode::Back);
    game.h.releaseKey(eng::KeyCode::Back);
    EXPECT_EQ(topName(), "SelectZone");
}

TEST(ShopLayer, BackLeadsWhereTheShopWasOpenedFrom) {
    struct Case {
        int backLayer;
        const char* then;
        std::size_t layers;
    };
    const Case cases[] = {
        {ShopBackLayer::kZoneMap, "SelectZone", 1},
        {ShopBackLayer::kLevelMap, "beach01", 1},
        {ShopBackLayer::kResultScreen, "Defeated", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.then);
        LaunchedGame game;
        if (c.backLayer == ShopBackLayer::kResultScreen) {
            LayerManager::getInstance().setLayer(FakeFight::make());
            LayerManager::getInstance().pushLayer(DefeatedLayer::create());
        }
        openShop(c.backLayer);
        ASSERT_TRUE(tapWidget(game.h, "back"));
        EXPECT_EQ(topName(), c.then);
        EXPECT_EQ(LayerManager::getInstance().getLayerCount(), c.layers);
    }
}

TEST(ShopLayer, AtTheTopLevelTheMaxMarksTakeTurns) {
    LaunchedGame game;
    save().setInt(SaveKey::PlayerLevel, ShopLayer::kMaxPlayerLevel);
    openShop();
    EXPECT_EQ(textOf("playerLevel"), "15");
    EXPECT_FALSE(shown("playerExp"));
    std::string seen;
    for (int i = 0; i < 4; ++i) {
        seen += shown("max-level01") ? "1" : "-";
        seen += shown("max-level02") ? "2" : "-";
        seen += " ";
        game.h.stepFrames(12); // 0.2 s
    }
    EXPECT_EQ(seen, "1- -2 1- -2 ");
}
