// The end of a fight: victory, defeat with its slow motion and revive offer, the
// revive itself, and what the result screens are handed.
#include "fight/game_layer.h"

#include <cmath>

#include "app/sound_utils.h"
#include "data/save_manager.h"
#include "data/skeleton_manager.h"
#include "enemies/boss.h"
#include "engine/core/kv_store.h"
#include "engine/core/main_thread_queue.h"
#include "engine/scene/director.h"
#include "engine/skeleton/skeleton_node.h"
#include "fight/fight_hand_over.h"
#include "fighters/player.h"

namespace {

// Takes a fight from its last blow to the result screens. winGame and failGame each ask the model
// first, then use timers and a banner whose end calls finishVictory or finishDefeat. Those store
// the results, record the fight, remove the fighters and open the next screen, in that order.
// After a defeat, revive can still cancel the pending banner.
constexpr float kVictoryDelay = 2.f;        // s from the last blow to the victory banner
constexpr float kSlowMotionScale = 0.2f;    // scheduler time scale while the defeat plays
// At a time scale of 0.2, this one second lasts five real seconds.
constexpr float kSlowMotionTime = 1.f;      // s of scaled time
constexpr float kDefeatBannerDelay = 2.f;   // s after the slow motion
// The comparison is strict, so a share of exactly 0.6 gets no offer.
constexpr double kReviveRemainingShare = 0.6; // a revive is offered while more than this share is left
constexpr float kFullHp = 100.f;            // percent
constexpr int kUiSoundPriority = 1;
constexpr const char* kVictoryKey = "victory";
constexpr const char* kSlowMotionKey = "slowMotion";
constexpr const char* kDefeatedKey = "defeated";
constexpr const char* kVictorySound = "ufx1.mp3";
constexpr const char* kDefeatSound = "ufx2.mp3";
constexpr const char* kReviveSound = "ufx12.mp3";

void setPauseEnabled(eng::Widget* pause, bool on) {
    if (pause) pause->setEnabled(on);
}

} // namespace

// onDone carries the fight to its end, so it runs either when the animation finishes or at once if
// there is no banner.
void GameLayer::showBanner(int skeletonType, const char* animation, std::function<void()> onDone) {
    auto banner = SkeletonManager::getInstance().newSkeleton(static_cast<SkeletonType>(skeletonType));
    if (!banner) {
        // Without its banner the fight still ends.
        if (onDone) onDone();
        return;
    }
    const eng::Director& director = eng::Director::getInstance();
    const eng::Vec2 origin = director.getVisibleOrigin();
    const eng::Size visible = director.getVisibleSize();
    banner->setPosition(origin.x + visible.width / 2.f, origin.y + visible.height / 2.f);
    hud_->addChild(banner);
    banner->setAnimation(animation, false, std::move(onDone));
}

// The model decides whether the fight can be won now; when it refuses, nothing is scheduled.
void GameLayer::winGame() {
    if (!model_.win()) return;
    setPauseEnabled(pause_, false);
    // A victory ends the run of defeats that finishDefeat counts.
    eng::KeyValueStore::getInstance().setInt(kKeySequenceDead, 0);
    scheduleOnce(kVictoryKey, kVictoryDelay, [this](float) {
        SoundUtils::playSound(kVictorySound, kUiSoundPriority);
        showBanner(static_cast<int>(SkeletonType::VictoryBanner), "victory", [this] { finishVictory(); });
    });
}

// Rage and gold are read and the fight is recorded before removeGameObjects takes the fighters
// away. Without a player nothing is recorded and no screen opens.
void GameLayer::finishVictory() {
    if (!getPlayer()) return;
    _currentRage = static_cast<int>(getPlayer()->getRagePercent());
    _currentGold = model_.getLedger().victoryGold();
    endFight("won");
    removeGameObjects();
    FightHandOvers::call(FightHandOvers::get().showVictory);
    FightHandOvers::call(FightHandOvers::get().askForRating);
}

void GameLayer::failGame() {
    if (!model_.lose()) return;
    eng::Director::getInstance().getScheduler().setTimeScale(kSlowMotionScale);
    setPauseEnabled(pause_, false);
    scheduleOnce(kSlowMotionKey, kSlowMotionTime, [this](float) {
        // Normal speed returns before the next timer is set, so the wait for the banner is not
        // stretched.
        eng::Director::getInstance().getScheduler().setTimeScale(1.f);
        // The defeat is scheduled even when a revive is offered; declining needs no further step,
        // while accepting removes this timer in revive.
        scheduleOnce(kDefeatedKey, kDefeatBannerDelay, [this](float) { showDefeatBanner(); });
        // The offer needs three things: none made before in this fight, no boss, and more than the
        // set share remaining.
        if (!model_.wasReviveOffered() && !getBoss() && model_.getLedger().remainingShare() > kReviveRemainingShare) {
            showWaitingPopupNextStep(FightHandOvers::get().showRevive);
            SoundUtils::playSound(kReviveSound, kUiSoundPriority);
            model_.offerRevive();
        }
    });
}

void GameLayer::showDefeatBanner() {
    SoundUtils::playSound(kDefeatSound, kUiSoundPriority);
    showBanner(static_cast<int>(SkeletonType::DefeatedBanner), "defeated", [this] { finishDefeat(); });
}

void GameLayer::finishDefeat() {
    if (!getPlayer()) return;
    eng::KeyValueStore& store = eng::KeyValueStore::getInstance();
    // Counts defeats in a row, starting from 0 if none is stored; winGame sets it back to 0.
    store.setInt(kKeySequenceDead, store.getInt(kKeySequenceDead, 0) + 1);
    model_.finishDefeat();
    _currentExp = model_.getLedger().defeatExp();
    _currentGold = model_.getLedger().defeatGold();
    endFight("lost");
    removeGameObjects();
    FightHandOvers::call(FightHandOvers::get().showDefeat);
    FightHandOvers::call(FightHandOvers::get().askForRating);
}

void GameLayer::endFight(const std::string& outcome) {
    FightSession::getInstance().finishFight(fightId_, summarize(outcome));
}

// The purchase goes in as a control with its price, not as a direct call to revive.
void GameLayer::savePlayer(int price) {
    onControl(FightControl::Revive, true, price);
}

void GameLayer::showWaitingPopup(const std::function<void()>& handOver) {
    if (!FightSession::getInstance().isScriptedRun()) FightHandOvers::call(handOver);
}

void GameLayer::showWaitingPopupNextStep(const std::function<void()>& handOver) {
    // An empty function is refused here because the posted task calls it directly.
    if (FightSession::getInstance().isScriptedRun() || !handOver) return;
    // Frozen in the middle of a step (after its timers, before the fight's update), the
    // fight would skip an update that a replay without the popup runs.
    eng::RefPtr<GameLayer> self(this);
    // The task keeps the layer alive until it runs, and the parent check drops the popup if the
    // layer has left the scene by then.
    eng::MainThreadQueue::getInstance().post([self, handOver] {
        if (self->getParent()) handOver();
    });
}

void GameLayer::revive(int price) {
    if (!getPlayer()) return;
    getPlayer()->increaseHpPercent(kFullHp);
    getPlayer()->saveLife();
    // The price is subtracted before the gold is saved: 200 gold and a price of 50 store 150.
    getPlayer()->addGold(-price);
    SaveManager::getInstance().setInt(SaveKey::Gold, getPlayer()->getGold());
    model_.revive();
    setPauseEnabled(pause_, true);
    // Without this the defeat banner would still appear and end the revived fight.
    unschedule(kDefeatedKey);
}

void GameLayer::removeGameObjects() { model_.removeFighters(); }
