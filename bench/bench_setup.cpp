#include "bench_setup.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "program/app_delegate.h"
#include "app/game_config.h"
#include "app/game_identity.h"
#include "data/save_manager.h"
#include "data/skeleton_manager.h"
#include "data/stats_manager.h"
#include "engine/core/file_utils.h"
#include "engine/core/kv_store.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/task_pool.h"
#include "engine/platform/frame_drawing.h"
#include "engine/platform/headless_backend.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/director.h"

namespace fs = std::filesystem;

namespace bench {

namespace {

std::string assetRoot() { return std::string(KUNOICHI_SOURCE_DIR) + "/assets"; }

} // namespace

LaunchedGame::LaunchedGame(const std::string& folderPrefix) {
    auto& director = eng::Director::getInstance();
    director.reset();
    eng::FileUtils::getInstance().setDefaultRoot(assetRoot());
    saveDir_ = fs::temp_directory_path() / (folderPrefix + std::to_string(::getpid()));
    fs::create_directories(saveDir_);
    if (!eng::KeyValueStore::getInstance().open(saveDir_.string(), game_identity::kStoreFileName, &error_)) return;
    backend_ = eng::HeadlessBackend::create({1280, 720}, &error_);
    if (!backend_) return;
    director.setBackend(backend_.get());
    director.setFixedDeltaTime(kFrameTime);
    app_ = std::make_unique<AppDelegate>();
    launched_ = app_->applicationDidFinishLaunching(&error_);
}

LaunchedGame::~LaunchedGame() {
    eng::Director::getInstance().reset();
    eng::SpriteFrameCache::getInstance().removeAllSpriteFrames();
    eng::TextureCache::getInstance().removeAllTextures();
    eng::KeyValueStore::getInstance().close();
    app_.reset();
    backend_.reset();
    std::error_code ec;
    fs::remove_all(saveDir_, ec);
}

eng::Renderer& LaunchedGame::renderer() { return backend_->getRenderer(); }

void LaunchedGame::update() { eng::Director::getInstance().getScheduler().update(kFrameTime); }

void LaunchedGame::draw() {
    auto& director = eng::Director::getInstance();
    eng::drawSceneFrame(renderer(), *director.getRunningScene(), director.getViewFit());
    renderer().endFrame();
}

std::string loadCatalogs(std::string& saveDir, const std::set<std::string>& skeletons) {
    auto& files = eng::FileUtils::getInstance();
    files.setDefaultRoot(assetRoot());
    for (const char* path : AppDelegate::getSearchPaths()) files.addSearchPath(path);
    std::string tmpl = (fs::temp_directory_path() / "kunoichi-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return "no temporary folder";
    saveDir = tmpl;
    std::string error;
    if (!eng::KeyValueStore::getInstance().open(saveDir, game_identity::kStoreFileName, &error)) return error;
    if (!GameConfig::load(&error)) return error;
    if (!SkeletonManager::getInstance().load(&error)) return error;
    SkeletonManager::getInstance().loadList(skeletons, {});
    eng::TaskPool::getInstance().waitIdle();
    eng::MainThreadQueue::getInstance().runPending();
    StatsManager::getInstance().load(false);
    if (!SaveManager::getInstance().loadData(PlayerType::Kunoichi)) return "no progress";
    return "";
}

void unloadCatalogs(const std::string& saveDir) {
    SaveManager::getInstance().resetForTests();
    eng::KeyValueStore::getInstance().close();
    std::error_code ec;
    fs::remove_all(saveDir, ec);
}

} // namespace bench
