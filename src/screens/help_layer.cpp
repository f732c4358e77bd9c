#include "screens/help_layer.h"

#include <string>

#include "app/ui_element.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/scene/director.h"
#include "engine/scene/input.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "fight/control_bindings.h"
#include "fight/touch_layout.h"
#include "screens/binding_texts.h"
#include "screens/help_touch_diagram.h"
#include "screens/screen_widgets.h"

namespace {

namespace Key = eng::KeyCode;

constexpr const char* kPlainCap = "key-small";
constexpr const char* kLeftArrowCap = "key-left";
constexpr const char* kRightArrowCap = "key-right";

// The cap "id" shows code: the arrow keys as the arrow drawn on their cap, any other key
// as a plain cap with its name on it. The walk row's caps start as arrows and the others
// as plain caps, and any of them may need the other kind.
void showCap(eng::Node& screen, const std::string& id, int code) {
    const char* picture = code == Key::Left ? kLeftArrowCap : code == Key::Right ? kRightArrowCap : kPlainCap;
    if (auto* cap = dynamic_cast<eng::ImageView*>(screen.getChildByName(id))) {
        if (eng::SpriteFrameCache::getInstance().getSpriteFrameByName(picture)) {
            cap->loadTexture(picture, eng::TextureResType::Plist);
        } else {
            std::string path = picture;
            UIElement::getFilePath(path);
            cap->loadTexture(path, eng::TextureResType::Local);
        }
    }
    const bool drawn = picture != kPlainCap;
    if (eng::Node* text = screen.getChildByName(id + "-text"))
        ScreenWidgets::setText(text, drawn ? std::string() : BindingTexts::getKeyCapText(code));
}

// The layout's key caps show the shipped keys; the player's own replace them.
void showBindings(eng::Node& screen) {
    const ControlBindings& b = ControlBindings::getActive();
    const auto key = [&b](BoundAction a) { return b.getCode(a, BindingDevice::Keyboard); };
    const auto pad = [&b](BoundAction a) { return BindingTexts::getPadButtonText(b.getCode(a, BindingDevice::Pad)); };
    const auto set = [&screen](const std::string& name, const std::string& text) {
        if (eng::Node* n = screen.getChildByName(name)) ScreenWidgets::setText(n, text);
    };
    showCap(screen, "key0-0", key(BoundAction::Left));
    showCap(screen, "key0-1", key(BoundAction::Right));
    showCap(screen, "key1-0", key(BoundAction::Attack));
    showCap(screen, "key2-0", key(BoundAction::Jump));
    for (int i = 0; i < 4; ++i)
        showCap(screen, "key3-" + std::to_string(i), key(static_cast<BoundAction>(static_cast<int>(BoundAction::Skill1) + i)));
    showCap(screen, "key4-0", key(BoundAction::Special));
    showCap(screen, "key5-0", key(BoundAction::Pause));

    const bool dpadWalks = b.getCode(BoundAction::Left, BindingDevice::Pad) == Key::PadDpadLeft &&
                           b.getCode(BoundAction::Right, BindingDevice::Pad) == Key::PadDpadRight;
    const std::string walk =
        dpadWalks ? "stick or d-pad walks" : "stick, " + pad(BoundAction::Left) + " and " + pad(BoundAction::Right) + " walk";
    set("pad0", "Pad: " + walk + ", " + pad(BoundAction::Attack) + " attacks, " + pad(BoundAction::Jump) + " jumps,");
    std::string pause = pad(BoundAction::Pause);
    pause = pause == "Start" ? "Start pauses" : pause + " or Start pauses";
    set("pad1", pad(BoundAction::Special) + " special, " + pad(BoundAction::Skill1) + ", " + pad(BoundAction::Skill2) +
                    ", " + pad(BoundAction::Skill3) + " and " + pad(BoundAction::Skill4) + " skills, " + pause);
}

// The layout's diagram shows the shipped touch layout; the player's own moves, sizes
// and mirrors its pieces.
void showTouchLayout(eng::Node& screen) {
    namespace D = HelpTouchDiagram;
    const eng::Node* picture = screen.getChildByName(D::kPictureName);
    if (!picture) return;
    const eng::Rect box = picture->getBoundingBox();
    const TouchLayout& layout = TouchLayout::getActive();
    for (int i = 0; i < kTouchControlCount; ++i) {
        const auto control = static_cast<TouchControl>(i);
        eng::Node* piece = screen.getChildByName(D::getPieceName(control));
        if (!piece) continue;
        const eng::Rect at = layout.getBox(control, TouchLayout::kCanvasHeight);
        piece->setPosition(D::toDiagram(box, {at.getMidX(), at.getMidY()}));
        piece->setScale(layout.getPlace(control).scale);
    }
    if (eng::Node* bars = screen.getChildByName(D::kBarsName)) bars->setPosition(D::toDiagram(box, D::getBarsCentre(layout)));
}

} // namespace

eng::RefPtr<HelpLayer> HelpLayer::create() {
    return eng::create<HelpLayer>();
}

bool HelpLayer::init() {
    if (!BaseLayer::init()) return false;
    if (auto* back = dynamic_cast<eng::Button*>(getChildByName(kBackButtonName))) {
        auto& director = eng::Director::getInstance();
        back->ignoreContentAdaptWithSize(false);
        back->setZoomScale(0.f);
        back->setAnchorPoint({0.f, 0.f});
        back->setPosition(director.getVisibleOrigin());
        back->setContentSize(director.getVisibleSize());
    }
    showBindings(*this);
    showTouchLayout(*this);
    return true;
}
