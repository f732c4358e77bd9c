#include "screens/controls_layer.h"

#include "engine/scene/input.h"
#include "engine/scene/key_names.h"
#include "engine/ui/widget.h"
#include "screens/binding_texts.h"
#include "screens/screen_widgets.h"

namespace {

namespace Key = eng::KeyCode;

constexpr eng::Color3B kAwaitingTint{242, 182, 64}; // the HUD's gold: this row listens
constexpr eng::Color3B kPlainTint{255, 255, 255};
// Above the layer itself (a child behind it would hear keys after the screen's menu
// keys); it has no picture, only its key listener.
constexpr int kKeyCatcherZ = 1;

constexpr const char* kChooseText = "Choose an action, then press its new key or pad button";
constexpr const char* kResetText = "Back to the shipped keys and buttons";
constexpr const char* kNotSavedText = " (not saved: it lasts until the game closes)";

BoundAction actionAt(int i) { return static_cast<BoundAction>(i); }

// A key by its full name (the list has room for it), a pad button by its letters.
std::string bindingName(int code) {
    return Key::isPad(code) ? BindingTexts::getPadButtonText(code) : std::string(eng::getKeyName(code));
}

} // namespace

eng::RefPtr<ControlsLayer> ControlsLayer::create() { return eng::create<ControlsLayer>(); }

std::string ControlsLayer::getButtonName(BoundAction action) {
    return "bind-" + std::string(getBoundActionName(action));
}

bool ControlsLayer::init() {
    if (!BaseLayer::init()) return false;
    for (int i = 0; i < kBoundActionCount; ++i) {
        const BoundAction action = actionAt(i);
        ScreenWidgets::onClick(getChildByName(getButtonName(action)), [action](eng::Widget* sender) {
            auto* screen = dynamic_cast<ControlsLayer*>(sender->getParent());
            if (!screen) return;
            // A second tap on the listening row stops listening.
            if (screen->awaited_ == action) {
                screen->endWait();
                screen->setStatus(kChooseText);
            } else {
                screen->awaitKey(action);
            }
        });
    }
    ScreenWidgets::onClick(getChildByName(kResetName), [](eng::Widget* sender) {
        auto* screen = dynamic_cast<ControlsLayer*>(sender->getParent());
        if (screen) screen->apply(ControlBindings::getDefaults(), kResetText);
    });

    // While a key is awaited every key is the answer, the menu's own included: this
    // listener sits on a child, so it hears keys before the screen's menu keys do.
    auto catcher = eng::Node::create();
    auto keys = eng::KeyboardListener::create();
    keys->onKeyPressed = [this](int code, eng::KeyEvent& e) {
        if (!awaited_) return;
        swallowed_.insert(code);
        e.stopPropagation();
        takeKey(code);
    };
    keys->onKeyReleased = [this](int code, eng::KeyEvent& e) {
        // The release of a key taken as a binding must not act again as a menu key
        // (the pad's East is a skill and the back key alike).
        if (swallowed_.erase(code)) e.stopPropagation();
    };
    keys->onKeyCancelled = [this](int code, eng::KeyEvent&) { swallowed_.erase(code); };
    catcher->addEventListener(keys);
    addChild(catcher, kKeyCatcherZ, "keyCatcher");

    showBindings();
    setStatus(kChooseText);
    return true;
}

void ControlsLayer::awaitKey(BoundAction action) {
    endWait();
    awaited_ = action;
    if (eng::Node* button = getChildByName(getButtonName(action))) button->setColor(kAwaitingTint);
    const std::string title = BindingTexts::getActionTitle(action);
    // For pause Escape and Start are answers like any other key; elsewhere they end the wait.
    setStatus("Press a key or pad button for " + title + (action == BoundAction::Pause ? "" : " (Escape keeps it)"));
}

void ControlsLayer::endWait() {
    if (awaited_)
        if (eng::Node* button = getChildByName(getButtonName(*awaited_))) button->setColor(kPlainTint);
    awaited_.reset();
}

void ControlsLayer::takeKey(int code) {
    const BoundAction action = *awaited_;
    ControlBindings bindings = ControlBindings::getActive();
    const BindRefusal refusal = bindings.checkBind(action, code);
    const std::string title = BindingTexts::getActionTitle(action);
    const BindingDevice device = Key::isPad(code) ? BindingDevice::Pad : BindingDevice::Keyboard;
    const int previous = bindings.getCode(action, device);
    if (refusal == BindRefusal::ReservedForPause) {
        // Escape and Start are also the way out of the wait.
        endWait();
        setStatus(BindingTexts::getRefusalText(refusal, action, code, bindings) + "; " + title + " keeps " +
                  bindingName(previous));
        return;
    }
    if (refusal != BindRefusal::None) {
        setStatus(BindingTexts::getRefusalText(refusal, action, code, bindings));
        return;
    }
    const std::optional<BoundAction> holder = bindings.findAction(code);
    bindings.bind(action, code);
    std::string status = title + ": " + bindingName(code);
    if (holder && *holder != action && code != previous)
        status += "; " + BindingTexts::getActionTitle(*holder) + " took " + bindingName(previous);
    apply(bindings, status);
}

void ControlsLayer::apply(const ControlBindings& bindings, const std::string& status) {
    endWait();
    ControlBindings::setActive(bindings);
    const bool saved = bindings.save();
    showBindings();
    setStatus(saved ? status : status + kNotSavedText);
}

void ControlsLayer::showBindings() {
    const ControlBindings& b = ControlBindings::getActive();
    for (int i = 0; i < kBoundActionCount; ++i) {
        const BoundAction action = actionAt(i);
        const std::string name(getBoundActionName(action));
        ScreenWidgets::setText(getChildByName(name + "-key"), bindingName(b.getCode(action, BindingDevice::Keyboard)));
        ScreenWidgets::setText(getChildByName(name + "-pad"), bindingName(b.getCode(action, BindingDevice::Pad)));
    }
}

void ControlsLayer::setStatus(const std::string& text) { ScreenWidgets::setText(getChildByName(kStatusName), text); }
