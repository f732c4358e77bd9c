#include "fighters/player.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "app/clamped_sum.h"
#include "app/sound_utils.h"
#include "app/utils.h"
#include "data/data_reader.h"
#include "data/save_manager.h"
#include "data/shop_manager.h"
#include "data/stats.h"
#include "data/stats_manager.h"
#include "engine/core/file_utils.h"
#include "engine/scene/input.h" // Node's listener handles are destroyed here
#include "engine/skeleton/skeleton_node.h"
#include "fighters/fighter_log.h"
#include "fighters/player_ground_states.h"

namespace {

constexpr eng::Color3B kHurtTint{255, 0, 0};
constexpr eng::Color3B kNoTint{255, 255, 255};
constexpr float kMaxPercent = 100.0f; // of max hp, of atk, of rage
constexpr const char* kHurtAnim = "hurt%02d";

bool isPercentInRange(float p) { return p > 0.0f && p <= kMaxPercent; }

// The share p percent of value, truncated: multiplied first so that whole percents of
// whole numbers come out exact (30 % of 333 heals 99, not 99.9 rounded the float way).
int percentOf(float p, int value) { return static_cast<int>(static_cast<double>(p) * value / kMaxPercent); }

} // namespace

Player::Player() : machine_(this) {}
Player::~Player() = default;

bool Player::initialize() {
    hurtOverlay_ = addOwnedSkeleton(SkeletonType::PlayerEffect);
    try {
        const int level = SaveManager::getInstance().getInt(SaveKey::PlayerLevel, 1);
        loadStats(StatsManager::getInstance().getPlayerStatsByLevel(level));
    } catch (const std::out_of_range& e) {
        fighterWarn(std::string("no stats for the saved player level: ") + e.what());
        return false;
    }
    std::string error;
    const eng::ValueMap customs = eng::FileUtils::getInstance().readValueMap(getCustomFileName(), &error);
    if (!error.empty()) {
        fighterWarn(error);
        return false;
    }
    try {
        loadCustoms(customs);
    } catch (const DataError& e) {
        fighterWarn(e.what());
        return false;
    }
    setFallMoveWindow(kFallMoveStart, kFallMoveEnd);
    ShopManager::getInstance().equip(this);
    // Taken after the equipment: settled hp from before an HP bonus would sit below hp
    // and hide heavy blows from the knock-down test for the first second.
    settledHp_ = hp_;
    machine_.changeState(PlayerIdle::getInstance());
    return true;
}

bool Player::handleMessage(const Message& msg) { return machine_.handleMessage(msg); }

void Player::loadStats(const Stats& stats) {
    Character::loadStats(stats);
    gold_ = SaveManager::getInstance().getInt(SaveKey::Gold, 0);
    def_ = stats.getInt("DEF", 0);
    maxHp_ += kHpPerDef * def_;
    hp_ = maxHp_;
    settledHp_ = maxHp_;
}

void Player::loadCustoms(const eng::ValueMap& file) { readPlayerAttackTable(file, getCustomFileName(), attacks_); }

const Player::Attack* Player::findCurrentAttack() const {
    auto it = attacks_.find(currentAttack_);
    return it == attacks_.end() ? nullptr : &it->second;
}

const Player::AttackHit* Player::findCurrentHit() const {
    const Attack* attack = findCurrentAttack();
    if (!attack) return nullptr;
    auto it = attack->hits.find(getHitIndex());
    return it == attack->hits.end() ? nullptr : &it->second;
}

int Player::getAtk() const {
    const AttackHit* hit = findCurrentHit();
    if (!hit) return atk_;
    return static_cast<int>(static_cast<std::int64_t>(hit->damage) * atk_ / 100);
}

bool Player::isFallAttacking() const {
    const AttackHit* hit = findCurrentHit();
    return hit && hit->makeFall;
}

float Player::getStartAttackMove() const {
    const Attack* a = findCurrentAttack();
    return a ? a->startMove : 0.0f;
}

float Player::getAttackMove() const {
    const Attack* a = findCurrentAttack();
    return a ? a->move : 0.0f;
}

float Player::getEndAttackMove() const {
    const Attack* a = findCurrentAttack();
    return a ? a->endMove : 0.0f;
}

