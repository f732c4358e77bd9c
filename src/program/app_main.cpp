#include "program/app_main.h"


#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "program/app_delegate.h"
#include "program/command_line.h"
#include "program/fight_launch.h"
#include "app/game_fonts.h"
#include "app/game_identity.h"
#include "app/warning.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/file_utils.h"
#include "engine/core/folder_lock.h"
#include "engine/core/kv_store.h"
#include "engine/core/random.h"
#include "engine/core/save_dir.h"
#include "engine/core/task_pool.h"
#include "engine/core/memory.h"
#include "engine/platform/headless_backend.h"
#include "engine/platform/sdl_window_backend.h"
#include "engine/scene/director.h"
#include "fight/fight_script.h"
#include "fight/fight_session.h"
#include "fight/play_probe.h"
#include "platform/app_utils.h"

namespace fs = std::filesystem;

namespace {

// The assets folder: next to the executable (an installed game), else the source
// tree the executable was built from (a developer build).
std::string findAssetsDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path beside = exe.parent_path() / "assets";
        if (fs::is_directory(beside / "configs", ec)) return beside.string();
    }
#ifdef KUNOICHI_SOURCE_ASSETS
    if (fs::is_directory(KUNOICHI_SOURCE_ASSETS, ec)) return KUNOICHI_SOURCE_ASSETS;
#endif
    return {};
}

// The window, or with --headless the offscreen frame. Null after printing why.
std::unique_ptr<eng::PlatformBackend> createBackend(const CommandLine& cl, const std::string& program) {
    std::string error;
    if (cl.headless) {
        const eng::Size frame{static_cast<float>(cl.windowWidth), static_cast<float>(cl.windowHeight)};
        auto headless = eng::HeadlessBackend::create(frame, &error);
        if (!headless) warn("", "", error);
        else if (cl.displayHz > 0) headless->setFrameRate(cl.displayHz);
        return headless;
    }
    eng::WindowOptions options;
    options.title = game_identity::kWindowTitle;
    options.frameRect = {AppDelegate::kFrameWidth, AppDelegate::kFrameHeight};
    options.frameZoom = AppDelegate::kFrameZoom;
    if (cl.windowSizeGiven) {
        options.width = cl.windowWidth;
        options.height = cl.windowHeight;
    }
    options.fullscreen = cl.fullscreen;
    options.frameRate = cl.displayHz;
    auto window = eng::SdlWindowBackend::create(options, &error);
    if (!window) {
        warn("", "", error + "; run with --headless (for example: " + program +
                         " --headless --frames 60 --screenshot shot.png)");
    }
    return window;
}

// The fight options: scripts and records are read (and rejected, naming the file and
// line) before anything else starts. False after printing why.
bool configureFights(const CommandLine& cl) {
    FightOptions options;
    options.devKeys = cl.devKeys;
    options.recordPath = cl.recordFile;
    options.reportPath = cl.reportFile;
    std::string error;
    if (!cl.inputFile.empty()) {
        FightScript script;
        if (!readFightScript(cl.inputFile, script, &error)) {
            warn("", "", error);
            return false;
        }
        options.input = std::move(script);
    }
    if (!cl.replayFile.empty()) {
        FightRecord record;
        if (!readFightRecord(cl.replayFile, record, &error)) {
            warn("", "", error);
            return false;
        }
        options.replay = std::move(record);
        options.replayPath = cl.replayFile;
    }
    FightSession::getInstance().configure(std::move(options));
    return true;
}

// The first screen of a --fight or --replay launch. False after printing why.
bool startCommandLineFight(const CommandLine& cl) {
    std::string error;
    const auto& replay = FightSession::getInstance().getOptions().replay;
    if (replay) {
        if (!applyFightStart(replay->start, &error) || !launchFight(replay->start.zone, replay->start.level, &error)) {
            warn(cl.replayFile, "", error);
            return false;
        }
    } else if (cl.fight && !launchFight(cl.fight->first, cl.fight->second, &error)) {
        warn("", "--fight " + std::to_string(cl.fight->first) + ":" + std::to_string(cl.fight->second), error);
        return false;
    }
    return true;
}

} // namespace

