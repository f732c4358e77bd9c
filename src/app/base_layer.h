// BaseLayer: the base of every screen. A full-screen colour layer (black at opacity
// 200 for a popup, transparent otherwise) named after its layout, holding the
// layout's widgets, with the "back" button wired to the standard back navigation
// and the device's back key (Escape on desktop) routed to onBackPressed(). Screens
// that use it are played without a pointer too: a MenuFocus (menu_focus.h) moves a
// highlight between their widgets with the arrows or a pad and taps the chosen one.
//
// Screens derive from it and make themselves through eng::create<Screen>(); their
// init() calls BaseLayer::init() first and fails when it fails.
#pragma once

#include <string>
#include <string_view>

#include "app/menu_focus.h"
#include "engine/ui/color_layer.h"

class BaseLayer : public eng::ColorLayer {
public:
    static constexpr std::uint8_t kPopupOpacity = 200; // of 255, over opaque black
    static constexpr eng::Color4B kOpaqueBlack{0, 0, 0, 255};
    static constexpr eng::Color4B kTransparent{0, 0, 0, 0};
    static constexpr const char* kBackButtonName = "back";

    // The layout name; also the layer's node name.
    virtual std::string getSceneName() const = 0;
    virtual bool isPopup() const = 0;
    // A new screen that "back" leads to, or null (then "back" pops this one). Default null.
    virtual eng::RefPtr<BaseLayer> getBackLayer();
    // The back key. Default: releases the "back" button when it is visible and enabled.
    virtual void onBackPressed();

    // Arrow keys and a pad move a highlight between the widgets (MenuFocus). Default
    // true; a screen whose keys mean something else (the fight) says false.
    virtual bool usesMenuFocus() const { return true; }
    // The keys that act as the back key here: Escape (the device's back key) and, on
    // screens with a MenuFocus, the pad's East and Back buttons.
    virtual bool isBackKey(int keyCode) const;

    // Sets up the colour, the name, the layout widgets, the "back" wiring and the back
    // key listener. False when the engine fails to make the layer.
    bool init() override;

    // What "back" does: replace this screen with getBackLayer() (or make it the only
    // screen when it is alone); with no back layer, pop this screen unless it is the last.
    void goBack();

protected:
    ~BaseLayer() override;
    // Performs a tap release on the named child button, as if the player had tapped
    // it (nothing while it is missing, hidden or disabled). True if it was a button.
    bool releaseButton(std::string_view name);

private:
    static constexpr int kMenuFocusZ = 100000; // above every widget of a layout
    void wireBackButton();
    eng::RefPtr<MenuFocus> menuFocus_; // a child; null on screens without one
};
