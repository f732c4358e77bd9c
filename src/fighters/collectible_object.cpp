#include "fighters/collectible_object.h"

#include "app/sound_utils.h"
#include "data/save_manager.h"
#include "engine/scene/input.h" // Node's listener handles are destroyed here
#include "engine/skeleton/skeleton_node.h"
#include "fighters/player.h"

namespace {

struct ItemKind {
    const char* skin;
    int gold;           // added to the player's gold
    float healPercent;  // of max hp
    float ragePercent;
};

// By type, from 1.
constexpr ItemKind kKinds[kCollectibleTypeCount] = {
    {"gold-item01", 10, 0, 0}, {"gold-item02", 30, 0, 0}, {"gold-item03", 70, 0, 0},
    {"food-item01", 0, 30, 0}, {"food-item02", 0, 50, 0}, {"food-item03", 0, 0, 50},
};

const ItemKind* kindOf(CollectibleObjectType type) {
    const int n = static_cast<int>(type);
    return n >= 1 && n <= kCollectibleTypeCount ? &kKinds[n - 1] : nullptr;
}

} // namespace

CollectibleObject::CollectibleObject() = default;
CollectibleObject::~CollectibleObject() = default;

eng::RefPtr<CollectibleObject> CollectibleObject::create(CollectibleObjectType type) {
    eng::RefPtr<CollectibleObject> item(new CollectibleObject());
    if (!item->setUpObject() || !item->initWithType(type)) return nullptr;
    item->scheduleUpdate();
    return item;
}

bool CollectibleObject::initWithType(CollectibleObjectType type) {
    const ItemKind* kind = kindOf(type);
    if (!kind) return false;
    type_ = type;
    if (eng::SkeletonNode* skeleton = getSkeleton()) skeleton->setSkin(kind->skin);
    setState(State::Appear);
    return true;
}

bool CollectibleObject::isGold() const {
    const ItemKind* kind = kindOf(type_);
    return kind && kind->gold > 0;
}

const char* CollectibleObject::getSfx(State state) const {
    switch (state) {
    case State::Appear: return isGold() ? "u21.mp3" : "u20.mp3";
    case State::Collected: return isGold() ? "u23.mp3" : "u22.mp3";
    default: return nullptr;
    }
}

void CollectibleObject::setState(State state) {
    if (state == state_) return;
    state_ = state;
    nextState_ = state;
    if (const char* sfx = getSfx(state)) SoundUtils::playSound(sfx, kSoundPriority);
    eng::SkeletonNode* skeleton = getSkeleton();
    switch (state) {
    case State::Appear:
        if (skeleton) skeleton->setAnimation("appear", false, [this] { nextState_ = State::Idle; });
        break;
    case State::Idle:
        if (skeleton) skeleton->setAnimation("idle", true);
        break;
    case State::Collected:
        if (skeleton) skeleton->setAnimation("collected", false, [this] { nextState_ = State::Remove; });
        break;
    case State::Disappear:
        if (skeleton) skeleton->setAnimation("disappear", false, [this] { nextState_ = State::Remove; });
        break;
    case State::Remove:
        removeFromParent();
        break;
    case State::None:
        break;
    }
}

void CollectibleObject::apply(Player* player) {
    // Collected pays once; a removed item is gone and pays nothing either.
    if (!player || state_ == State::Collected || state_ == State::Remove) return;
    const ItemKind* kind = kindOf(type_);
    if (!kind) return;
    if (kind->gold > 0) {
        player->addGold(kind->gold);
        SaveManager::getInstance().setInt(SaveKey::Gold, player->getGold());
    }
    if (kind->healPercent > 0) player->increaseHpPercent(kind->healPercent);
    if (kind->ragePercent > 0) player->increaseRage(kind->ragePercent);
    setState(State::Collected);
}

void CollectibleObject::update(float dt) {
    // This frame's pose first, as for the fighters.
    advanceSkeletons(dt);
    updateBodyBox();
    if (life_ < kLifeTime && life_ + dt >= kLifeTime && state_ == State::Idle) setState(State::Disappear);
    life_ += dt;
    keepInsideWorld();
    setState(nextState_);
}

void CollectibleObject::keepInsideWorld() {
    const eng::Rect body = getBodyBox();
    if (body.getMinX() < kWorldLeft) setPositionX(getPositionX() + (kWorldLeft - body.getMinX()));
    else if (body.getMaxX() > kWorldRight) setPositionX(getPositionX() - (body.getMaxX() - kWorldRight));
}