int runKunoichi(int argc, char** argv) {
    eng::configureAllocator();
    const std::string program = argc > 0 ? fs::path(argv[0]).filename().string() : "kunoichi";
    std::string error;
    auto cl = parseCommandLine(argc, argv, &error);
    if (!cl) {
        warn("", "", error);
        std::fputs(commandLineUsage(program).c_str(), stderr);
        return 2;
    }
    if (cl->help) {
        std::fputs(commandLineUsage(program).c_str(), stdout);
        return 0;
    }

    if (cl->headless) {
        // Headless means no devices at all; an explicit driver choice still wins.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    if (cl->seed) eng::Random::getInstance().seed(*cl->seed);
    if (!configureFights(*cl)) return 2;

    const std::string assets = cl->assetsDir.empty() ? findAssetsDir() : cl->assetsDir;
    std::error_code ec;
    if (assets.empty() || !fs::is_directory(assets, ec)) {
        warn(assets, "", "asset folder not found; pass --assets DIR");
        return 1;
    }
    eng::FileUtils::getInstance().setDefaultRoot(assets);
    game_fonts::setUp(std::getenv(game_identity::kFontVariable));

    // Before the save store: a run that cannot show anything leaves no trace.
    std::unique_ptr<eng::PlatformBackend> backend = createBackend(*cl, program);
    if (!backend) return 1;

    // The data before the save store: a launch that stops on a broken data file
    // leaves no new store behind.
    AppDelegate app;
    if (!cl->servicesFile.empty()) {
        // A file named on the command line is found from the working folder first, as
        // --input's is; otherwise in the asset folders, as the default is.
        std::string services = cl->servicesFile;
        if (fs::path(services).is_relative() && fs::is_regular_file(services, ec)) services = fs::absolute(services, ec).string();
        AppUtils::setSettingsFile(services);
    }
    if (!app.loadData(&error)) {
        warn("", "", error);
        return 1;
    }

    auto& store = eng::KeyValueStore::getInstance();
    // Held until the process ends: a second game on the folder would write its own copy
    // of the progress over this one's.
    eng::FolderLock saveLock;
    if (!cl->replayFile.empty()) {
        // A replay never touches the player's progress, nor leaves a store behind.
        if (!store.openInMemory()) {
            warn("", "", "cannot make a save store in memory for the replay");
            return 1;
        }
    } else {
        const std::string saveDir = cl->saveDir.empty() ? eng::defaultSaveDir(game_identity::kSaveFolderName) : cl->saveDir;
        if (saveLock.lock(saveDir, game_identity::kLockFileName, &error) == eng::FolderLock::Result::InUse) {
            warn("", "", "the save folder " + saveDir + " is in use by another copy of the game; close that one first");
            return 1;
        }
        if (!store.open(saveDir, game_identity::kStoreFileName, &error)) {
            // Playing on without a store would lose every change the player makes.
            warn(saveDir, "", "cannot open the save store: " + error);
            return 1;
        }
        if (!store.getRecoveryNotice().empty()) warn("", "", store.getRecoveryNotice());
        if (!store.getSaveProblem().empty())
            warn("", "", store.getSaveProblem() + ": progress is kept in memory only for this run");
    }

    auto& director = eng::Director::getInstance();
    director.setBackend(backend.get());
    if (cl->fixedDt > 0) director.setFixedDeltaTime(cl->fixedDt);

    eng::AudioEngine::getInstance().init();

    int status = 0;
    // What follows the run, in one place: a browser's main loop outlives this
    // function and runs it itself once the game ends.
    auto finishRun = [&status] {
        // A fight cut short by the end of the run still gets its report and record.
        FightSession::getInstance().finishProcess();
        if (status == 0) status = FightSession::getInstance().getExitStatus();
        shutdownApplication();
        return status;
    };
    if (!app.applicationDidFinishLaunching(&error)) {
        warn("", "", error);
        status = 1;
    } else if (!startCommandLineFight(*cl)) {
        status = 2;
    } else if (!cl->probeFile.empty() && !startPlayProbe(cl->probeFile, &error)) {
        warn("", "", error);
        status = 1;
    } else if (cl->frames >= 0) {
        director.runFrames(cl->frames);
        if (!cl->screenshot.empty() && !backend->saveScreenshot(cl->screenshot, &error)) {
            warn("", "", error);
            status = 1;
        }
    } else {
        director.mainLoop(finishRun);
        return status;
    }
    return finishRun();
}

void shutdownApplication() {
    // Work already queued is short (one screen's assets), and cutting it short would
    // leave loaders half done; what it hands to the main thread is never run.
    eng::TaskPool::getInstance().waitIdle();
    eng::AudioEngine::getInstance().shutdown();
    eng::KeyValueStore::getInstance().close();
    eng::Director::getInstance().setBackend(nullptr);
}
