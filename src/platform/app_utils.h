// AppUtils: the game's one door to the outside services: rewarded videos (gold from
// the flying ship, a free revive, power-up unlocks, the SOS kit), the app's store page
// and the rating prompt, and the application's version.
//
// Behind it sit a RewardedVideoService and a LinkOpener (rewarded_video_service.h),
// the one seam: at launch the game's own local service and the engine's link opener,
// set up from ServiceSettings; tests may put in others with setServices(). The
// service may answer on its own thread; AppUtils takes every answer to the main thread
// (through the scheduler) before it changes its state or calls the game back.
// The screens it pushes (a message, the waiting screen, the rating prompt) come from
// the makers the program sets in ServiceScreens (service_screens.h).
// Everything else: main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace eng {
class Node;
}
class RewardedVideoService;
class LinkOpener;
struct ServiceSettings;

class AppUtils {
public:
    // Gets the reward amount of a closed video: exactly kRewarded means watched to the end.
    using VideoCallback = std::function<void(float reward)>;
    static constexpr float kRewarded = 1.0f;
    static constexpr float kNoReward = 0.0f;
    // Failed loads in a row that are retried at once; the next failure stops retrying
    // until something asks for a video again.
    static constexpr int kMaxLoadRetries = 5;

    static constexpr const char* kNotInitializedMessage = "The ad is not initialized, try again later.";
    static constexpr const char* kLoadingMessage = "The ad is currently loading, try again later.";

    static constexpr const char* kKeyRateCountPlace = "KEY_RATE_COUNT_PLACE";
    static constexpr const char* kKeyRateCountGame = "KEY_RATE_COUNT_GAME";
    static constexpr const char* kKeyRateCountMain = "KEY_RATE_COUNT_MAIN";

    // A simpler provider that answers at once, on the main thread, and is asked for its
    // state whenever the game asks (tests and tools that want no threads and no delays).
    class VideoService {
    public:
        virtual ~VideoService() = default;
        virtual bool isReady() const = 0;   // initialised without error
        virtual bool isLoaded() const = 0;  // a video can be shown now
        virtual bool isLoading() const = 0; // a load request is pending
        virtual void load() = 0;            // asks for the next video
        // Shows the loaded video; onClosed(reward) once it closes (0 when not rewarded).
        virtual void show(VideoCallback onClosed) = 0;
    };

    // --- settings and start-up ---

    // The settings file read by loadSettings(): a name found through the search paths
    // (default ServiceSettings::kFileName) or a path.
    static void setSettingsFile(const std::string& file);
    // Reads the settings. False, with error naming the file and key, when the file is
    // missing or broken; the settings are unchanged then.
    static bool loadSettings(std::string* error);
    static const ServiceSettings& getSettings();
    // Puts in the services (either may be null: no videos / no links). Until init()
    // runs again they are not initialised.
    static void setServices(std::unique_ptr<RewardedVideoService> video, std::unique_ptr<LinkOpener> links);
    // Puts in a VideoService instead of the seam's video service (links stay); null
    // means no video service at all (the no-video path). Like setServices(), it keeps
    // init() from making the local services.
    static void setVideoService(std::shared_ptr<VideoService> service);
    // At launch, once: makes the local services from the settings unless setServices()
    // or setVideoService() gave some, and starts the video service. When it is ready,
    // videos start loading.
    static void init();

    // --- rewarded videos ---

    // Asks for a video, unless the service is not ready or a load is pending. A failed
    // load is retried at once up to kMaxLoadRetries times in a row.
    static void loadVideo();
    // A video has loaded and not been shown yet.
    static bool isVideoLoaded();
    // With a video loaded: pushes the waiting screen and shows the video; when it
    // closes, the waiting screen is popped, the next video is asked for and callback
    // gets the reward (kRewarded when watched to the end, else kNoReward). Otherwise:
    // callback(kNoReward) at once, then an OK dialog says why (kNotInitializedMessage,
    // kLoadingMessage, or the service's message of the failed load, which also starts a
    // new load). callback is called exactly once, on the main thread.
    static void showVideo(VideoCallback callback);

    // --- the store page and the rating prompt ---

    // openStore: opens the store app's link to the game's page or, when that cannot
    // open, the web link (only these two links of the settings ever open); true.
    // Otherwise: records the place that asks (after a fight when fromGame, else the
    // main menu) and pushes the rating prompt if it is due (RatePrompt); true when shown.
    static bool rate(bool openStore, bool fromGame);
    // True when the settings name a store page (either link): without one, nothing opens.
    static bool hasStorePage();

    // The node videos are shown over: the screen stack's scene (null before launch).
    static eng::Node* getAdParent();
    // The application's version, as "Ver " shows it ("0.1.0").
    static std::string getVersionName();

    // --- state, for tests and diagnostics ---
    static bool isInitialized();     // the service is ready
    static bool isVideoLoading();    // a load is pending
    static bool isVideoShowing();    // a video is on screen (its callback pending)
    static int getRetryCount();      // failed loads in a row being retried
    // Drops the services, the state and every answer still on its way (tests).
    static void resetForTests();
};
