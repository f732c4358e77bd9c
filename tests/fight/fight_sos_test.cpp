// The emergency kit: offered only while a rewarded video is loaded, one at a time, and
// the four items a watched video gives.
#include <gtest/gtest.h>

#include <cmath>

#include "app/utils.h"
#include "engine/core/random.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "fighters/player.h"
#include "test_support/fight_screen_harness.h"

using test_support::FightScreenHarness;

namespace {

constexpr int kFramesPerSecond = 60;

class FakeVideo : public RewardedVideo {
public:
    bool loaded = true;
    int shown = 0;
    bool isVideoLoaded() const override { return loaded; }
    void showVideo(ResultFn onResult) override {
        ++shown;
        pending_ = std::move(onResult);
    }
    // The video closes; the result comes as a platform would send it (any thread).
    void finish(float reward) {
        ResultFn fn = std::move(pending_);
        pending_ = nullptr;
        if (fn) fn(reward);
    }

private:
    ResultFn pending_;
};

enum class Item { Blood, Heal, Blessing, Berserk };

// The seed after which the kit's draw gives item (the draws as the kit makes them).
std::uint64_t seedFor(Item item) {
    for (std::uint64_t s = 1;; ++s) {
        eng::Random::getInstance().seed(s);
        Item got = Item::Berserk;
        if (Utils::isPercentRate(25, 100)) got = Item::Blood;
        else if (Utils::isPercentRate(25, 75)) got = Item::Heal;
        else if (Utils::isPercentRate(25, 50)) got = Item::Blessing;
        if (got == item) return s;
    }
}

struct SosFight {
    SosFight() : video(std::make_shared<FakeVideo>()) {
        if (!h.isReady()) return;
        h.setFirstGame(false);
        RewardedVideo::set(video);
        ok = h.start(0, 0);
    }
    GameLayer* f() const { return h.fight(); }
    Player* p() const { return h.fight()->getPlayer(); }
    eng::Node* kit() const { return h.fight()->getGameLayer()->getChildByName(GameLayer::kSosKitName); }
    // Down to 40 % of her hit points: below the first kit's half.
    void wound() { p()->attacked(1, p()->getMaxHp() * 6 / 10); }
    void tapKit() {
        for (const auto& child : kit()->getChildren())
            if (auto* button = dynamic_cast<eng::Widget*>(child.get())) button->releaseUpEvent();
    }

    FightScreenHarness h{13};
    std::shared_ptr<FakeVideo> video;
    bool ok = false;
};

} // namespace

TEST(FightSos, WithoutALoadedVideoNoKitComesAndTheTriggerWaits) {
    SosFight t;
    ASSERT_TRUE(t.ok);
    t.video->loaded = false;
    t.wound();
    t.h.step(10);
    EXPECT_EQ(t.kit(), nullptr);
    EXPECT_FALSE(t.f()->isSosUsed(1));

    t.video->loaded = true;
    t.h.step();
    ASSERT_TRUE(t.kit());
    EXPECT_TRUE(t.f()->isSosUsed(1));
    // Drawn under her and beside her, toward the middle of the arena, so it never hides her.
    EXPECT_LT(t.kit()->getLocalZOrder(), t.p()->getLocalZOrder());
    const float apart = t.kit()->getPositionX() - t.p()->getPositionX();
    EXPECT_GE(std::abs(apart), 150.f);
    EXPECT_EQ(apart > 0, t.p()->getPositionX() < GameLayer::kWorldWidth / 2);
    EXPECT_FLOAT_EQ(t.kit()->getPositionY(), t.p()->getPositionY());
}

TEST(FightSos, AKitOnTheFieldBlocksASecondUntilItIsGone) {
    SosFight t;
    ASSERT_TRUE(t.ok);
    t.wound();
    t.h.step();
    ASSERT_TRUE(t.kit());
    EXPECT_FALSE(t.f()->showSOS(2));
    // Untouched, it waits 12 s and disappears.
    t.h.step(12 * kFramesPerSecond - 10);
    EXPECT_TRUE(t.kit());
    ASSERT_TRUE(t.h.stepUntil([&] { return t.kit() == nullptr; }, 10 * kFramesPerSecond));
    EXPECT_TRUE(t.f()->showSOS(2));
}

