// AppUtils: the game's one door to the outside services: rewarded videos and the app's
// store page with its rating prompt, and the application's version.
//
// The rewarded videos come from a VideoService set at launch. None is set in this build
// yet, so no video is ever loaded and showing one answers at once with no reward and the
// message that the service is not initialised (the game's no-video path). Every callback
// reaches the game on the main thread. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

class AppUtils {
public:
    // Gets the reward amount of a closed video: exactly kRewarded means watched to the end.
    using VideoCallback = std::function<void(float reward)>;
    static constexpr float kRewarded = 1.0f;
    static constexpr float kNoReward = 0.0f;

    static constexpr const char* kNotInitializedMessage = "The ad is not initialized, try again later.";
    static constexpr const char* kLoadingMessage = "The ad is currently loading, try again later.";

    static constexpr const char* kKeyRateCountPlace = "KEY_RATE_COUNT_PLACE";
    static constexpr const char* kKeyRateCountGame = "KEY_RATE_COUNT_GAME";
    static constexpr const char* kKeyRateCountMain = "KEY_RATE_COUNT_MAIN";

    // What a rewarded-video provider answers. Its callbacks come on the main thread.
    class VideoService {
    public:
        virtual ~VideoService() = default;
        virtual bool isReady() const = 0;   // initialised without error
        virtual bool isLoaded() const = 0;  // the last load request succeeded
        virtual bool isLoading() const = 0; // a load request is pending
        virtual void load() = 0;            // asks for the next video
        // Shows the loaded video; onClosed(reward) once it closes (0 when not rewarded).
        virtual void show(VideoCallback onClosed) = 0;
    };

    // At launch: sets up the services (none in this build).
    static void init();
    // Replaces the rewarded-video provider; null means none (the no-video path).
    static void setVideoService(std::shared_ptr<VideoService> service);

    // Asks for a video unless the service is not ready or a load is already pending.
    static void loadVideo();
    // A video is ready to be shown.
    static bool isVideoLoaded();
    // Shows the loaded video and calls back with its reward when it closes. With none to
    // show: calls back at once with kNoReward, then tells the player why in an OK dialog
    // (kNotInitializedMessage, or kLoadingMessage while one is loading) and asks for one.
    static void showVideo(VideoCallback callback);

    // openStore: opens the app's store page (no store link in this build: nothing opens)
    // and returns true. Otherwise records which place asks for the rating prompt
    // (kKeyRateCountGame after a fight, kKeyRateCountMain from the main menu) and shows
    // the prompt if it agrees to appear; true when it was shown.
    static bool rate(bool openStore, bool fromGame);

    // The application's version, as "Ver " shows it ("0.1.0").
    static std::string getVersionName();
};
