// LoadingLayer: brings the pictures, skeletons and sounds of one area of the game (the
// menus or the fight) into memory in three phases while it shows a running ninja, then
// runs the opener's completion action. Loading the menu area first drops the fight's
// pictures and skeletons; loading a fight drops the menu pictures and skeletons no fight
// screen shows, and decodes the atlas pages of the skeletons the fight shows at the end
// of the skeleton phase (AreaAssets). The progress runs 0 -> 0.3 over the pictures,
// -> 0.5 over the skeletons and -> 1 over the sounds.
//
// The area's files may arrive after start-up (the browser build streams them in
// packs, one per phase: pictures, skeletons, sounds): each phase starts once its pack
// is in, on its files while the next phase's still arrive, and while they arrive the
// fetch is the first part of the progress. Where the files are on disk the packs are
// ready at once and the progress is the phases' alone. Music is not waited for (it is
// streamed when it plays): a fight's loading screen asks for the zone's music right
// after its own files and the bosses' after that; the menus ask for the fight's files
// ahead.
//
// The work runs on the task pool; what it reports reaches the screen through the main
// thread's queue, so the window keeps drawing while it loads. Music loops are not
// decoded: they are streamed when they play, and each counts as one step of the sounds.
//
// Types 1 and 2 are opened with LayerManager::setLayer; the main menu adds type 0 as a
// hidden child. Layout "Loading" (text "loading-text"). Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/base_layer.h"

enum class LoadingType : int {
    MenuBackground = 0, // the main menu's first load: hidden, menu area
    Fight = 1,          // before a fight: the fight area, nothing dropped
    Menu = 2,           // back from a fight: the menu area
};

class LoadingLayer : public BaseLayer {
public:
    using Completion = std::function<void()>;

    // The six folders listed once per process: full paths, as FileUtils lists them.
    struct AssetLists {
        std::vector<std::string> menuImages;  // "images/menu"
        std::vector<std::string> gameImages;  // "images/game"
        std::set<std::string> menuAnims;      // "anims/menu"
        std::set<std::string> gameAnims;      // "anims/game"
        std::set<std::string> menuSounds;     // "sounds/menu"
        std::set<std::string> gameSounds;     // "sounds/game"
    };

    static constexpr float kPicturesEnd = 0.3f;  // progress when the pictures are in
    static constexpr float kSkeletonsEnd = 0.5f; // ... and the skeletons
    static constexpr float kSecondsPerFrame = 0.05f; // the running ninja
    static constexpr const char* kMusicPrefix = "bgm"; // music loops are "bgmN.mp3"
    static constexpr float kFetchShare = 0.5f; // of the progress, when packs must be fetched

    // onDone runs once on the main thread when everything is in (may be empty); it may
    // replace this screen.
    static eng::RefPtr<LoadingLayer> create(LoadingType type, Completion onDone);

    std::string getSceneName() const override { return "Loading"; }
    bool isPopup() const override { return true; }
    void update(float dt) override;

    LoadingType getType() const { return type_; }
    // 0..1; read each frame by the main menu's bar.
    float getProgress() const;
    // 1 pictures, 2 skeletons, 3 sounds, 4 finishing, 0 waiting for the loaders (or for
    // the next phase's packs).
    int getPhase() const;

    // The lists, filled by the first loading screen made while the "images/menu" list
    // is empty and kept for the process.
    static const AssetLists& getAssetLists();
    // Empties the lists so the next loading screen lists the folders again (tests).
    static void resetAssetListsForTests();
    // Which files a phase works on: pictures (".png", ".jpg") of a picture list, the
    // skeleton file names of a skeleton list, and of a sound list the effects to decode
    // (music loops apart). Static so the rules can be checked alone.
    static std::vector<std::string> picturesOf(const std::vector<std::string>& paths);
    static std::set<std::string> fileNamesOf(const std::set<std::string>& paths);
    static bool isMusicLoop(const std::string& path);
    // The asset packs one phase (1 to 3) of an area waits for, and those of every phase
    // in phase order.
    static std::vector<std::string> packsOf(LoadingType type, int phase);
    static std::vector<std::string> packsOf(LoadingType type);
    // The pack of a zone's own music.
    static std::string zonePackOf(const std::string& zoneName);

protected:
    LoadingLayer() = default;
    using BaseLayer::init; // not hidden by the overload below
    bool init(LoadingType type, Completion onDone);
    template <class T, class... Args>
    friend eng::RefPtr<T> eng::create(Args&&... args);

private:
    struct State;
    bool isFightArea() const { return type_ == LoadingType::Fight; }
    void addRunningNinja();
    void fetchPacks();
    void startPictures();
    void startSkeletons();
    void startSounds();

    LoadingType type_ = LoadingType::Menu;
    Completion onDone_;
    // Shared with the loaders' callbacks, which may outlive this screen.
    std::shared_ptr<State> state_;
};
