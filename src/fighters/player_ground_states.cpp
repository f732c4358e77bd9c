#include "fighters/player_ground_states.h"

#include "engine/scene/actions.h"
#include "fighters/player.h"
#include "fighters/player_attack.h"
#include "fighters/player_jump_state.h"

namespace {

constexpr float kTurnSlideFactor = 2.0f; // the first and last steps of a run cover more ground
constexpr float kRunSlideFactor = 1.0f;

} // namespace

bool PlayerGroundState::onMessage(Player* player, const Message& msg) {
    if (PlayerState::onMessage(player, msg)) return true;
    switch (msg.type) {
    case MessageType::AttackPress:
        player->addButton();
        return true;
    case MessageType::JumpPress:
        player->getStateMachine().changeState(PlayerJump::getInstance());
        return true;
    case MessageType::Skill01:
    case MessageType::Skill02:
    case MessageType::Skill03:
    case MessageType::Skill04: {
        // Skill messages and skill attacks are both numbered in order from skill 1.
        const int skill = static_cast<int>(msg.type) - static_cast<int>(MessageType::Skill01);
        return PlayerAttack::start(player, static_cast<PlayerAttackType>(static_cast<int>(PlayerAttackType::AttackSkill01) + skill));
    }
    default:
        return false;
    }
}

PlayerIdle* PlayerIdle::getInstance() {
    static PlayerIdle instance;
    return &instance;
}

void PlayerIdle::onStart(Player* player) {
    player->clearButtons();
    // The attackers stay: an enemy whose blow is still showing has already landed it,
    // and forgetting it here would let the same blow land again. They leave the list
    // when their hit index goes back to 0 or they are gone.
    if (player->isVulnerable()) return;
    // Protection lasts a full second from her latest return to idle, so a blink left
    // from an earlier return starts over.
    player->stopActionByTag(kBlinkTag);
    auto blink = eng::Sequence::create({eng::Blink::create(kBlinkTime, kBlinks), eng::CallFunc::create([player] {
                                            player->setVulnerable(true);
                                            player->setVisible(true);
                                        })});
    blink->setTag(kBlinkTag);
    player->runAction(blink);
}

void PlayerIdle::onUpdate(Player* player, float) {
    if (player->getVelocity() == 0.0f) startQueuedAttack(player);
    else player->getStateMachine().changeState(PlayerIdleToRun::getInstance());
}

PlayerIdleToRun* PlayerIdleToRun::getInstance() {
    static PlayerIdleToRun instance;
    return &instance;
}

void PlayerIdleToRun::onUpdate(Player* player, float dt) {
    face(player);
    slide(player, kTurnSlideFactor, dt);
}

void PlayerIdleToRun::onEnd(Player* player) { player->getStateMachine().changeState(PlayerRun::getInstance()); }

PlayerRun* PlayerRun::getInstance() {
    static PlayerRun instance;
    return &instance;
}

void PlayerRun::onUpdate(Player* player, float dt) {
    if (player->getVelocity() == 0.0f) {
        player->getStateMachine().changeState(PlayerRunToIdle::getInstance());
        return;
    }
    face(player);
    slide(player, kRunSlideFactor, dt);
    startQueuedAttack(player);
}

PlayerRunToIdle* PlayerRunToIdle::getInstance() {
    static PlayerRunToIdle instance;
    return &instance;
}

void PlayerRunToIdle::onUpdate(Player* player, float dt) {
    face(player);
    slide(player, kTurnSlideFactor, dt);
}
