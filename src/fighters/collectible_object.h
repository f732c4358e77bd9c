// CollectibleObject: a bag of gold or a piece of food dropped by a killed enemy. It
// pops up, idles, and is taken when the player walks over it (apply), or vanishes 7 s
// after it appeared. Gold is added to the player's gold and saved at once. All items
// share the skeleton "CollectibleItem"; the skin chooses the look.
//
// States: Appear ("appear", once) -> Idle ("idle", loops) -> at 7 s of life Disappear
// ("disappear", once) -> Remove; or, when taken, Collected ("collected", once) ->
// Remove. Remove takes the item out of its parent (and so ends it).
//
// The item runs its own per-frame update on the scheduler (it freezes with its
// screen): its skeleton, its body box, its life, the world bounds 0 .. 2080, then a
// state change asked for by a finished animation. Main thread only.
#pragma once

#include "data/fight_world.h"
#include "engine/scene/ref.h"
#include "fighters/base_game_object.h"
#include "fighters/collectible_object_type.h"

class Player;

class CollectibleObject final : public BaseGameObject {
public:
    enum class State : int { None = 0, Appear = 1, Idle = 2, Collected = 3, Disappear = 4, Remove = 5 };

    static constexpr float kLifeTime = 7.0f;       // s an untouched item lies idle
    static constexpr float kWorldLeft = fight_world::kLeft; // points
    static constexpr float kWorldRight = fight_world::kWidth;
    static constexpr int kSoundPriority = 1;

    // The item of type 1 to 6, updating itself; nullptr for any other type or when its
    // skeleton cannot be made.
    static eng::RefPtr<CollectibleObject> create(CollectibleObjectType type);

    SkeletonType getSkeletonType() const override { return SkeletonType::CollectibleItem; }

    // False for a type outside 1 to 6; otherwise sets the type's skin and appears.
    bool initWithType(CollectibleObjectType type);
    // Switches to state unless it is the current one, running its entry: animation and
    // sound; a finished one-shot asks for the next state, taken on the next update.
    void setState(State state);
    // The player takes the item: its effect, with gold saved to the progress at once,
    // then Collected. An item is taken once: nothing happens once it is collected.
    void apply(Player* player);
    // The sound a state starts with for this item's kind (gold or food); nullptr for none.
    const char* getSfx(State state) const;

    void update(float dt) override;

    CollectibleObjectType getType() const { return type_; }
    State getState() const { return state_; }
    float getLife() const { return life_; } // s since the item was made

private:
    CollectibleObject();
    ~CollectibleObject() override;
    bool isGold() const;
    void keepInsideWorld();

    CollectibleObjectType type_ = CollectibleObjectType::None;
    float life_ = 0.0f;
    State state_ = State::None;
    State nextState_ = State::None;
};
