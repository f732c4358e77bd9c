// ServiceSettings: what the outside services are told and how our local stand-in for
// the rewarded-video service behaves, read from "services.plist" (in the configs
// folder beside the game, or a file the player names with --services FILE).
//
// Keys of the root dictionary (all checked; an unknown key is refused, so a misspelt
// one is never silently ignored):
//   "appId"            text, required: the application's identifier at the video service
//   "videoUnitId"      text, required: the rewarded-video unit asked for each video
//   "storeAppLink"     text, default "": the store app's link to the game's page
//   "storeWebLink"     text, default "": the same page on the web, when the app link
//                      cannot be opened
//   "video"            dictionary, optional, the local service (VideoSettings below)
// A link must be empty or "scheme:rest" with a scheme of letters, digits, "+", "-",
// "." and no spaces or control characters; these two are the only links the game opens.
#pragma once

#include <string>

struct VideoSettings {
    double initDelay = 0.5;  // seconds from start-up until the service is ready, >= 0
    double loadDelay = 1.0;  // seconds each video load takes, >= 0
    int failedLoads = 0;     // the first this many loads fail ("no video"), then they fill; >= 0
    bool fill = true;        // false: every load fails (the service never has a video)
    double length = 15.0;    // seconds a video plays until its reward, > 0
};

struct ServiceSettings {
    static constexpr const char* kFileName = "services.plist";

    std::string appId;
    std::string videoUnitId;
    std::string storeAppLink;
    std::string storeWebLink;
    VideoSettings video;

    // Reads file (a name found through the search paths, or a path). False with error
    // naming the file and key ("services.plist: video: 'loadDelay' must be 0 or more,
    // not -1"); out is left unchanged then.
    static bool load(const std::string& file, ServiceSettings* out, std::string* error);

    // Whether link may be kept as one of the two store links (see above).
    static bool isAcceptableLink(const std::string& link);
};
