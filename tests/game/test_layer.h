// A screen for the stack tests: a configurable name and popup flag, counters for
// its notifications and back key, and a global count of destroyed test layers.
#pragma once

#include <functional>
#include <string>

#include "app/base_layer.h"

class TestLayer : public BaseLayer {
public:
    static inline int destroyed = 0;

    static eng::RefPtr<TestLayer> make(std::string name, bool popup = false) {
        eng::RefPtr<TestLayer> layer(new TestLayer());
        layer->name_ = std::move(name);
        layer->popup_ = popup;
        return layer->init() ? layer : nullptr;
    }

    std::string getSceneName() const override { return name_; }
    bool isPopup() const override { return popup_; }
    eng::RefPtr<BaseLayer> getBackLayer() override { return makeBack ? makeBack() : nullptr; }
    void onBackPressed() override {
        ++backPressed;
        BaseLayer::onBackPressed();
    }
    void onEnter() override {
        ++entered;
        BaseLayer::onEnter();
    }
    void onExit() override {
        ++exited;
        BaseLayer::onExit();
    }

    std::function<eng::RefPtr<BaseLayer>()> makeBack;
    int entered = 0;
    int exited = 0;
    int backPressed = 0;

protected:
    ~TestLayer() override { ++destroyed; }

private:
    TestLayer() = default;
    std::string name_;
    bool popup_ = false;
};
