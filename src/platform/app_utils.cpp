#include "platform/app_utils.h"
#include "app/warning.h"

#include <atomic>
#include <cstdint>
#include <cstdio>

#include "app/base_layer.h"
#include "app/layer_manager.h"
#include "engine/core/main_thread_queue.h"
#include "engine/scene/scene.h"
#include "engine/scene/scheduler.h"
#include "platform/local_video_service.h"
#include "platform/rate_prompt.h"
#include "platform/rewarded_video_service.h"
#include "platform/service_screens.h"
#include "platform/service_settings.h"

#ifndef KUNOICHI_VERSION
#define KUNOICHI_VERSION "0"
#endif

namespace {

enum class InitState { NotStarted, Pending, Ready, Failed };
enum class LoadState { None, Pending, Loaded, Failed };

void onVideoClosed();

// Hears the shown video's events on the service's thread and hands them on.
class Listener : public RewardListener {
public:
    void onRewarded(float amount) override;
    void onClosed() override;
};

struct State {
    // The main thread's queue must outlive the services, whose threads post to it
    // while they stop at exit: statics end in reverse order of construction.
    State() { eng::MainThreadQueue::getInstance(); }
    // The service's thread may still be reporting: it stops before any member goes.
    ~State() { video.reset(); }

    std::string settingsFile = ServiceSettings::kFileName;
    ServiceSettings settings;
    std::unique_ptr<RewardedVideoService> video;
    std::unique_ptr<LinkOpener> links;
    std::shared_ptr<AppUtils::VideoService> direct; // answers at once; asked for its state
    bool videoGiven = false; // by setServices or setVideoService: init() makes no local one
    bool linksGiven = false;

    InitState init = InitState::NotStarted;
    LoadState load = LoadState::None;
    std::string lastError;   // the service's message of the last failed load
    int retries = 0;

    AppUtils::VideoCallback pending;    // the callback of the video on screen
    eng::RefPtr<BaseLayer> waiting;     // the waiting screen pushed under it
    bool showing = false;
    float lastReward = AppUtils::kNoReward;

