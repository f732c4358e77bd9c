/*
 * Gives the platform side functions that build its dialog, waiting and rating screens on demand,
 * each returned as a BaseLayer so that the caller needs none of the concrete types.
 */
#include "program/service_screen_makers.h"

#include "platform/service_screens.h"
#include "screens/dialog_layer.h"
#include "screens/rate_dialog_layer.h"
#include "screens/waiting_layer.h"

void connectServiceScreens() {
    ServiceScreens& s = ServiceScreens::get();
    s.makeMessage = [](const std::string& message) {
        return eng::RefPtr<BaseLayer>(DialogLayer::create(message, nullptr, nullptr, false));
    };
    s.makeWaiting = [] { return eng::RefPtr<BaseLayer>(WaitingLayer::create()); };
    s.makeRatePrompt = [] { return eng::RefPtr<BaseLayer>(RateDialogLayer::create()); };
}
