// What the benchmarks stand on, read from the source tree's shipped assets with the
// progress in a fresh temporary folder: the whole game launched headless at 1280x720
// (its first screen, the main menu, running), as the game's own headless mode does, or
// only the catalogs the fighters read. Main thread only.
#pragma once

#include <filesystem>
#include <memory>
#include <set>
#include <string>

class AppDelegate;
namespace eng {
class HeadlessBackend;
class Renderer;
} // namespace eng

namespace bench {

constexpr float kFrameTime = 1.f / 60.f; // seconds per fixed frame

class LaunchedGame {
public:
    // folderPrefix names the temporary progress folder (the process id follows it).
    explicit LaunchedGame(const std::string& folderPrefix);
    // Resets the engine and its caches, closes the progress and removes its folder.
    ~LaunchedGame();
    LaunchedGame(const LaunchedGame&) = delete;
    LaunchedGame& operator=(const LaunchedGame&) = delete;

    // False, with getError() saying why, when the engine or the game did not start.
    bool isLaunched() const { return launched_; }
    const std::string& getError() const { return error_; }
    eng::Renderer& renderer();
    void update(); // one fixed frame of the scheduler (timers, actions, updates)
    void draw();   // the running scene, drawn and presented

private:
    std::filesystem::path saveDir_;
    std::unique_ptr<eng::HeadlessBackend> backend_;
    std::unique_ptr<AppDelegate> app_;
    bool launched_ = false;
    std::string error_ = "not started";
};

// The catalogs the fighters read (configuration, skeleton list, stats, progress), with
// the skeleton files named preloaded; saveDir receives the fresh progress folder.
// Returns an error text, empty on success.
std::string loadCatalogs(std::string& saveDir, const std::set<std::string>& skeletons);
// Forgets the progress, closes its store and removes saveDir.
void unloadCatalogs(const std::string& saveDir);

} // namespace bench