    AdRequest request;
    Listener listener;
    // Raised by resetForTests: answers of the services before it are dropped.
    std::atomic<std::uint64_t> generation{0};
};

State& state() {
    static State s;
    return s;
}

// Runs fn on the main thread, unless the state was reset after the request was made.
void toMainThread(std::uint64_t generation, std::function<void()> fn) {
    eng::Scheduler::performFunctionInMainThread([generation, fn = std::move(fn)] {
        if (state().generation.load() == generation) fn();
    });
}

void Listener::onRewarded(float amount) {
    toMainThread(state().generation.load(), [amount] { state().lastReward = amount; });
}

void Listener::onClosed() {
    toMainThread(state().generation.load(), [] { onVideoClosed(); });
}

void onInitialized(const std::string& error) {
    State& s = state();
    if (!error.empty()) {
        s.init = InitState::Failed;
        warn("", "", "the video service did not start: " + error);
        return;
    }
    s.init = InitState::Ready;
    if (s.video) s.video->setRewardListener(&s.listener);
    AppUtils::loadVideo();
}

void onLoaded(const std::string& error) {
    State& s = state();
    if (error.empty()) {
        s.load = LoadState::Loaded;
        s.lastError.clear();
        s.retries = 0;
        return;
    }
    s.load = LoadState::Failed;
    s.lastError = error;
    if (++s.retries <= AppUtils::kMaxLoadRetries) {
        // Asked again from the main loop, not from inside this answer.
        toMainThread(s.generation.load(), [] { AppUtils::loadVideo(); });
    } else {
        s.retries = 0;
    }
}

// Takes the waiting screen away, with anything pushed over it while the video played.
void popWaitingScreen() {
    State& s = state();
    eng::RefPtr<BaseLayer> waiting = std::move(s.waiting);
    s.waiting = nullptr;
    auto& layers = LayerManager::getInstance();
    while (waiting && layers.isLayerInStack(waiting.get())) layers.popLayer();
}

void onVideoClosed() {
    State& s = state();
    if (!s.showing) return;
    s.showing = false;
    popWaitingScreen();
    AppUtils::loadVideo();
    AppUtils::VideoCallback callback = std::move(s.pending);
    s.pending = nullptr;
    const float reward = s.lastReward;
    s.lastReward = AppUtils::kNoReward;
    if (callback) callback(reward);
}

void showMessage(const std::string& message) {
    if (message.empty()) return;
    const ServiceScreens& screens = ServiceScreens::get();
    if (!screens.makeMessage) {
        warn("", "", "no message screen is set; not shown: " + message);
        return;
    }
    LayerManager::getInstance().pushLayer(screens.makeMessage(message));
}

// The waiting screen pushed under the video about to show (null without one: the video
// shows all the same).
eng::RefPtr<BaseLayer> pushWaitingScreen() {
    const ServiceScreens& screens = ServiceScreens::get();
    if (!screens.makeWaiting) {
        warn("", "", "no waiting screen is set; the video shows without it");
        return nullptr;
    }
    eng::RefPtr<BaseLayer> waiting = screens.makeWaiting();
    LayerManager::getInstance().pushLayer(waiting);
    return waiting;
}

// showVideo with a provider that answers at once: the same screens and messages.
void showDirectVideo(AppUtils::VideoCallback callback) {
    State& s = state();
    const std::shared_ptr<AppUtils::VideoService> direct = s.direct; // a callback may replace it
    if (direct->isReady() && direct->isLoaded() && !s.showing) {
        s.waiting = pushWaitingScreen();
        s.pending = std::move(callback);
        s.lastReward = AppUtils::kNoReward;
        s.showing = true;
        direct->show([](float reward) {
            state().lastReward = reward;
            onVideoClosed();
        });
        return;
    }
    std::string message;
    if (!direct->isReady()) message = AppUtils::kNotInitializedMessage;
    else if (direct->isLoading()) message = AppUtils::kLoadingMessage;
    else AppUtils::loadVideo();
    if (callback) callback(AppUtils::kNoReward);
    showMessage(message);
}

} // namespace

void AppUtils::setSettingsFile(const std::string& file) {
    state().settingsFile = file.empty() ? ServiceSettings::kFileName : file;
}

bool AppUtils::loadSettings(std::string* error) {
    return ServiceSettings::load(state().settingsFile, &state().settings, error);
}

const ServiceSettings& AppUtils::getSettings() {
    return state().settings;
}

void AppUtils::setVideoService(std::shared_ptr<VideoService> service) {
    State& s = state();
    s.video.reset();
    s.generation.fetch_add(1);
    s.direct = std::move(service);
    s.videoGiven = true;
    s.init = InitState::NotStarted;
    s.load = LoadState::None;
    s.retries = 0;
}

void AppUtils::setServices(std::unique_ptr<RewardedVideoService> video, std::unique_ptr<LinkOpener> links) {
    State& s = state();
    s.direct = nullptr;
    // Answers of the services being replaced must not reach the new state.
    s.video.reset();
    s.generation.fetch_add(1);
    s.video = std::move(video);
    s.links = std::move(links);
    s.videoGiven = true;
    s.linksGiven = true;
    s.init = InitState::NotStarted;
    s.load = LoadState::None;
    s.retries = 0;
}

void AppUtils::init() {
    State& s = state();
    if (!s.videoGiven) {
        s.video.reset();
        s.generation.fetch_add(1);
        s.video = std::make_unique<LocalVideoService>(s.settings.video);
    }
    if (!s.linksGiven) s.links = std::make_unique<EngineLinkOpener>();
    s.load = LoadState::None;
    s.lastError.clear();
    s.retries = 0;
    if (s.direct) return; // ready or not on its own
    if (!s.video) {
        s.init = InitState::Failed;
        return;
    }
    s.init = InitState::Pending;
    s.request = AdRequest{};
    const std::uint64_t generation = s.generation.load();
    s.video->initialize(s.settings.appId, [generation](const std::string& error) {
        toMainThread(generation, [error] { onInitialized(error); });
    });
}

