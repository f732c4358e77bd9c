#include "app/menu_focus.h"

#include <algorithm>
#include <initializer_list>

#include "engine/scene/director.h"
#include "engine/scene/input.h"
#include "engine/ui/color_layer.h"
#include "engine/ui/slider.h"

namespace {

constexpr eng::Color4B kHighlight{255, 214, 64, 230}; // the HUD's gold, bright on every backdrop
constexpr float kEdge = 4.f;   // points
constexpr float kMargin = 6.f; // around the widget's box
constexpr int kSliderStep = 10; // percent per arrow press

bool isOneOf(int code, std::initializer_list<int> codes) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

bool directionOf(int code, eng::FocusDirection& out) {
    using namespace eng::KeyCode;
    if (isOneOf(code, {Left, PadDpadLeft, PadStickLeft})) out = eng::FocusDirection::Left;
    else if (isOneOf(code, {Right, PadDpadRight, PadStickRight})) out = eng::FocusDirection::Right;
    else if (isOneOf(code, {Up, PadDpadUp, PadStickUp})) out = eng::FocusDirection::Up;
    else if (isOneOf(code, {Down, PadDpadDown, PadStickDown})) out = eng::FocusDirection::Down;
    else return false;
    return true;
}

bool isConfirmKey(int code) {
    using namespace eng::KeyCode;
    return isOneOf(code, {Enter, Space, PadSouth});
}

} // namespace

eng::RefPtr<MenuFocus> MenuFocus::create() { return eng::create<MenuFocus>(); }

bool MenuFocus::init() {
    if (!Node::init()) return false;
    setName(kName);
    for (auto*& edge : frame_) {
        auto bar = eng::ColorLayer::create(kHighlight, 1.f, 1.f);
        addChild(bar);
        edge = bar.get();
    }
    setVisible(false);
    scheduleUpdate();
    return true;
}

bool MenuFocus::isBackKey(int keyCode) {
    return keyCode == eng::KeyCode::PadEast || keyCode == eng::KeyCode::PadBack;
}

eng::Widget* MenuFocus::getFocused() const { return focused_.get(); }

void MenuFocus::dropFocusIfGone() {
    if (!focused_ || !screen()) return;
    const auto candidates = eng::findFocusableWidgets(*screen());
    if (std::find(candidates.begin(), candidates.end(), focused_.get()) == candidates.end()) focused_ = nullptr;
}

void MenuFocus::move(eng::FocusDirection direction) {
    if (!screen()) return;
    const auto candidates = eng::findFocusableWidgets(*screen());
    dropFocusIfGone();
    if (!focused_) {
        // The first key finds the widget nearest the middle: on most screens the main
        // action (the menu's whole-screen start, a dialog's buttons).
        const eng::Director& director = eng::Director::getInstance();
        const eng::Vec2 origin = director.getVisibleOrigin();
        const eng::Size size = director.getVisibleSize();
        focused_ = eng::findFocusNearest(candidates, {origin.x + size.width / 2, origin.y + size.height / 2});
    } else if (eng::Widget* next = eng::findFocusInDirection(candidates, *focused_, direction)) {
        focused_ = next;
    }
    placeHighlight();
}

bool MenuFocus::onKeyPressed(int keyCode) {
    eng::FocusDirection direction;
    dropFocusIfGone();
    auto* slider = dynamic_cast<eng::Slider*>(focused_.get());
    if (directionOf(keyCode, direction)) {
        // Sideways on a slider sets it; up and down leave it.
        if (slider && direction == eng::FocusDirection::Left) slider->nudge(-kSliderStep);
        else if (slider && direction == eng::FocusDirection::Right) slider->nudge(kSliderStep);
        else if (!pressing_) move(direction);
        return true;
    }
    if (!isConfirmKey(keyCode)) return false;
    if (slider) return true; // a tap at its middle would set it to half
    if (!focused_) {
        // The first confirm only shows where the focus is: acting unseen could answer
        // a question the player has not read.
        move(eng::FocusDirection::Down);
        return true;
    }
    if (pressing_) return true;
    pressing_ = true;
    pressedAt_ = eng::focusCentre(*focused_);
    eng::Director::getInstance().queueEvent(eng::InputEvent::touch(eng::TouchPhase::Began, kTouchId, pressedAt_));
    return true;
}

bool MenuFocus::onKeyReleased(int keyCode) {
    eng::FocusDirection direction;
    if (directionOf(keyCode, direction)) return true;
    if (!isConfirmKey(keyCode)) return false;
    if (pressing_) {
        pressing_ = false;
        eng::Director::getInstance().queueEvent(eng::InputEvent::touch(eng::TouchPhase::Ended, kTouchId, pressedAt_));
    }
    return true;
}

void MenuFocus::update(float) {
    if (!focused_) return;
    // A cheap look each frame (the keys make the full one): the frame goes with a
    // widget that left the screen, hid or stopped taking taps.
    const eng::Widget& w = *focused_;
    if (!w.isActive() || !w.isVisibleInTree() || !w.isEnabled() || !w.isTouchEnabled()) focused_ = nullptr;
    placeHighlight();
}

void MenuFocus::placeHighlight() {
    if (!focused_ || !screen()) {
        setVisible(false);
        return;
    }
    // The widget's box in the screen's space; widgets may move (bobbing, pulsing).
    const eng::Rect box = focused_->getBoundingBox();
    const eng::Node* parent = focused_->getParent();
    const eng::Vec2 a = screen()->convertToNodeSpace(parent->convertToWorldSpace({box.getMinX(), box.getMinY()}));
    const eng::Vec2 b = screen()->convertToNodeSpace(parent->convertToWorldSpace({box.getMaxX(), box.getMaxY()}));
    // Kept on the screen: a widget as big as the screen (the menu's start) is framed
    // along the screen's edges, not beyond them.
    const eng::Director& director = eng::Director::getInstance();
    const eng::Vec2 low = screen()->convertToNodeSpace(director.getVisibleOrigin());
    const eng::Vec2 high = screen()->convertToNodeSpace(
        {director.getVisibleOrigin().x + director.getVisibleSize().width, director.getVisibleOrigin().y + director.getVisibleSize().height});
    const float left = std::max(std::min(a.x, b.x) - kMargin, low.x);
    const float right = std::min(std::max(a.x, b.x) + kMargin, high.x);
    const float bottom = std::max(std::min(a.y, b.y) - kMargin, low.y);
    const float top = std::min(std::max(a.y, b.y) + kMargin, high.y);
    const float w = right - left, h = top - bottom;
    const struct {
        float x, y, w, h;
    } edges[4] = {{left, bottom, w, kEdge}, {left, top - kEdge, w, kEdge}, {left, bottom, kEdge, h}, {right - kEdge, bottom, kEdge, h}};
    for (int i = 0; i < 4; ++i) {
        frame_[i]->setPosition(edges[i].x, edges[i].y);
        frame_[i]->setContentSize({edges[i].w, edges[i].h});
    }
    setVisible(true);
}
