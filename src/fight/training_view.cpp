#include "fight/training_view.h"

#include "enemies/boss.h"
#include "enemies/enemy.h"
#include "engine/render/renderer.h"
#include "fight/game_layer.h"
#include "fighters/collectible_object.h"
#include "fighters/player.h"

namespace {

constexpr eng::Color4B kBodyColor{60, 230, 90, 255};
constexpr eng::Color4B kAttackColor{240, 40, 40, 255};
constexpr eng::Color4B kItemColor{255, 255, 255, 255};
constexpr eng::Color4B kContactColor{250, 220, 40, 255};
constexpr eng::Color4B kNearColor{250, 140, 30, 255};
constexpr eng::Color4B kMediumColor{40, 210, 230, 255};
constexpr eng::Color4B kFarColor{60, 90, 250, 255};
constexpr std::uint8_t kMirrorAlpha = 110; // the reach behind an enemy

eng::Color4B faded(eng::Color4B c, float opacity, std::uint8_t alpha = 255) {
    c.a = static_cast<std::uint8_t>(static_cast<float>(c.a) * opacity * (static_cast<float>(alpha) / 255.f));
    return c;
}

// The outline of r (in the view's space) as four thin bars; an empty box draws nothing.
void outline(eng::Renderer& r, const eng::Rect& box, const eng::Affine& world, eng::Color4B color) {
    if (box.size.width <= 0.f || box.size.height <= 0.f) return;
    const float w = TrainingView::kLineWidth;
    const float x = box.origin.x, y = box.origin.y, bw = box.size.width, bh = box.size.height;
    r.drawSolidRect(eng::Rect(x, y, bw, w), world, color);
    r.drawSolidRect(eng::Rect(x, y + bh - w, bw, w), world, color);
    r.drawSolidRect(eng::Rect(x, y, w, bh), world, color);
    r.drawSolidRect(eng::Rect(x + bw - w, y, w, bh), world, color);
}

void drawFighter(eng::Renderer& r, const Character& c, const eng::Affine& world, float opacity) {
    outline(r, c.getBodyBox(), world, faded(kBodyColor, opacity));
    if (c.getAttackRect().size.width > 0.f) outline(r, c.getAttackRange(), world, faded(kAttackColor, opacity));
}

// An enemy's range in its parent's space; with mirror, its reflection behind it.
eng::Rect rangeBox(const Enemy& e, eng::Rect range, bool mirror) {
    if (mirror) range.origin.x = -(range.origin.x + range.size.width);
    return e.getNodeToParentTransform().applyToRect(range);
}

// parentWorld: from the enemy's parent's space to the screen.
void drawRanges(eng::Renderer& r, const Enemy& e, const eng::Affine& parentWorld, float opacity) {
    const Enemy::Ranges& ranges = e.getRanges();
    const eng::Affine& toWorld = parentWorld;
    outline(r, rangeBox(e, ranges.contact, false), toWorld, faded(kContactColor, opacity));
    const std::pair<const eng::Rect*, eng::Color4B> reaches[] = {
        {&ranges.near, kNearColor}, {&ranges.medium, kMediumColor}, {&ranges.far, kFarColor}};
    for (const auto& [range, color] : reaches) {
        if (range->size.width <= 0.f) continue;
        outline(r, rangeBox(e, *range, false), toWorld, faded(color, opacity));
        outline(r, rangeBox(e, *range, true), toWorld, faded(color, opacity, kMirrorAlpha));
    }
}

} // namespace

eng::RefPtr<TrainingView> TrainingView::create(const GameLayer* fight) {
    auto view = eng::create<TrainingView>();
    if (view) view->fight_ = fight;
    return view;
}

void TrainingView::draw(eng::Renderer& r, const eng::Affine& world, float opacity) {
    if (!fight_) return;
    if (const eng::Node* items = fight_->getItemContainer()) {
        const eng::Affine toWorld = world * items->getNodeToParentTransform();
        for (const auto& child : items->getChildren())
            if (const auto* item = dynamic_cast<const CollectibleObject*>(child.get()))
                outline(r, item->getBodyBox(), toWorld, faded(kItemColor, opacity));
    }
    if (const eng::Node* enemies = fight_->getEnemyContainer()) {
        const eng::Affine toWorld = world * enemies->getNodeToParentTransform();
        for (const auto& child : enemies->getChildren()) {
            const auto* enemy = dynamic_cast<const Enemy*>(child.get());
            if (!enemy || !enemy->hasStarted()) continue;
            drawRanges(r, *enemy, toWorld, opacity);
            drawFighter(r, *enemy, toWorld, opacity);
        }
    }
    if (const Boss* boss = fight_->getBoss()) {
        drawRanges(r, *boss, world, opacity);
        drawFighter(r, *boss, world, opacity);
    }
    if (const Player* player = fight_->getPlayer()) drawFighter(r, *player, world, opacity);
}
