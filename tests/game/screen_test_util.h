// Helpers for the tests that walk the game's screens as a player does: find a widget of
// the top screen by name, tap it where it is drawn, let the loaders' worker catch up,
// and stand-ins for the screens other parts of the game register (the fight, the shop).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>

#include "app/base_layer.h"
#include "app/menu_focus.h"
#include "app/layer_manager.h"
#include "data/level_manager.h"
#include "data/save_manager.h"
#include "engine/ui/focus_navigation.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "fight/fight_results.h"
#include "fight/fight_screen.h"
#include "game/test_layer.h"
#include "platform/app_utils.h"
#include "screens/loading_layer.h"
#include "screens/main_layer.h"
#include "screens/screen_registry.h"
#include "test_support/headless_harness.h"

namespace screen_test {

inline BaseLayer* top() { return LayerManager::getInstance().getTopLayer(); }

inline std::string topName() {
    BaseLayer* layer = top();
    return layer ? layer->getSceneName() : "";
}

inline eng::Node* widget(const std::string& name) {
    BaseLayer* layer = top();
    return layer ? layer->getChildByName(name) : nullptr;
}

inline std::string textOf(const std::string& name) {
    auto* label = dynamic_cast<eng::Label*>(widget(name));
    return label ? label->getString() : "<no text " + name + ">";
}

// Where a node is drawn: the centre of its box, in the scene's (design) space.
inline eng::Vec2 centreOnScreen(const eng::Node& node) {
    const eng::Rect box = node.getBoundingBox();
    const eng::Vec2 centre{box.getMidX(), box.getMidY()};
    return node.getParent() ? node.getParent()->convertToWorldSpace(centre) : centre;
}

// A real tap (down, then up a frame later) on the centre of the top screen's widget.
inline ::testing::AssertionResult tapWidget(test_support::HeadlessHarness& h, const std::string& name) {
    eng::Node* node = widget(name);
    if (!node) return ::testing::AssertionFailure() << "no widget '" << name << "' on " << topName();
    if (!node->isVisibleInTree()) return ::testing::AssertionFailure() << "'" << name << "' is hidden";
    h.tap(centreOnScreen(*node));
    return ::testing::AssertionSuccess();
}

// The top screen's menu focus, or null.
inline MenuFocus* focusOfTop() {
    BaseLayer* layer = top();
    return layer ? dynamic_cast<MenuFocus*>(layer->getChildByName(MenuFocus::kName)) : nullptr;
}

// A key pressed in one frame and released in the next.
inline void pressAndRelease(test_support::HeadlessHarness& h, int key) {
    h.pressKey(key);
    h.releaseKey(key);
}

// Walks the highlight to the named widget with arrow presses, as a player would:
// always the arrow towards it.
inline ::testing::AssertionResult focusOn(test_support::HeadlessHarness& h, const std::string& name) {
    namespace Key = eng::KeyCode;
    for (int presses = 0; presses < 40; ++presses) {
        MenuFocus* focus = focusOfTop();
        auto* target = dynamic_cast<eng::Widget*>(widget(name));
        if (!focus || !target) return ::testing::AssertionFailure() << "no focus or no '" << name << "' on " << topName();
        eng::Widget* at = focus->getFocused();
        if (at == target) return ::testing::AssertionSuccess();
        int key = Key::Down; // the first arrow shows the focus
        if (at) {
            const eng::Vec2 from = eng::focusCentre(*at), to = eng::focusCentre(*target);
            const float dx = to.x - from.x, dy = to.y - from.y;
            // On a slider the sideways arrows set it: only up and down leave it.
            const bool sideways = std::fabs(dx) >= std::fabs(dy) && !dynamic_cast<eng::Slider*>(at);
            key = sideways ? (dx > 0 ? Key::Right : Key::Left) : (dy > 0 ? Key::Up : Key::Down);
        }
        pressAndRelease(h, key);
    }
    return ::testing::AssertionFailure() << "the arrows never reach '" << name << "' on " << topName();
}

// Steps frames until done() holds, giving the loaders' worker time between frames.
inline bool stepUntil(test_support::HeadlessHarness& h, const std::function<bool()>& done, double seconds = 60.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        h.stepFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The fight screen stand-in: the "Game" layer that the loading screen and the result
// screens lead to, recording revives.
class FakeFight : public BaseLayer, public FightResults, public FightScreen {
public:
    static inline int made = 0;
    static inline std::vector<int> revives; // prices, in order

    static eng::RefPtr<FakeFight> make() {
        eng::RefPtr<FakeFight> layer(new FakeFight());
        if (!layer->init()) return nullptr;
        ++made;
        return layer;
    }
    std::string getSceneName() const override { return FightScreen::kSceneName; }
    bool isPopup() const override { return false; }
    void savePlayer(int price) override { revives.push_back(price); }

private:
    FakeFight() = default;
};

// A rewarded-video provider that is ready and loaded; show() answers with `reward`
// at once, on the main thread.
class FakeVideos : public AppUtils::VideoService {
public:
    float reward = AppUtils::kRewarded;
    bool loaded = true;
    int shows = 0;
    int loads = 0;
    bool isReady() const override { return true; }
    bool isLoaded() const override { return loaded; }
    bool isLoading() const override { return false; }
    void load() override { ++loads; }
    void show(AppUtils::VideoCallback onClosed) override {
        ++shows;
        if (onClosed) onClosed(reward);
    }
};

// Which fight the loading screen and the result screens lead to: the stand-in above,
// or the real fight screen, which the game's launch registers.
enum class Fight { StandIn, Real };

// The process-wide state the screens keep, back to a new process's.
inline void resetScreens(Fight fight = Fight::StandIn) {
    MainLayer::resetMenuLoadedForTests();
    LoadingLayer::resetAssetListsForTests();
    SaveManager::getInstance().resetForTests();
    AppUtils::setVideoService(nullptr);
    FightResults::_currentGold = FightResults::_currentExp = FightResults::_currentRage = 0;
    FakeFight::made = 0;
    FakeFight::revives.clear();
    if (fight == Fight::Real) ScreenRegistry::setMaker(ScreenRegistry::kFight, nullptr);
    else ScreenRegistry::setMaker(ScreenRegistry::kFight, [] { return eng::RefPtr<BaseLayer>(FakeFight::make()); });
    ScreenRegistry::setMaker(ScreenRegistry::kShop, nullptr);
    LevelManager::getInstance().setCurrentZone(0);
}

// A launched game whose progress is loaded (as the main menu's start does), ready for a
// screen to be put on the stack directly.
struct LaunchedGame {
    struct Reset {
        explicit Reset(Fight fight) { resetScreens(fight); }
    } reset; // before the launch, whose main menu starts loading at once
    test_support::HeadlessHarness h;
    explicit LaunchedGame(test_support::HarnessOptions o = launchOptions(), Fight fight = Fight::StandIn)
        : reset(fight), h(o) {
        LevelManager::getInstance().setCurrentZone(0);
        SaveManager::getInstance().loadData(PlayerType::Kunoichi);
    }
    static test_support::HarnessOptions launchOptions() {
        test_support::HarnessOptions o;
        o.launch = true;
        return o;
    }
    // A launch on the saves of saveDir (a relaunch after a kill).
    static test_support::HarnessOptions launchOptions(const std::string& saveDir) {
        test_support::HarnessOptions o = launchOptions();
        o.saveDir = saveDir;
        return o;
    }
};

} // namespace screen_test
