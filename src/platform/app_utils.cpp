#include "platform/app_utils.h"

#include "app/base_layer.h"
#include "app/layer_manager.h"
#include "engine/core/kv_store.h"
#include "screens/dialog_layer.h"
#include "screens/screen_registry.h"

#ifndef KUNOICHI_VERSION
#define KUNOICHI_VERSION "0"
#endif

namespace {

std::shared_ptr<AppUtils::VideoService>& service() {
    static std::shared_ptr<AppUtils::VideoService> s;
    return s;
}

} // namespace

void AppUtils::init() {}

void AppUtils::setVideoService(std::shared_ptr<VideoService> s) {
    service() = std::move(s);
}

void AppUtils::loadVideo() {
    const auto& s = service();
    if (!s || !s->isReady() || s->isLoading()) return;
    s->load();
}

bool AppUtils::isVideoLoaded() {
    const auto& s = service();
    return s && s->isReady() && s->isLoaded();
}

void AppUtils::showVideo(VideoCallback callback) {
    // Held for the call: a callback may replace the service.
    const std::shared_ptr<VideoService> s = service();
    if (s && s->isReady() && s->isLoaded()) {
        s->show(std::move(callback));
        return;
    }
    std::string message;
    if (!s || !s->isReady()) {
        message = kNotInitializedMessage;
    } else if (s->isLoading()) {
        message = kLoadingMessage;
    } else {
        loadVideo();
    }
    // The caller first hears that nothing was earned; the dialog then goes over whatever
    // screen it settled on.
    if (callback) callback(kNoReward);
    if (!message.empty()) LayerManager::getInstance().pushLayer(DialogLayer::create(message, nullptr, nullptr, false));
}

bool AppUtils::rate(bool openStore, bool fromGame) {
    if (openStore) return true;
    eng::KeyValueStore::getInstance().setString(kKeyRateCountPlace, fromGame ? kKeyRateCountGame : kKeyRateCountMain);
    eng::RefPtr<BaseLayer> prompt = ScreenRegistry::make(ScreenRegistry::kRateDialog);
    if (!prompt) return false;
    LayerManager::getInstance().pushLayer(prompt);
    return true;
}

std::string AppUtils::getVersionName() {
    return KUNOICHI_VERSION;
}
