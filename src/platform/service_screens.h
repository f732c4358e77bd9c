// ServiceScreens: the screens AppUtils puts up for the services: a message with "ok",
// the waiting screen under a video, and the rating prompt. They live above this folder,
// so the program sets the makers at launch; until it does, a slot is empty and AppUtils
// warns and goes on without that screen (every callback is still called once).
// Not reset by AppUtils::resetForTests. Process-wide; main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/ref.h"

class BaseLayer;

struct ServiceScreens {
    // Each returns the screen to push, or null when its set-up fails.
    std::function<eng::RefPtr<BaseLayer>(const std::string& message)> makeMessage; // a popup with "ok"
    std::function<eng::RefPtr<BaseLayer>()> makeWaiting;    // pushed while a video plays, popped when it closes
    std::function<eng::RefPtr<BaseLayer>()> makeRatePrompt; // null when the prompt is not due (counts the request)

    static ServiceScreens& get();
};
