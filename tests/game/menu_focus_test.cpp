// Playing the screens without a pointer: from launch to the fight's loading screen
// with arrow keys and Enter (or a pad), every tappable widget of each screen reachable
// by arrows, and the fight keeping its arrows for walking.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <set>

#include "app/menu_focus.h"
#include "app/volume_settings.h"
#include "engine/scene/director.h"
#include "engine/ui/slider.h"
#include "engine/ui/focus_navigation.h"
#include "game/screen_test_util.h"
#include "screens/defeated_layer.h"
#include "screens/controls_layer.h"
#include "screens/dialog_layer.h"
#include "screens/help_layer.h"
#include "screens/pause_layer.h"
#include "screens/settings_layer.h"
#include "screens/shop_layer.h"
#include "screens/victory_layer.h"

using namespace screen_test;
namespace Key = eng::KeyCode;

namespace {

// Every widget of the top screen that could take focus, and those the arrows cannot
// reach from the first focus.
std::vector<std::string> unreachableOnTop() {
    BaseLayer* layer = top();
    const auto all = eng::findFocusableWidgets(*layer);
    if (all.empty()) return {};
    const eng::Size size = eng::Director::getInstance().getVisibleSize();
    const eng::Vec2 origin = eng::Director::getInstance().getVisibleOrigin();
    eng::Widget* first = eng::findFocusNearest(all, {origin.x + size.width / 2, origin.y + size.height / 2});
    std::set<eng::Widget*> seen{first};
    std::deque<eng::Widget*> next{first};
    while (!next.empty()) {
        eng::Widget* w = next.front();
        next.pop_front();
        const bool slider = dynamic_cast<eng::Slider*>(w) != nullptr; // sideways sets it
        for (auto d : {eng::FocusDirection::Left, eng::FocusDirection::Right, eng::FocusDirection::Up, eng::FocusDirection::Down})
            if (slider && (d == eng::FocusDirection::Left || d == eng::FocusDirection::Right)) continue;
            else if (eng::Widget* n = eng::findFocusInDirection(all, *w, d); n && seen.insert(n).second) next.push_back(n);
    }
    std::vector<std::string> missed;
    for (eng::Widget* w : all)
        if (!seen.count(w)) missed.push_back(w->getName().empty() ? "(unnamed)" : w->getName());
    return missed;
}

} // namespace

TEST(MenuFocus, FromLaunchToTheFightsLoadingWithKeysAloneAndEveryWidgetInReach) {
    LaunchedGame game;
    auto& h = game.h;
    SaveManager::getInstance().resetForTests();
    ASSERT_TRUE(h.isReady()) << h.getError();
    ASSERT_TRUE(stepUntil(h, [] { return MainLayer::isMenuLoaded(); }));
    ASSERT_EQ(topName(), "Main");
    ASSERT_NE(focusOfTop(), nullptr);
    EXPECT_FALSE(focusOfTop()->isVisible()) << "nothing shows before a key";
    EXPECT_EQ(unreachableOnTop(), std::vector<std::string>{});

    // The first Enter shows the focus on the whole-screen start; the second taps it.
    pressAndRelease(h, Key::Enter);
    EXPECT_EQ(topName(), "Main");
    ASSERT_NE(focusOfTop()->getFocused(), nullptr);
    EXPECT_EQ(focusOfTop()->getFocused()->getName(), "start");
    EXPECT_TRUE(focusOfTop()->isVisible());
    pressAndRelease(h, Key::Enter);
    h.stepFrames(1);
    ASSERT_EQ(topName(), "SelectZone");
    EXPECT_EQ(unreachableOnTop(), std::vector<std::string>{});

    ASSERT_TRUE(focusOn(h, "zone-beach01"));
    pressAndRelease(h, Key::PadSouth);
    h.stepFrames(1);
    ASSERT_EQ(topName(), "beach01");
    EXPECT_EQ(unreachableOnTop(), std::vector<std::string>{});

    ASSERT_TRUE(focusOn(h, "level00-normal"));
    pressAndRelease(h, Key::Space);
    h.stepFrames(1);
    ASSERT_EQ(topName(), "Reward");
    EXPECT_EQ(unreachableOnTop(), std::vector<std::string>{});

    // The pad's East button is the back key: the briefing closes over the map.
    pressAndRelease(h, Key::PadEast);
    h.stepFrames(1);
    ASSERT_EQ(topName(), "beach01");
    ASSERT_TRUE(focusOn(h, "level00-normal"));
    pressAndRelease(h, Key::Enter);
    h.stepFrames(1);
    ASSERT_EQ(topName(), "Reward");
    ASSERT_TRUE(focusOn(h, "fight"));
    pressAndRelease(h, Key::Enter);
    h.stepFrames(1);
    EXPECT_EQ(topName(), "Loading");
}

