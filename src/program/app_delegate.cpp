#include "program/app_delegate.h"

#include "data/game_config.h"
#include "app/layer_manager.h"
#include "app/ui_manager.h"
#include "app/sound_utils.h"
#include "app/vibration_settings.h"
#include "app/volume_settings.h"
#include "fight/control_bindings.h"
#include "fight/touch_layout.h"
#include "data/catalog_loader.h"
#include "data/skeleton_manager.h"
#include "enemies/enemy_makers.h"
#include "engine/core/file_utils.h"
#include "engine/render/picture_limits.h"
#include "engine/scene/director.h"
#include "engine/scene/scene.h"
#include "program/fight_screens.h"
#include "program/service_screen_makers.h"
#include "fighters/kunoichi.h"
#include "platform/app_utils.h"
#include "screens/main_layer.h"
#include "screens/save_notice.h"
#include "screens/screen_makers.h"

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

bool AppDelegate::loadData(std::string* error) {
    if (dataLoaded_) return true;
    auto& files = eng::FileUtils::getInstance();
    for (const char* path : kSearchPaths) files.addSearchPath(path);
    if (!AppUtils::loadSettings(error)) return false;

    if (!GameConfig::load(error)) return false;
    if (!UIManager::getInstance().load(error)) return false;

    if (!SkeletonManager::getInstance().load(error)) return false;
    // Waves and boss levels make their enemies through these.
    registerEnemyMakers();
    // Zones and levels, stats, then the shop: the last two read the saved progress.
    if (const std::string catalogError = loadDataCatalogs(); !catalogError.empty()) {
        if (error) *error = catalogError;
        return false;
    }
    // A fight without its fighter could never end.
    if (!Kunoichi::checkData(error)) return false;
    // Pictures are decoded when a screen first needs them; a broken or oversized one is
    // named now instead of in the middle of the game.
    if (!eng::checkPicturesUnder(files.getDefaultRoot(), error)) return false;
    dataLoaded_ = true;
    return true;
}

bool AppDelegate::applicationDidFinishLaunching(std::string* error) {
    auto& director = eng::Director::getInstance();
    director.setOnEnterBackground([this] { applicationDidEnterBackground(); });
    director.setOnEnterForeground([this] { applicationWillEnterForeground(); });
    director.setFrameInterval(kFrameInterval);
    director.setDesignResolutionSize(kDesignSize, eng::FitRule{kShowAllAboveRatio});

    SoundUtils::installDefaultSources();
    // The player's volumes (100 % until the settings screen changes them).
    VolumeSettings::applySaved();
    // The player's keys and pad buttons for the fight.
    ControlBindings::applySaved();
    VibrationSettings::applySaved();
    // Where the player has put the fight's touch controls.
    TouchLayout::applySaved();

    if (!loadData(error)) return false;
    // The services' message dialog, waiting screen and rating prompt.
    connectServiceScreens();
    AppUtils::init();
    ScreenMakers::registerAll();
    // The level's loading screen and the result screens reach the fight through the registry.
    connectFightScreens();

    auto scene = eng::Scene::create();
    if (!scene) {
        if (error) *error = "the engine could not create the scene";
        return false;
    }
    auto& layers = LayerManager::getInstance();
    layers.setScene(scene);
    // Every screen change retries what could not be saved and tells the player.
    layers.setOnChanged(SaveNotice::onScreenChanged);
    // A main menu that fails to build leaves the scene empty rather than stopping the game.
    layers.setLayer(MainLayer::create());
    director.runWithScene(scene);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    eng::Director::getInstance().stopAnimation();
}

void AppDelegate::applicationWillEnterForeground() {
    eng::Director::getInstance().startAnimation();
}