void AppUtils::loadVideo() {
    State& s = state();
    if (const auto direct = s.direct) {
        if (direct->isReady() && !direct->isLoading()) direct->load();
        return;
    }
    // A video already waiting to be shown needs no other; asking anyway would hide it
    // (not loaded) until the new answer came.
    if (s.init != InitState::Ready || !s.video || s.load == LoadState::Pending || s.load == LoadState::Loaded) return;
    s.load = LoadState::Pending;
    const std::uint64_t generation = s.generation.load();
    s.video->loadVideo(s.settings.videoUnitId, s.request, [generation](const std::string& error) {
        toMainThread(generation, [error] { onLoaded(error); });
    });
}

bool AppUtils::isVideoLoaded() {
    const State& s = state();
    if (s.direct) return s.direct->isReady() && s.direct->isLoaded();
    return s.load == LoadState::Loaded;
}

void AppUtils::showVideo(VideoCallback callback) {
    State& s = state();
    if (s.direct) {
        showDirectVideo(std::move(callback));
        return;
    }
    std::string message;
    if (s.init != InitState::Ready || !s.video) {
        message = kNotInitializedMessage;
    } else if (s.load == LoadState::Loaded && !s.showing) {
        s.load = LoadState::None; // a shown video is used up
        s.waiting = pushWaitingScreen();
        s.pending = std::move(callback);
        s.lastReward = kNoReward;
        s.showing = true;
        if (s.video->showVideo(getAdParent())) return;
        // The service had nothing to show after all: as if the video closed at once.
        s.lastError.clear();
        onVideoClosed();
        return;
    } else {
        message = s.lastError;
        if (s.load == LoadState::Pending) message = kLoadingMessage;
        else loadVideo();
    }
    // The caller first hears that nothing was earned; the dialog then goes over
    // whatever screen it settled on.
    if (callback) callback(kNoReward);
    showMessage(message);
}

bool AppUtils::rate(bool openStore, bool fromGame) {
    State& s = state();
    if (openStore) {
        const ServiceSettings& settings = s.settings;
        bool opened = false;
        if (s.links && !settings.storeAppLink.empty()) opened = s.links->openLink(settings.storeAppLink);
        if (!opened && s.links && !settings.storeWebLink.empty()) s.links->openLink(settings.storeWebLink);
        return true;
    }
    RatePrompt::setPlace(fromGame);
    const ServiceScreens& screens = ServiceScreens::get();
    if (!screens.makeRatePrompt) {
        warn("", "", "no rating prompt is set; not shown");
        return false;
    }
    eng::RefPtr<BaseLayer> prompt = screens.makeRatePrompt();
    if (!prompt) return false;
    LayerManager::getInstance().pushLayer(prompt);
    return true;
}

bool AppUtils::hasStorePage() {
    const ServiceSettings& settings = state().settings;
    return !settings.storeAppLink.empty() || !settings.storeWebLink.empty();
}

eng::Node* AppUtils::getAdParent() {
    return LayerManager::getInstance().getScene();
}

std::string AppUtils::getVersionName() {
    return KUNOICHI_VERSION;
}

bool AppUtils::isInitialized() {
    const State& s = state();
    return s.direct ? s.direct->isReady() : s.init == InitState::Ready;
}
bool AppUtils::isVideoLoading() { return state().load == LoadState::Pending; }
bool AppUtils::isVideoShowing() { return state().showing; }
int AppUtils::getRetryCount() { return state().retries; }

void AppUtils::resetForTests() {
    State& s = state();
    s.video.reset(); // stops its thread first
    s.links.reset();
    s.direct = nullptr;
    s.generation.fetch_add(1);
    s.videoGiven = false;
    s.linksGiven = false;
    s.init = InitState::NotStarted;
    s.load = LoadState::None;
    s.lastError.clear();
    s.retries = 0;
    s.pending = nullptr;
    s.waiting = nullptr;
    s.showing = false;
    s.lastReward = kNoReward;
}
