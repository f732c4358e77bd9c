// LocalVideoService: the game's own rewarded-video service. It behaves as a remote one
// would, with the timings and answers its VideoSettings ask for: initialising and
// each load take their delay, the first failedLoads loads (or, with fill off, every
// load) fail with kNoVideoMessage, and every answer and event comes from its own
// worker thread. A shown video is a VideoOverlay over the whole scene: watched to the
// end it reports a reward of 1 and then the close; closed early, only the close.
//
// EngineLinkOpener opens links through the engine's platform backend (the system's
// browser on a desktop; the headless backend only names them).
#pragma once

#include <memory>

#include "platform/rewarded_video_service.h"
#include "platform/service_settings.h"

class LocalVideoService : public RewardedVideoService {
public:
    static constexpr const char* kNoVideoMessage = "No video is available right now. Please try again later.";
    static constexpr const char* kNoAppIdMessage = "The video service has no application identifier.";
    static constexpr const char* kNoUnitMessage = "The video service has no video unit.";
    static constexpr float kRewardAmount = 1.f;

    explicit LocalVideoService(const VideoSettings& settings);
    // Answers not yet given are dropped; a video still showing reports nothing more.
    ~LocalVideoService() override;

    void initialize(const std::string& appId, Completion done) override;
    void setRewardListener(RewardListener* listener) override;
    void loadVideo(const std::string& unitId, const AdRequest& request, Completion done) override;
    bool showVideo(eng::Node* parent) override;

    // Loads answered so far (failed or not); for tests.
    int getAnsweredLoads() const;

private:
    struct Core;
    std::shared_ptr<Core> core_;
};

class EngineLinkOpener : public LinkOpener {
public:
    bool openLink(const std::string& link) override;
};
