#include "platform/local_video_service.h"

#include <atomic>

#include "engine/core/worker_thread.h"
#include "engine/scene/backend.h"
#include "engine/scene/director.h"
#include "engine/scene/node.h"
#include "platform/video_overlay.h"

// What the service's thread and the main thread share. The overlay reaches it weakly:
// a video left on screen after the service is gone reports to nobody.
struct LocalVideoService::Core {
    explicit Core(const VideoSettings& s) : settings(s) {}
    ~Core() { worker.stop(); } // no job may outlive the members below

    const VideoSettings settings;
    std::atomic<RewardListener*> listener{nullptr};
    std::atomic<bool> initialized{false};
    std::atomic<bool> loaded{false};
    std::atomic<int> answeredLoads{0};
    eng::WorkerThread worker;

    // On the worker: the answer to one load.
    std::string answerLoad(const std::string& unitId) {
        const int earlier = answeredLoads.fetch_add(1);
        if (!initialized) return kNoAppIdMessage;
        if (unitId.empty()) return kNoUnitMessage;
        if (!settings.fill || earlier < settings.failedLoads) return kNoVideoMessage;
        loaded = true;
        return {};
    }

    // On the worker: the events of a video that closed.
    void reportClosed(bool watched) {
        RewardListener* l = listener.load();
        if (!l) return;
        if (watched) l->onRewarded(kRewardAmount);
        l->onClosed();
    }
};

LocalVideoService::LocalVideoService(const VideoSettings& settings) : core_(std::make_shared<Core>(settings)) {}

LocalVideoService::~LocalVideoService() = default;

void LocalVideoService::initialize(const std::string& appId, Completion done) {
    Core* core = core_.get();
    core->worker.post(
        [core, appId, done] {
            core->initialized = !appId.empty();
            if (done) done(appId.empty() ? kNoAppIdMessage : "");
        },
        core->settings.initDelay);
}

void LocalVideoService::setRewardListener(RewardListener* listener) {
    core_->listener = listener;
}

void LocalVideoService::loadVideo(const std::string& unitId, const AdRequest&, Completion done) {
    Core* core = core_.get();
    core->worker.post(
        [core, unitId, done] {
            const std::string error = core->answerLoad(unitId);
            if (done) done(error);
        },
        core->settings.loadDelay);
}

bool LocalVideoService::showVideo(eng::Node* parent) {
    if (!parent || !core_->loaded.exchange(false)) return false;
    std::weak_ptr<Core> weak = core_;
    auto overlay = VideoOverlay::create(static_cast<float>(core_->settings.length), [weak](bool watched) {
        if (auto core = weak.lock()) {
            Core* c = core.get();
            c->worker.post([c, watched] { c->reportClosed(watched); });
        }
    });
    if (!overlay) return false;
    parent->addChild(overlay, VideoOverlay::kZOrder, VideoOverlay::kName);
    return true;
}

int LocalVideoService::getAnsweredLoads() const {
    return core_->answeredLoads.load();
}

bool EngineLinkOpener::openLink(const std::string& link) {
    return eng::Director::getInstance().getBackend().openUrl(link);
}
