#include "fight/touch_hud.h"

#include <cmath>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/widget.h"

namespace {

// The pictures that go with each control, by their names in the "Game" layout (the
// first is the one that takes the taps).
struct Pieces {
    const char* touch;
    std::vector<const char*> pictures;
};

const Pieces& piecesOf(TouchControl control) {
    static const Pieces pieces[kTouchControlCount] = {
        {"moveLeftButton", {"move-left", "move-left-active"}},
        {"moveRightButton", {"move-right", "move-right-active"}},
        {"jumpButton", {"jump", "jump-active"}},
        {"atkPowerButton", {"atk-power", "atk-power-active"}},
        {"skill01", {"skill01-bright"}},
        {"skill02", {"skill02-bright"}},
        {"skill03", {"skill03-bright"}},
        {"skill04", {"skill04-bright"}},
        {"avatar", {"special-atk", "avatar-node"}},
        {"pause", {}},
    };
    return pieces[static_cast<int>(control)];
}

// Touch areas of the held controls: their pressed look's box grown by a margin and
// moved by an offset, so a thumb slightly off the picture still counts.
struct TouchArea {
    TouchControl control;
    const char* pressedLook;
    eng::Size margin;
    eng::Vec2 offset;
};
constexpr TouchArea kTouchAreas[] = {
    {TouchControl::Left, "move-left-active", {30.f, 60.f}, {-30.f, 30.f}},
    {TouchControl::Right, "move-right-active", {30.f, 60.f}, {0.f, 30.f}},
    {TouchControl::Jump, "jump-active", {60.f, 40.f}, {-30.f, 40.f}},
    {TouchControl::Attack, "atk-power-active", {40.f, 20.f}, {-20.f, 0.f}},
};

// What a left-handed layout mirrors besides the controls. Each keeps its box mirrored
// by taking the other side's anchor, so a fill still drains away from its bar's far
// end and a count grows away from its icon.
constexpr const char* kStatusNames[] = {"hp-back",  "hp-status",  "hp-bar",     "last-hit",       "rage-back",
                                        "rage-status", "rage-bar", "ic-gold",   "goldText",       "ic-monster",
                                        "enemyText", "boss-hp-bar", "boss-hp-status", "boss-avatar", "boss-face"};

eng::Rect boxInParent(const eng::Node* n) { return n ? n->getBoundingBox() : eng::Rect(); }

} // namespace

const char* TouchHud::getTouchName(TouchControl control) { return piecesOf(control).touch; }

void TouchHud::collect(eng::Node* hud) {
    groups_ = {};
    status_.clear();
    if (!hud) return;
    for (const char* name : kStatusNames)
        if (eng::Node* node = hud->getChildByName(name)) status_.push_back({node, node->getPosition(), node->getAnchorPoint()});
    for (const TouchArea& area : kTouchAreas) {
        auto* button = dynamic_cast<eng::Button*>(hud->getChildByName(getTouchName(area.control)));
        eng::Node* look = hud->getChildByName(area.pressedLook);
        if (!button || !look) continue;
        button->ignoreContentAdaptWithSize(false);
        const eng::Size size = look->getContentSize();
        button->setContentSize({size.width + area.margin.width, size.height + area.margin.height});
        const eng::Vec2 at = look->getPosition();
        button->setPosition(at.x + area.offset.x, at.y + area.offset.y);
    }
    for (int i = 0; i < kTouchControlCount; ++i) {
        const auto control = static_cast<TouchControl>(i);
        Group& group = groups_[static_cast<std::size_t>(i)];
        const Pieces& pieces = piecesOf(control);
        group.touch = dynamic_cast<eng::Widget*>(hud->getChildByName(pieces.touch));
        if (!group.touch) continue;
        group.layoutBox = boxInParent(group.touch);
        addMember(group, group.touch);
        for (const char* name : pieces.pictures) addMember(group, hud->getChildByName(name));
    }
}

void TouchHud::addPicture(TouchControl control, eng::Node* picture) {
    addMember(groups_[static_cast<std::size_t>(control)], picture);
}

void TouchHud::addMember(Group& group, eng::Node* node) {
    if (!node) return;
    group.members.push_back({node, node->getPosition(), {node->getScaleX(), node->getScaleY()}, node->getOpacity()});
}

void TouchHud::place(const TouchLayout& layout, float visibleHeight) {
    for (int i = 0; i < kTouchControlCount; ++i) {
        const auto control = static_cast<TouchControl>(i);
        const Group& group = groups_[static_cast<std::size_t>(i)];
        if (!group.touch) continue;
        const eng::Rect target = layout.getBox(control, visibleHeight);
        // The whole group scales about the layout's touch box centre and moves with it,
        // so every picture keeps its place on the control.
        const float scale = group.layoutBox.size.width > 0.f ? target.size.width / group.layoutBox.size.width : 1.f;
        const eng::Vec2 from{group.layoutBox.getMidX(), group.layoutBox.getMidY()};
        const eng::Vec2 to{target.getMidX(), target.getMidY()};
        for (const Member& m : group.members) {
            m.node->setPosition(to.x + (m.position.x - from.x) * scale, to.y + (m.position.y - from.y) * scale);
            m.node->setScaleX(m.scale.x * scale);
            m.node->setScaleY(m.scale.y * scale);
            m.node->setOpacity(static_cast<std::uint8_t>(std::lround(m.opacity * layout.getOpacity())));
        }
    }
    const bool mirrored = layout.isLeftHanded();
    for (const Status& s : status_) {
        s.node->setAnchorPoint(mirrored ? eng::Vec2{1.f - s.anchor.x, s.anchor.y} : s.anchor);
        s.node->setPositionX(mirrored ? TouchLayout::kCanvasWidth - s.position.x : s.position.x);
    }
}

eng::Widget* TouchHud::getTouchWidget(TouchControl control) const { return groups_[static_cast<std::size_t>(control)].touch; }

eng::Rect TouchHud::getLayoutBox(TouchControl control) const {
    return groups_[static_cast<std::size_t>(control)].layoutBox;
}

eng::Rect TouchHud::getBox(TouchControl control) const {
    return boxInParent(groups_[static_cast<std::size_t>(control)].touch);
}
