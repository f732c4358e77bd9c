// The fight screen's per-step update: the camera and counters, the model's step (the
// fighters and their hits, rewards, drops, waves, items and kits), then the bars and
// the special's hint; the kill words the model chooses.
#include "fight/game_layer.h"

#include <cstdio>
#include <utility>

#include "engine/scene/actions.h"
#include "engine/skeleton/skeleton_node.h"
#include "engine/ui/label.h"
#include "fighters/player.h"

namespace {

constexpr float kLookAheadReturnSpeed = 400.f; // points/s back to the player once the boss has appeared
constexpr float kSpecialHintBlinkTime = 1.f;   // s
constexpr int kSpecialHintBlinks = 5;

} // namespace

void GameLayer::update(float dt) {
    if (script_) applyScriptedEvents();
    if (!getPlayer()) return;

    // While she walks in for the boss's entrance the fighters stand still in the loop,
    // but she is seen walking: only her skeleton moves on.
    if (!isRunning() && getPlayer()->getSkeleton()) getPlayer()->getSkeleton()->update(dt);

    updateCamera(dt);
    updateCounters();
    model_.step(dt);
    if (!getPlayer()) return;
    // A replay checks a fight already felt; its pulses would only startle.
    if (!replaying_) vibration_.update(*getPlayer());
    updateHealthBar(dt);
    updateSpecialHint();

    ++frames_;
    const bool acted = std::exchange(eventsActed_, false);
    FightSession::getInstance().checkStep(fightId_, frames_, acted, [this] { return computeStateHash(); });
    if (script_) postScriptStep();
}

void GameLayer::updateCamera(float dt) {
    cameraTarget_->setPosition(getPlayer()->getPositionX() + lookAhead_, getPlayer()->getPositionY());
    if (!isIntroPlaying() && lookAhead_ > 0.f) lookAhead_ = std::max(0.f, lookAhead_ - kLookAheadReturnSpeed * dt);
}

void GameLayer::updateCounters() {
    // The labels lay their text out again only when it changes.
    if (goldText_) {
        std::string gold = std::to_string(getPlayer()->getGold());
        if (gold != lastGoldText_) {
            goldText_->setString(gold);
            lastGoldText_ = std::move(gold);
        }
    }
    if (enemyText_ && enemyText_->isVisible()) {
        std::string count = "x " + std::to_string(getEnemiesRemaining());
        if (count != lastEnemyText_) {
            enemyText_->setString(count);
            lastEnemyText_ = std::move(count);
        }
    }
}

void GameLayer::onKill(const std::string& word) {
    if (killWords_) killWords_->setAnimation(word, false);
}

void GameLayer::updateSpecialHint() {
    if (specialBlinking_ || !specialHint_ || !getPlayer()->isRageFull()) return;
    auto blink = eng::RepeatForever::create(eng::Blink::create(kSpecialHintBlinkTime, kSpecialHintBlinks));
    blink->setTag(kSpecialHintBlinkTag);
    specialHint_->runAction(blink);
    specialBlinking_ = true;
}
