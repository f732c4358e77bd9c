#include "screens/touch_layout_layer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "app/ui_manager.h"
#include "data/level_manager.h"
#include "data/save_manager.h"
#include "data/shop_manager.h"
#include "engine/core/asset_packs.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/scene/director.h"
#include "engine/scene/input.h"
#include "engine/scene/scene.h"
#include "engine/ui/image_view.h"
#include "engine/ui/parallax_node.h"
#include "engine/ui/slider.h"
#include "screens/loading_layer.h"
#include "screens/screen_widgets.h"
#include "screens/settings_layer.h"

namespace {

constexpr const char* kHudScene = "Game";
constexpr const char* kHudSheet = "game.plist"; // the costume avatars
constexpr int kSceneryZ = -3;                  // under the HUD, under the editor's own widgets
constexpr int kHudZ = -2;
constexpr int kPercent = 100;

// What the fight's HUD shows only now and then: the pressed looks, the ready rings,
// the special's hint and the boss's bar.
constexpr const char* kHiddenInTheEditor[] = {"move-left-active", "move-right-active", "jump-active", "atk-power-active",
                                              "skill01-bright",   "skill02-bright",    "skill03-bright", "skill04-bright",
                                              "special-atk",      "boss-hp-bar",       "boss-hp-status"};

std::string nameOf(TouchControl control) {
    switch (control) {
    case TouchControl::Left: return "Walk left";
    case TouchControl::Right: return "Walk right";
    case TouchControl::Jump: return "Jump";
    case TouchControl::Attack: return "Attack";
    case TouchControl::Skill1: return "Skill 1";
    case TouchControl::Skill2: return "Skill 2";
    case TouchControl::Skill3: return "Skill 3";
    case TouchControl::Skill4: return "Skill 4";
    case TouchControl::Special: return "Special";
    case TouchControl::Pause: return "Pause";
    }
    return "";
}

float minScaleOf(TouchControl control) {
    const eng::Size base = TouchLayout::getBaseSize(control);
    return TouchLayout::kMinSide / std::min(base.width, base.height);
}

float maxScaleOf(TouchControl control) {
    const eng::Size base = TouchLayout::getBaseSize(control);
    return TouchLayout::kMaxSide / std::max(base.width, base.height);
}

float visibleHeight() { return eng::Director::getInstance().getVisibleSize().height; }

} // namespace

eng::RefPtr<TouchLayoutLayer> TouchLayoutLayer::create() { return eng::create<TouchLayoutLayer>(); }

int TouchLayoutLayer::sizePercentOf(TouchControl control, float scale) {
    const float low = minScaleOf(control), high = maxScaleOf(control);
    return std::clamp(static_cast<int>(std::lround((scale - low) / (high - low) * kPercent)), 0, kPercent);
}

float TouchLayoutLayer::scaleOfSizePercent(TouchControl control, int percent) {
    const float low = minScaleOf(control), high = maxScaleOf(control);
    // Hundredths, rounded inwards so the ends stay within the limits.
    const float scale = low + (high - low) * static_cast<float>(std::clamp(percent, 0, kPercent)) / kPercent;
    return std::clamp(std::round(scale * kPercent) / kPercent, std::ceil(low * kPercent) / kPercent,
                      std::floor(high * kPercent) / kPercent);
}

int TouchLayoutLayer::opacityPercentOf(float opacity) {
    return std::clamp(static_cast<int>(std::lround((opacity - TouchLayout::kMinOpacity) /
                                                   (TouchLayout::kMaxOpacity - TouchLayout::kMinOpacity) * kPercent)),
                      0, kPercent);
}

float TouchLayoutLayer::opacityOfPercent(int percent) {
    return TouchLayout::kMinOpacity +
           (TouchLayout::kMaxOpacity - TouchLayout::kMinOpacity) * static_cast<float>(std::clamp(percent, 0, kPercent)) /
               kPercent;
}

bool TouchLayoutLayer::init() {
    if (!BaseLayer::init()) return false;
    edited_ = TouchLayout::getActive();
    size_ = SettingsLayer::placeSlider(*this, kSizeSlider, 0);
    if (size_) size_->addChangeListener([this](eng::Slider*, int percent, bool) { onSizeChanged(percent); });
    opacity_ = SettingsLayer::placeSlider(*this, kOpacitySlider, opacityPercentOf(edited_.getOpacity()));
    if (opacity_) opacity_->addChangeListener([this](eng::Slider*, int percent, bool) { onOpacityChanged(percent); });
    ScreenWidgets::onClick(getChildByName("left-handed"), [this](eng::Widget*) { mirror(); });
    ScreenWidgets::onClick(getChildByName("reset"), [this](eng::Widget*) { reset(); });
    ScreenWidgets::onClick(getChildByName("save"), [this](eng::Widget*) { save(); });
    addTouchListener();
    refresh();

    // On the browser the HUD's pictures and the scenery come with the fight's pictures'
    // pack; the editor shows its own widgets meanwhile. On the desktop the answer comes at once.
    constexpr int kPicturesPhase = 1;
    const std::vector<std::string> packs = LoadingLayer::packsOf(LoadingType::Fight, kPicturesPhase);
    std::weak_ptr<bool> alive = alive_;
    eng::AssetPacks::getInstance().fetch(packs, [this, alive](float fraction) {
        if (fraction >= 1.f && !alive.expired()) showHud();
    });
    return true;
}