TEST(MenuFocus, TheArrowsReachEveryButtonOfThePopupsAndTheShop) {
    LaunchedGame game;
    auto& h = game.h;
    ASSERT_TRUE(h.isReady()) << h.getError();
    ASSERT_TRUE(stepUntil(h, [] { return MainLayer::isMenuLoaded(); }));
    struct Case {
        const char* name;
        std::function<eng::RefPtr<BaseLayer>()> make;
    } cases[] = {
        {"Victory", [] { return eng::RefPtr<BaseLayer>(VictoryLayer::create()); }},
        {"Defeated", [] { return eng::RefPtr<BaseLayer>(DefeatedLayer::create()); }},
        {"Pause", [] { return eng::RefPtr<BaseLayer>(PauseLayer::create()); }},
        {"Settings", [] { return eng::RefPtr<BaseLayer>(SettingsLayer::create()); }},
        {"Controls", [] { return eng::RefPtr<BaseLayer>(ControlsLayer::create()); }},
        {"Help", [] { return eng::RefPtr<BaseLayer>(HelpLayer::create()); }},
        {"Dialog", [] { return eng::RefPtr<BaseLayer>(DialogLayer::create("Quit?", [] {}, [] {}, false)); }},
        {"Shop", [] {
             ShopLayer::_backLayer = ShopBackLayer::kResultScreen;
             return eng::RefPtr<BaseLayer>(ShopLayer::create());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayerManager::getInstance().setLayer(FakeFight::make());
        h.stepFrames(1);
        eng::RefPtr<BaseLayer> screen = c.make();
        ASSERT_NE(screen, nullptr);
        LayerManager::getInstance().pushLayer(screen);
        h.stepFrames(2);
        ASSERT_EQ(top(), screen.get());
        EXPECT_FALSE(eng::findFocusableWidgets(*screen).empty());
        EXPECT_EQ(unreachableOnTop(), std::vector<std::string>{});
    }
}

TEST(MenuFocus, SidewaysArrowsSetAFocusedSliderAndEnterLeavesIt) {
    LaunchedGame game;
    auto& h = game.h;
    ASSERT_TRUE(h.isReady()) << h.getError();
    ASSERT_TRUE(stepUntil(h, [] { return MainLayer::isMenuLoaded(); }));
    ASSERT_TRUE(VolumeSettings::setMusicPercent(50, true));
    LayerManager::getInstance().pushLayer(SettingsLayer::create());
    h.stepFrames(1);
    ASSERT_TRUE(focusOn(h, SettingsLayer::kMusicSlider));
    auto* slider = dynamic_cast<eng::Slider*>(widget(SettingsLayer::kMusicSlider));
    ASSERT_NE(slider, nullptr);
    pressAndRelease(h, Key::Left);
    pressAndRelease(h, Key::PadDpadLeft);
    EXPECT_EQ(slider->getPercent(), 30);
    EXPECT_EQ(VolumeSettings::getMusicPercent(), 30) << "stored as a tap's change is";
    pressAndRelease(h, Key::Enter);
    EXPECT_EQ(slider->getPercent(), 30) << "Enter does not tap its middle";
    for (int i = 0; i < 12; ++i) pressAndRelease(h, Key::Right);
    EXPECT_EQ(VolumeSettings::getMusicPercent(), 100);
    EXPECT_EQ(focusOfTop()->getFocused(), slider) << "sideways never leaves it";
}
