// RewardedVideoService: the rewarded-video service as AppUtils uses it, and LinkOpener,
// the platform's way to open a link. Together they are the one seam between the game
// and the outside services (AppUtils::setServices): the game ships a local video
// service and the engine's link opener; tests put in their own.
//
// Threads: like a remote service, a video service may answer on a thread of its own;
// AppUtils hands every answer to the main thread before it touches anything.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {
class Node;
}

// What a video request says about the audience.
struct AdRequest {
    enum class Gender { Unknown, Male, Female };
    int birthdayDay = 10;
    int birthdayMonth = 11;
    int birthdayYear = 1976;
    Gender gender = Gender::Unknown;
    std::vector<std::string> keywords;
    std::vector<std::string> testDevices;
};

// Receives the events of a shown video, on the service's thread.
class RewardListener {
public:
    // The viewer earned amount (1 for a video watched to the end).
    virtual void onRewarded(float amount) = 0;
    // The video has closed, rewarded or not; always the last event of a show.
    virtual void onClosed() = 0;

protected:
    ~RewardListener() = default;
};

class RewardedVideoService {
public:
    // error is empty on success, else the service's message for the player.
    using Completion = std::function<void(const std::string& error)>;

    virtual ~RewardedVideoService() = default;
    // Starts the service for the application; done once it is ready or has failed.
    virtual void initialize(const std::string& appId, Completion done) = 0;
    // Where the events of shown videos go (not owned; null: nowhere). Main thread.
    virtual void setRewardListener(RewardListener* listener) = 0;
    // Asks for one video of the unit; done when it is ready to show or the request failed.
    virtual void loadVideo(const std::string& unitId, const AdRequest& request, Completion done) = 0;
    // Main thread: shows the loaded video over parent, which uses it up. False, with no
    // events to follow, when no video is loaded.
    virtual bool showVideo(eng::Node* parent) = 0;
};

class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    // Main thread: opens the link outside the game; false when the platform cannot.
    virtual bool openLink(const std::string& link) = 0;
};
