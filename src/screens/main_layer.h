// MainLayer: the main menu, the first screen after start-up. The first time it shows in
// a process it loads the menu area behind its own progress bar with a riding shuriken
// (buttons hidden); then the whole screen is the start area, with settings, rating and
// quit (with a confirmation; also the back key). Start loads the fighter's progress and
// goes to the zone map, telling the player in a dialog over it when the progress cannot
// be saved. A damaged save kept aside at launch is told on the menu. Layout "Main".
// Main thread only.
#pragma once

#include "app/base_layer.h"

class LoadingLayer;

class MainLayer : public BaseLayer {
public:
    static constexpr const char* kStartText = "Touch screen to start";
    static constexpr const char* kStartTextFont = "HoboStd.otf";
    static constexpr float kStartTextSize = 48.f;  // points
    static constexpr float kStartTextY = 160.f;    // points above the bottom edge
    static constexpr float kBarInset = 10.f;       // the fill is this much shorter than the frame
    static constexpr float kDelayedTap = 0.5f;     // s before rate and quit act
    static constexpr const char* kQuitQuestion = "Do you want to quit?";
    static constexpr const char* kLoadingChild = "loadingLayer";
    static constexpr const char* kNoticeName = "store-notice"; // what befell the save, on screen
    static constexpr int kNoticeFontSize = 26;                 // points
    static constexpr float kNoticeMargin = 24.f;               // points from the screen's edges
    static constexpr eng::Color4B kNoticeColor{255, 196, 120, 255};
    static constexpr int kNoticeZ = 10;                        // above the layout's widgets

    static eng::RefPtr<MainLayer> create();

    std::string getSceneName() const override { return "Main"; }
    bool isPopup() const override { return false; }
    // Acts as a tap on "quit" (nothing while it is hidden, during the first load).
    void onBackPressed() override;
    void onEnter() override;

    // show true: the menu's buttons and the blinking start text; false: the loading bar.
    void showOrHide(bool show);
    // Grows the bar's fill to progress (0..1) and rides the shuriken on its right end.
    void updateLoadingBar(float progress);

    // Says what went wrong with the saved progress on screen (a damaged save kept aside,
    // say); a later notice joins the one shown. Empty does nothing.
    void showNotice(const std::string& notice);

    // The menu area has been loaded in this process (set by the first load, never reset
    // except by tests).
    static bool isMenuLoaded() { return menuLoaded_; }
    static void resetMenuLoadedForTests() { menuLoaded_ = false; }

protected:
    MainLayer() = default;
    bool init() override;
    template <class T, class... Args>
    friend eng::RefPtr<T> eng::create(Args&&... args);

private:
    void onStart();
    void onMenuLoaded();
    void askToQuit();

    static inline bool menuLoaded_ = false;
};
