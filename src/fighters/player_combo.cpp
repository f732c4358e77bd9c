// Player: the combo queue, blows timed by code, and the list of attackers.
#include <algorithm>
#include <cstdio>

#include "data/game_config.h"
#include "app/utils.h"
#include "fighters/player.h"

namespace {

constexpr int kPercent = 100;

} // namespace

void Player::addButton() {
    addButton(Utils::isPercentRate(getChargeChance(), kPercent) ? PlayerButton::ButtonCharge : PlayerButton::ButtonNormal);
}

void Player::addButton(PlayerButton button) {
    if (pressLocked_ || buttons_.size() >= static_cast<std::size_t>(kComboLength)) return;
    buttons_.push_back(button);
    pressLocked_ = true;
    scheduleOnce(kWaitForNextAttackKey, GameConfig::WaitForNextAttack, [this](float) { pressLocked_ = false; });
}

PlayerAttackType Player::getNextAttack() {
    const int next = queuePosition_ + 1;
    if (next < 0 || next >= static_cast<int>(buttons_.size())) return PlayerAttackType::NoAttack;
    queuePosition_ = next;
    const bool charge = buttons_[static_cast<std::size_t>(next)] == PlayerButton::ButtonCharge;
    return static_cast<PlayerAttackType>(charge ? next + 6 : next + 1);
}

void Player::clearButtons() {
    buttons_.clear();
    queuePosition_ = -1;
    currentAttack_ = PlayerAttackType::NoAttack;
    pressLocked_ = false;
}

void Player::setCurrentAttack(PlayerAttackType type) {
    // Blows still pending from an attack the special cut short would otherwise land
    // in the middle of the new one.
    cancelTimedHits();
    currentAttack_ = type;
    setHitIndex(0);
    setCountingHits(true);
}

void Player::setAttackHit(float delay, int n) {
    char key[32];
    std::snprintf(key, sizeof key, kSetAttackHitKey, n);
    scheduleOnce(key, delay, [this, n](float) { setHitIndex(n); });
    timedHitKeys_.emplace_back(key);
}

void Player::cancelTimedHits() {
    for (const std::string& key : timedHitKeys_) unschedule(key);
    timedHitKeys_.clear();
}

void Player::dropLostAttackers() {
    // Gone, or taken out of the fight: it can hit no more, and we must not keep
    // pointing at it.
    std::erase_if(attackers_, [](const Attacker& a) {
        const Character* c = a.attacker.get();
        return !c || !c->getParent();
    });
}

void Player::addAttacker(Character* c) {
    if (!c) return;
    dropLostAttackers();
    for (Attacker& a : attackers_) {
        if (a.attacker.refersTo(c)) {
            a.hitIndex = c->getHitIndex();
            return;
        }
    }
    attackers_.push_back({c->getLink(), c->getHitIndex()});
}

void Player::removeAttacker(Character* c) {
    std::erase_if(attackers_, [c](const Attacker& a) { return a.attacker.refersTo(c); });
}

bool Player::isNewAttacker(Character* c) {
    if (!c) return false;
    dropLostAttackers();
    for (const Attacker& a : attackers_)
        if (a.attacker.refersTo(c)) return a.hitIndex < c->getHitIndex();
    return true;
}

Character* Player::getCurrentAttacker() {
    dropLostAttackers();
    return attackers_.empty() ? nullptr : attackers_.back().attacker.get();
}

std::size_t Player::getAttackerCount() {
    dropLostAttackers();
    return attackers_.size();
}
