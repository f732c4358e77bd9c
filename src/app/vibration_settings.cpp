#include "app/vibration_settings.h"

#include "engine/core/kv_store.h"
#include "engine/scene/backend.h"
#include "engine/scene/director.h"

namespace {

bool& switchedOn() {
    static bool on = true;
    return on;
}

} // namespace

bool VibrationSettings::isAvailable() { return eng::Director::getInstance().getBackend().isVibrationAvailable(); }

bool VibrationSettings::isSwitchedOn() { return switchedOn(); }

void VibrationSettings::applySaved() { switchedOn() = eng::KeyValueStore::getInstance().getBool(kKeyVibrationOn, true); }

bool VibrationSettings::setSwitchedOn(bool on) {
    switchedOn() = on;
    return eng::KeyValueStore::getInstance().setBool(kKeyVibrationOn, on);
}

void VibrationSettings::pulse(int milliseconds) {
    if (!switchedOn()) return;
    eng::Backend& backend = eng::Director::getInstance().getBackend();
    if (backend.isVibrationAvailable()) backend.vibrate(milliseconds);
}