void Player::attacked(int hitIndex, int damage) {
    Character::attacked(hitIndex, damage);
    if (hitIndex < 1) {
        lastDamageFraction_ = 0.0f;
        return;
    }
    const float fraction = maxHp_ > 0 ? static_cast<float>(damage) / static_cast<float>(maxHp_) : 0.0f;
    lastDamageFraction_ = fraction;
    increaseRage(fraction * kMaxPercent);
    if (eng::SkeletonNode* skeleton = getSkeleton()) {
        skeleton->setColor(kHurtTint);
        scheduleOnce(kResetColorKey, kHurtTintTime, [skeleton](float) { skeleton->setColor(kNoTint); });
    }
    if (hurtOverlay_) hurtOverlay_->setAnimation(Utils::getRandomString(kHurtAnim, 1, kHurtAnimCount), false);
}

void Player::clearAttack() {
    Character::clearAttack();
    clearButtons();
}

void Player::increaseHpValue(int hp) {
    maxHp_ += hp;
    hp_ = maxHp_;
}

void Player::addDef(int v) {
    // Every point of defence, the level's or a power-up's or a costume's, is worth the
    // same hit points; otherwise what the shop sells as defence would do nothing.
    def_ += v;
    increaseHpValue(kHpPerDef * v);
}

void Player::increaseHpPercent(float percent) {
    if (!isPercentInRange(percent)) return;
    hp_ = std::min(maxHp_, hp_ + percentOf(percent, maxHp_));
    lastDamageFraction_ = 0.0f;
}

void Player::addGold(int gold) { gold_ = addClamped(gold_, gold); }

void Player::increaseRage(float percent) {
    if (isPercentInRange(percent)) rage_ = std::min(1.0f, rage_ + percent / kMaxPercent);
}

void Player::decreaseRage(float percent) {
    if (isPercentInRange(percent)) rage_ = std::max(0.0f, rage_ - percent / kMaxPercent);
}

void Player::increaseAtkPercent(float percent) {
    if (isPercentInRange(percent)) atk_ += percentOf(percent, atk_);
}

void Player::decreaseAtkPercent(float percent) {
    if (isPercentInRange(percent)) atk_ -= percentOf(percent, atk_);
}

void Player::setSkin(const std::string& skin) {
    if (eng::SkeletonNode* skeleton = getSkeleton()) skeleton->setSkin(skin);
}

void Player::scheduleRepeat(const std::string& key, float interval, std::function<void()> fn) {
    schedule(key, [fn = std::move(fn)](float) { fn(); }, interval);
}

bool Player::isFalling() const {
    // Whole numbers: exactly a tenth of max hp counts, whatever float rounding says.
    return static_cast<std::int64_t>(settledHp_ - hp_) * 100 >= static_cast<std::int64_t>(kFallingPercent) * maxHp_;
}

void Player::saveLife() {
    resume();
    setDead(false);
    machine_.changeState(PlayerIdle::getInstance());
}

int Player::playSFX(PlayerSFXType type) const {
    const char* file = getSFX(type);
    return file ? SoundUtils::playSound(file, kSfxPriority) : SoundUtils::kNoSound;
}

void Player::update(float dt) {
    Character::update(dt);
    machine_.update(dt);
    keepInsideWorld();
    settleHp(dt);
    placeHurtOverlay();
    dropLostAttackers();
    // An attacker whose hit index reads 0 has started another attack or stopped.
    std::erase_if(attackers_, [](const Attacker& a) { return a.attacker.get()->getHitIndex() == 0; });
    if (getLastHitReceived() > 0 && attackers_.empty()) attacked(0, 0);
}

void Player::keepInsideWorld() {
    const eng::Rect body = getBodyBox();
    if (body.getMinX() < kWorldLeft) setPositionX(getPositionX() + (kWorldLeft - body.getMinX()));
    else if (body.getMaxX() > kWorldRight) setPositionX(getPositionX() - (body.getMaxX() - kWorldRight));
}

void Player::settleHp(float dt) {
    if (hp_ == settledHp_) return;
    if (settleTimer_ >= kSettleDelay) {
        settledHp_ = hp_;
        settleTimer_ = 0.0f;
    } else {
        settleTimer_ += dt;
    }
}

void Player::placeHurtOverlay() {
    if (!hurtOverlay_) return;
    const eng::Rect& body = getBodyRect();
    if (hurtOverlay_->getPositionY() == 0.0f && body.size.height > 0.0f) hurtOverlay_->setPositionY(body.size.height * 0.5f);
    hurtOverlay_->setPositionX(body.getMidX());
}
