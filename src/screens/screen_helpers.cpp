// The screen-building helpers of Utils.
#include "app/utils.h"

#include "engine/scene/actions.h"
#include "engine/ui/sprite.h"

namespace {

constexpr float kArrowBobTime = 0.5f; // s each way

} // namespace

eng::RefPtr<eng::Node> Utils::makeArrowIcon(eng::Vec2 position, eng::Vec2 bob, float rotation) {
    auto arrow = eng::Sprite::create("ic-arrow.png");
    arrow->setAnchorPoint({0.f, 1.f});
    arrow->setPosition(position);
    arrow->setRotation(rotation);
    arrow->runAction(eng::RepeatForever::create(eng::Sequence::create(
        {eng::MoveBy::create(kArrowBobTime, bob), eng::MoveBy::create(kArrowBobTime, {-bob.x, -bob.y})})));
    return arrow;
}