void TouchLayoutLayer::showHud() {
    if (hudShown_) return;
    hudShown_ = true;
    // A still picture of the current zone's scenery, as the fight opens on it.
    LevelManager& levels = LevelManager::getInstance();
    const Zone* zone = levels.getCurrentZone();
    if (!zone && !levels.getZones().empty()) zone = &levels.getZones().front();
    if (zone) {
        if (auto background = zone->getBackground()) addChild(background, kSceneryZ);
        if (auto foreground = zone->getForeground()) addChild(foreground, kSceneryZ);
    }

    auto hud = eng::Layer::create();
    addChild(hud, kHudZ, kHudName);
    UIManager::getInstance().loadScene(kHudScene, hud.get());
    for (const char* name : kHiddenInTheEditor)
        if (eng::Node* n = hud->getChildByName(name)) n->setVisible(false);
    // The avatar the fight shows there: the worn costume's face.
    auto& frames = eng::SpriteFrameCache::getInstance();
    frames.addSpriteFramesWithFile(kHudSheet);
    std::string picture;
    try {
        picture = ShopManager::getInstance().getCostumeById(SaveManager::getInstance().getInt(SaveKey::WornCostume, 0)).avatar;
    } catch (const std::out_of_range&) {
        // The fight says so when it starts; here an empty frame is enough to drag.
    }
    if (auto avatar = eng::ImageView::create(picture, eng::TextureResType::Plist)) {
        avatar->setAnchorPoint({0.f, 1.f});
        if (eng::Node* at = hud->getChildByName("avatar-node")) avatar->setPosition(at->getPosition());
        hud->addChild(avatar, 0, TouchHud::getTouchName(TouchControl::Special));
    }
    frames.removeSpriteFramesFromFile(kHudSheet);
    // The HUD is a picture here: the editor takes every touch on it.
    for (const auto& child : hud->getChildren())
        if (auto* w = dynamic_cast<eng::Widget*>(child.get())) w->setTouchEnabled(false);
    touchHud_.collect(hud.get());
    refresh();
}

void TouchLayoutLayer::addTouchListener() {
    auto listener = eng::TouchListener::create();
    listener->swallowTouches = true;
    listener->onTouchBegan = [this](const eng::Touch& t) { return onTouchBegan(t); };
    listener->onTouchMoved = [this](const eng::Touch& t) { onTouchMoved(t); };
    listener->onTouchEnded = [this](const eng::Touch& t) {
        if (t.id == dragTouch_) dragging_.reset();
    };
    listener->onTouchCancelled = listener->onTouchEnded;
    addEventListener(listener);
}

bool TouchLayoutLayer::onTouchBegan(const eng::Touch& touch) {
    if (!hudShown_ || dragging_) return false;
    eng::Node* hud = getChildByName(kHudName);
    if (!hud) return false;
    const eng::Vec2 at = hud->convertToNodeSpace(touch.location);
    // The control drawn last is on top where two would meet (they never overlap).
    for (int i = kTouchControlCount - 1; i >= 0; --i) {
        const auto control = static_cast<TouchControl>(i);
        const eng::Rect box = touchHud_.getBox(control);
        if (box.size.width <= 0.f || !box.containsPoint(at)) continue;
        select(control);
        dragging_ = control;
        dragTouch_ = touch.id;
        grab_ = {box.getMidX() - at.x, box.getMidY() - at.y};
        return true;
    }
    return false;
}

void TouchLayoutLayer::onTouchMoved(const eng::Touch& touch) {
    if (!dragging_ || touch.id != dragTouch_) return;
    eng::Node* hud = getChildByName(kHudName);
    if (!hud) return;
    const eng::Vec2 at = hud->convertToNodeSpace(touch.location);
    // A refused step leaves the control where it last could be; the finger can come back.
    refresh(edited_.move(*dragging_, {at.x + grab_.x, at.y + grab_.y}, visibleHeight()));
}

void TouchLayoutLayer::onSizeChanged(int percent) {
    if (!selected_) {
        refresh("Tap a control first, then size it here");
        return;
    }
    refresh(edited_.resize(*selected_, scaleOfSizePercent(*selected_, percent)));
}

void TouchLayoutLayer::onOpacityChanged(int percent) { refresh(edited_.setOpacity(opacityOfPercent(percent))); }

void TouchLayoutLayer::select(TouchControl control) {
    selected_ = control;
    refresh();
}

void TouchLayoutLayer::refresh(const std::string& why) {
    if (hudShown_) touchHud_.place(edited_, visibleHeight());
    std::string message = why;
    if (message.empty())
        message = selected_ ? nameOf(*selected_) + ": drag it, or size it below" : "Drag a control to move it";
    ScreenWidgets::setText(getChildByName("message"), message);
    const std::string sizeText =
        selected_ ? "Size " + std::to_string(std::lround(edited_.getPlace(*selected_).scale * kPercent)) + "%" : "Size";
    ScreenWidgets::setText(getChildByName("size-text"), sizeText);
    ScreenWidgets::setText(getChildByName("opacity-text"),
                           "Opacity " + std::to_string(std::lround(edited_.getOpacity() * kPercent)) + "%");
    // The sliders show what the layout holds, a refused value sliding back.
    if (size_ && selected_) size_->setPercent(sizePercentOf(*selected_, edited_.getPlace(*selected_).scale));
    if (opacity_) opacity_->setPercent(opacityPercentOf(edited_.getOpacity()));
}

void TouchLayoutLayer::mirror() {
    edited_.mirror();
    refresh(edited_.isLeftHanded() ? "Left-handed: every control mirrored" : "Right-handed again");
}

void TouchLayoutLayer::reset() {
    edited_.reset();
    selected_.reset();
    refresh("Back to the shipped layout");
}

void TouchLayoutLayer::save() {
    TouchLayout::setActive(edited_);
    // A layout the store could not take applies all the same; the next screen change
    // retries the write and tells the player.
    edited_.save();
    goBack();
}
