// The local video service in a launched game, as the tests set it up: settings written
// to a file and read by AppUtils, the service made from them, and a link opener that
// records what it was asked to open.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/app_utils.h"
#include "platform/local_video_service.h"
#include "platform/service_plist.h"
#include "platform/service_settings.h"
#include "platform/video_overlay.h"
#include "game/screen_test_util.h"
#include "test_support/temp_dir.h"

namespace video_test {

// Opens nothing; remembers every link, and refuses those in `refused`.
class RecordingLinks : public LinkOpener {
public:
    bool openLink(const std::string& link) override {
        opened.push_back(link);
        return refused.count(link) == 0;
    }
    std::vector<std::string> opened;
    std::set<std::string> refused;
};

// Passes everything to a LocalVideoService and notes the thread of every answer.
class WatchedService : public RewardedVideoService {
public:
    explicit WatchedService(const VideoSettings& v) : inner_(v) {}
    void initialize(const std::string& appId, Completion done) override { inner_.initialize(appId, watch(std::move(done))); }
    void setRewardListener(RewardListener* l) override { inner_.setRewardListener(l); }
    void loadVideo(const std::string& unit, const AdRequest& r, Completion done) override {
        inner_.loadVideo(unit, r, watch(std::move(done)));
    }
    bool showVideo(eng::Node* parent) override { return inner_.showVideo(parent); }
    int getAnsweredLoads() const { return inner_.getAnsweredLoads(); }
    // Answers given on the main thread (there must be none).
    int answersOnMainThread() const { return onMain_.load(); }
    int answers() const { return answers_.load(); }

private:
    Completion watch(Completion done) {
        const std::thread::id main = std::this_thread::get_id();
        return [this, main, done = std::move(done)](const std::string& error) {
            if (std::this_thread::get_id() == main) ++onMain_;
            ++answers_;
            done(error);
        };
    }
    LocalVideoService inner_;
    std::atomic<int> onMain_{0};
    std::atomic<int> answers_{0};
};

// Short delays and a short video, so a test waits little.
inline VideoSettings fastVideos() {
    VideoSettings v;
    v.initDelay = 0;
    v.loadDelay = 0;
    v.length = 0.5;
    return v;
}

// In a launched game: reads settings written for v (and the links), puts in the local
// service (watched) and the recording opener, and starts them.
struct LocalVideos {
    explicit LocalVideos(const VideoSettings& v, const std::string& appLink = "market://details?id=test",
                         const std::string& webLink = "https://kunoichi.example.com/", const std::string& appId = "test-app") {
        std::string text = service_test::settingsFile(v, appLink, webLink);
        const std::string id = "<string>test-app</string>";
        text.replace(text.find(id), id.size(), "<string>" + appId + "</string>");
        service_test::writeFile(dir.file("services.plist"), text);
        AppUtils::setSettingsFile(dir.file("services.plist"));
        std::string error;
        EXPECT_TRUE(AppUtils::loadSettings(&error)) << error;
        auto service = std::make_unique<WatchedService>(v);
        auto opener = std::make_unique<RecordingLinks>();
        this->service = service.get();
        links = opener.get();
        AppUtils::setServices(std::move(service), std::move(opener));
        AppUtils::init();
    }
    ~LocalVideos() {
        AppUtils::resetForTests();
        AppUtils::setSettingsFile("");
        AppUtils::loadSettings(nullptr);
    }
    test_support::TempDir dir;
    WatchedService* service = nullptr;
    RecordingLinks* links = nullptr;
};

// The video on screen, or null.
inline VideoOverlay* overlay() {
    eng::Node* scene = LayerManager::getInstance().getScene();
    return scene ? dynamic_cast<VideoOverlay*>(scene->getChildByName(VideoOverlay::kName)) : nullptr;
}

} // namespace video_test
