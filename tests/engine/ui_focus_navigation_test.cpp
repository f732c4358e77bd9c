// Moving a focus between widgets with arrows: which widgets can take it, and which
// one a direction leads to on a small board laid out like a menu.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/ui/focus_navigation.h"
#include "ui_fixture.h"

using eng::FocusDirection;

namespace {

class FocusNavigationTest : public uitest::UiTest {
protected:
    // A 12 x 12 touchable widget centred at (x, y).
    eng::Widget* add(const std::string& name, float x, float y, eng::Node* parent = nullptr) {
        auto w = eng::Widget::create();
        w->setTouchEnabled(true);
        w->setContentSize({12.f, 12.f});
        w->setAnchorPoint({0.5f, 0.5f});
        w->setPosition(x, y);
        (parent ? parent : scene.get())->addChild(w, 0, name);
        widgets[name] = w.get();
        return w.get();
    }
    std::string nameOf(const eng::Widget* w) const { return w ? w->getName() : "(none)"; }
    std::map<std::string, eng::Widget*> widgets;
};

} // namespace

TEST_F(FocusNavigationTest, OnlyWhatATapCouldReachTakesFocus) {
    add("shown", 20, 20);
    add("hidden", 40, 20)->setVisible(false);
    add("disabled", 60, 20)->setEnabled(false);
    add("offScreen", -50, 20);
    add("noTouch", 80, 20)->setTouchEnabled(false);
    add("empty", 100, 20)->setContentSize({0.f, 0.f});
    // A clipping list 30 points wide: a row inside shows, a row scrolled past does not.
    auto list = eng::Widget::create();
    list->setContentSize({30.f, 30.f});
    list->setAnchorPoint({0.f, 0.f});
    list->setPosition(0.f, 50.f);
    list->setClippingEnabled(true);
    scene->addChild(list);
    add("inList", 15, 15, list.get());
    add("scrolledAway", 60, 15, list.get());
    auto hiddenParent = eng::Node::create();
    hiddenParent->setVisible(false);
    scene->addChild(hiddenParent);
    add("underHiddenParent", 20, 80, hiddenParent.get());

    std::vector<std::string> names;
    for (eng::Widget* w : eng::findFocusableWidgets(*scene)) names.push_back(w->getName());
    EXPECT_EQ(names, (std::vector<std::string>{"shown", "inList"}));
}

TEST_F(FocusNavigationTest, ArrowsKeepToRowsAndColumnsAndStopAtTheEdge) {
    // A menu of two rows, the lower one offset, and a lone button far to the right:
    //   a(20,70)  b(50,70)  c(80,70)
    //      d(30,30)  e(62,30)          f(115,50)
    add("a", 20, 70);
    add("b", 50, 70);
    add("c", 80, 70);
    add("d", 30, 30);
    add("e", 62, 30);
    add("f", 115, 50);
    const auto all = eng::findFocusableWidgets(*scene);
    struct Case {
        const char* from;
        FocusDirection direction;
        const char* want;
    } cases[] = {
        {"a", FocusDirection::Right, "b"},  {"b", FocusDirection::Right, "c"},
        {"c", FocusDirection::Right, "f"},  {"f", FocusDirection::Right, "(none)"},
        {"c", FocusDirection::Left, "b"},   {"a", FocusDirection::Left, "(none)"},
        {"a", FocusDirection::Down, "d"},   {"b", FocusDirection::Down, "e"},
        {"c", FocusDirection::Down, "e"},   {"d", FocusDirection::Up, "a"},
        {"e", FocusDirection::Up, "b"},     {"d", FocusDirection::Down, "(none)"},
        {"e", FocusDirection::Right, "f"},  {"f", FocusDirection::Left, "c"},
        {"d", FocusDirection::Right, "e"},  {"a", FocusDirection::Up, "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.want);
        EXPECT_EQ(nameOf(eng::findFocusInDirection(all, *widgets[c.from], c.direction)), c.want);
    }
    EXPECT_EQ(nameOf(eng::findFocusNearest(all, {64.f, 48.f})), "e");
    EXPECT_EQ(eng::findFocusNearest({}, {64.f, 48.f}), nullptr);
}
