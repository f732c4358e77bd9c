#include "app/app_delegate.h"

#include "app/game_config.h"
#include "app/sound_utils.h"
#include "engine/core/file_utils.h"
#include "engine/scene/director.h"
#include "engine/scene/scene.h"

namespace {

// Every later file name in the game is relative to these, searched in this order
// after the default root.
constexpr const char* kSearchPaths[] = {
    "anims", "anims/menu", "anims/game", "configs", "images",
    "images/menu", "images/game", "sounds", "sounds/menu", "sounds/game",
};

} // namespace

AppDelegate::~AppDelegate() {
    auto& director = eng::Director::getInstance();
    director.setOnEnterBackground(nullptr);
    director.setOnEnterForeground(nullptr);
}

std::span<const char* const> AppDelegate::getSearchPaths() { return kSearchPaths; }

bool AppDelegate::applicationDidFinishLaunching(std::string* error) {
    auto& director = eng::Director::getInstance();
    director.setOnEnterBackground([this] { applicationDidEnterBackground(); });
    director.setOnEnterForeground([this] { applicationWillEnterForeground(); });
    director.setFrameInterval(kFrameInterval);
    director.setDesignResolutionSize(eng::kDesignSize);

    SoundUtils::installDefaultSources();
    SoundUtils::setMusicVolume(100);
    SoundUtils::setSoundVolume(100);

    auto& files = eng::FileUtils::getInstance();
    for (const char* path : kSearchPaths) files.addSearchPath(path);

    if (!GameConfig::load(error)) return false;

    auto scene = eng::Scene::create();
    if (!scene) {
        if (error) *error = "the engine could not create the scene";
        return false;
    }
    director.runWithScene(scene);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    eng::Director::getInstance().stopAnimation();
}

void AppDelegate::applicationWillEnterForeground() {
    eng::Director::getInstance().startAnimation();
}