TEST(FightSos, AVideoClosedEarlyTakesTheKitAndGivesNothing) {
    SosFight t;
    ASSERT_TRUE(t.ok);
    t.wound();
    t.h.step();
    ASSERT_TRUE(t.kit());
    const int hp = t.p()->getCurrentHp();
    const std::size_t children = t.p()->getChildrenCount();
    t.tapKit();
    EXPECT_EQ(t.video->shown, 1);
    t.video->finish(0.5f);
    t.h.step();
    EXPECT_EQ(t.kit(), nullptr);
    EXPECT_EQ(t.p()->getCurrentHp(), hp);
    EXPECT_EQ(t.p()->getChildrenCount(), children) << "no item, no effect";
}

TEST(FightSos, TappingTheKitAfterTheFightEndedDoesNothing) {
    SosFight t;
    ASSERT_TRUE(t.ok);
    t.wound();
    t.h.step();
    ASSERT_TRUE(t.kit());
    t.h.press(FightControl::Win);
    t.tapKit();
    EXPECT_EQ(t.video->shown, 0);
}

TEST(FightSos, EachItemDoesWhatItSays) {
    struct Case {
        const char* what;
        Item item;
    };
    for (const Case& c : {Case{"blood", Item::Blood}, Case{"heal", Item::Heal}, Case{"blessing", Item::Blessing},
                          Case{"berserk", Item::Berserk}}) {
        SCOPED_TRACE(c.what);
        SosFight t;
        ASSERT_TRUE(t.ok);
        t.wound();
        t.h.step();
        ASSERT_TRUE(t.kit());
        Player* p = t.p();
        // No enemy blow may blur the numbers (the blessing's own suspension is what it tests).
        if (c.item != Item::Blessing) t.f()->setEnemyAttacksSuspended(true);
        const int max = p->getMaxHp(), hp = p->getCurrentHp(), atk = p->getBaseAtk();
        // Half a cooldown gone on skill 1.
        eng::Sprite* cover = t.f()->getSkillOverlay(0);
        cover->setTextureRect(eng::Rect(0, 0, cover->getContentSize().width, cover->getContentSize().height / 2));
        const std::size_t children = p->getChildrenCount();
        t.tapKit();
        t.video->finish(1.f);
        // The result is handled at the start of the next frame, where the item is drawn.
        eng::Random::getInstance().seed(seedFor(c.item));
        t.h.step();
        EXPECT_EQ(t.kit(), nullptr);
        EXPECT_EQ(p->getChildrenCount(), children + 2) << "the item and its lasting effect";
        // The item plays, then its part comes and it goes.
        const bool itemGone = t.h.stepUntil([&] { return p->getChildrenCount() <= children + 1; }, 10 * kFramesPerSecond);
        ASSERT_TRUE(itemGone);
        switch (c.item) {
        case Item::Blood:
            EXPECT_NEAR(p->getCurrentHp(), std::min(max, hp + max / 2), 1);
            break;
        case Item::Heal: {
            const int healed = p->getCurrentHp();
            EXPECT_NEAR(healed, hp + max / 100, 1) << "one percent at once";
            t.h.step(10 * kFramesPerSecond + 2);
            EXPECT_NEAR(p->getCurrentHp(), healed + max / 100, 1) << "and every 10 s";
            break;
        }
        case Item::Blessing:
            EXPECT_TRUE(t.f()->areEnemyAttacksSuspended());
            EXPECT_FLOAT_EQ(p->getRage(), 1.f);
            t.h.step(31);
            EXPECT_TRUE(t.f()->isSkillReady(0)) << "every skill ready on its next tick";
            t.h.step(18 * kFramesPerSecond);
            ASSERT_TRUE(t.h.stepUntil([&] { return !t.f()->areEnemyAttacksSuspended(); }, 3 * kFramesPerSecond));
            EXPECT_EQ(p->getChildrenCount(), children) << "the effect goes with it";
            break;
        case Item::Berserk:
            EXPECT_EQ(p->getBaseAtk(), atk + atk / 5);
            t.h.step(28 * kFramesPerSecond);
            // Back to what it was, not 20 % below the raised value.
            ASSERT_TRUE(t.h.stepUntil([&] { return p->getBaseAtk() == atk; }, 3 * kFramesPerSecond)) << p->getBaseAtk();
            EXPECT_EQ(p->getChildrenCount(), children);
            break;
        }
    }
}
