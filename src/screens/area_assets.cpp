/*
 * Decides which pictures, skeleton data and atlas pages stay in memory when the game moves between
 * menus and a fight. The choices are worked out from LevelManager's current level, the current
 * fighter and the worn costume, so those must be set before anything here is called. Loading is
 * asynchronous: loadFightPages chains two loads and reports through a callback, while prepareFight
 * drives the same work to its end by draining the task pool and the main-thread queue in turn.
 */
#include "screens/area_assets.h"

#include <algorithm>
#include <filesystem>

#include "app/ui_element.h"
#include "app/ui_manager.h"
#include "app/uie_button.h"
#include "app/uie_image.h"
#include "data/fight_skeletons.h"
#include "data/level_manager.h"
#include "data/save_manager.h"
#include "data/shop_manager.h"
#include "screens/loading_layer.h"
#include "data/skeleton_manager.h"
#include "engine/core/file_utils.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/task_pool.h"
#include "engine/render/texture_cache.h"

namespace AreaAssets {

const std::vector<std::string> kFightLayouts = {"Game", "Pause", "Settings", "Help", "Dialog", "RateDialog",
                                                "Waiting", "Save", "Victory", "Defeated", "Reward"};

namespace {

constexpr const char* kPressedSuffix = "-active"; // a button's pressed picture, when there is one
constexpr const char* kGamePictures = "images/game";
constexpr const char* kGameSkeletons = "anims/game";
constexpr const char* kMenuSkeletons = "anims/menu"; // the fighter and the bosses live with the menus' figures

// Full paths of the pictures a layout's widgets and sheet are made from.
void addLayoutPictures(const std::string& layout, std::set<std::string>& out) {
    const UIScene* scene = UIManager::getInstance().getScene(layout);
    // An unknown layout adds nothing, so its pictures would not be protected from release.
    if (!scene) return;
    std::vector<std::string> names;
    if (!scene->plistName.empty()) names.push_back(scene->plistName);
    for (const auto& element : scene->elements) {
        if (const auto* image = dynamic_cast<const UIEImage*>(element.get())) names.push_back(image->getFileName());
        if (const auto* button = dynamic_cast<const UIEButton*>(element.get())) {
            names.push_back(button->getFileName());
            names.push_back(button->getFileName() + kPressedSuffix);
            names.push_back(button->getIconName());
        }
    }
    const eng::FileUtils& files = eng::FileUtils::getInstance();
    // Names carry no extension, so both are tried and only files that exist are kept. A button
    // "play" asks for play.png, play.jpg, play-active.png and play-active.jpg; a button without a
    // pressed picture simply adds less.
    for (const std::string& name : names) {
        if (name.empty()) continue;
        for (const char* ext : {".png", ".jpg"}) {
            std::string full = files.fullPathFor(name + ext);
            if (!full.empty()) out.insert(std::move(full));
        }
    }
}

// The skin the current fighter wears in a fight: the worn costume's, else the first.
std::string getWornSkin() {
    SkeletonManager& skeletons = SkeletonManager::getInstance();
    const int worn = SaveManager::getInstance().getInt(SaveKey::WornCostume, 0);
    const auto& costumes = ShopManager::getInstance().getCostumes(SaveManager::getInstance().getPlayerType());
    // An id of 0 or less counts as no costume, and an id the catalog lacks is treated the same
    // way. Both fall through to the fighter's first skin, or to an empty name when there are no
    // skins.
    if (auto it = costumes.find(worn); worn > 0 && it != costumes.end()) return it->second.skin;
    const auto& skins = skeletons.getSkins(skeletons.getCurrentPlayerSkel());
    return skins.empty() ? std::string() : skins.front();
}

std::vector<SkeletonType> menuTypes(const std::set<std::string>& menuAnims) {
    return SkeletonManager::getInstance().getTypesOf(menuAnims);
}

} // namespace

std::vector<SkeletonType> getFightSkeletons() {
    Zone* zone = LevelManager::getInstance().getCurrentZone();
    const Level* level = zone ? zone->getCurrentLevel() : nullptr;
    if (!level) return {};
    return getFightSkeletonTypes(*level, SkeletonManager::getInstance().getCurrentPlayerSkel());
}

std::vector<std::string> getFightPictures(const std::vector<std::string>& gameImages) {
    LevelManager& levels = LevelManager::getInstance();
    std::set<std::string> otherZones;
    const int current = levels.getCurrentZoneIndex();
    // Only file names are compared, whatever the folder. With zones "a" and "b" and "a" current,
    // "b.png" is left out, while "a.png" and pictures named after no zone stay.
    for (size_t i = 0; i < levels.getZones().size(); ++i)
        if (static_cast<int>(i) != current) otherZones.insert(levels.getZones()[i].getName() + ".png");
    std::vector<std::string> out;
    for (const std::string& path : gameImages)
        if (!otherZones.count(std::filesystem::path(path).filename().string())) out.push_back(path);
    return out;
}

void releaseMenuOnlyPictures(const std::vector<std::string>& menuImages) {
    std::set<std::string> kept;
    // The kept set holds paths as fullPathFor spells them, so menuImages must use the same
    // spelling for a shared picture to be recognised.
    for (const std::string& layout : kFightLayouts) addLayoutPictures(layout, kept);
    eng::TextureCache& textures = eng::TextureCache::getInstance();
    for (const std::string& path : menuImages)
        if (!kept.count(path)) textures.removeUnusedTexture(path);
}

void loadFightPages(const std::set<std::string>& menuAnims, std::function<void()> onDone) {
    SkeletonManager& skeletons = SkeletonManager::getInstance();
    const std::vector<SkeletonType> shown = getFightSkeletons();
    std::set<std::string> menuOnly;
    // A skeleton that both areas show must keep its data. If the fight shows A and B and the menus
    // B and C, only C's file is unloaded.
    for (SkeletonType type : menuTypes(menuAnims))
        if (std::find(shown.begin(), shown.end(), type) == shown.end()) menuOnly.insert(skeletons.getFileName(type));
    skeletons.unloadList(menuOnly);
    skeletons.unloadPagesExcept(shown);
    // Only the fighter gets a skin choice; the other skeletons have no entry in the map.
    SkeletonManager::SkinChoice worn;
    if (const SkeletonType player = skeletons.getCurrentPlayerSkel(); player != SkeletonType::None)
        worn[player] = getWornSkin();
    // The emergency kit's skeletons come after the catalog's pages, one load after the other.
    skeletons.loadPages(shown, [onDone = std::move(onDone)]() mutable {
        // onDone is moved from the outer callback into this second load, which is why the lambda
        // is mutable and can serve only one call.
        SkeletonManager::getInstance().loadNamed(kFightNamedSkeletons, std::move(onDone));
    }, worn);
}

// Blocks until everything is in. The page step comes last because it needs the skeleton data
// parsed before it.
void prepareFight() {
    namespace fs = std::filesystem;
    const eng::FileUtils& files = eng::FileUtils::getInstance();
    auto skeletonFiles = [&files](const char* folder) {
        std::set<std::string> out;
        for (const std::string& path : files.listFiles(folder))
            if (fs::path(path).extension() == SkeletonManager::kSkeletonExtension)
                out.insert(fs::path(path).filename().string());
        return out;
    };
    auto finishPending = [] {
        eng::TaskPool::getInstance().waitIdle();
        eng::MainThreadQueue::getInstance().runPending();
    };
    eng::TextureCache& textures = eng::TextureCache::getInstance();
    for (const std::string& path : LoadingLayer::picturesOf(getFightPictures(files.listFiles(kGamePictures))))
        textures.addImage(path);
    SkeletonManager& catalog = SkeletonManager::getInstance();
    std::set<std::string> skeletons = skeletonFiles(kGameSkeletons);
    // The set merges these with the game folder's files, so a skeleton found in both is requested
    // once.
    for (SkeletonType type : getFightSkeletons()) skeletons.insert(catalog.getFileName(type));
    bool parsed = false;
    // The flag is a local captured by reference, which holds because the loop below does not end
    // before it is set.
    catalog.loadList(skeletons, [&parsed](float f) {
        if (f >= 1.f) parsed = true; // the last report comes on this thread
    });
    while (!parsed) finishPending();
    // One drain may not be enough: the callback of the first page load starts the second, whose
    // work then needs another round. The loop goes on until the final callback has run.
    bool pagesIn = false;
    loadFightPages(skeletonFiles(kMenuSkeletons), [&pagesIn] { pagesIn = true; });
    while (!pagesIn) finishPending();
}

// Lets go of the named skeletons and pages that loadFightPages brought in. It does not read back
// the menu skeleton data dropped there; the caller has to load that.
void releaseFightPages(const std::set<std::string>& menuAnims) {
    SkeletonManager::getInstance().unloadNamed();
    SkeletonManager::getInstance().unloadPagesExcept(menuTypes(menuAnims));
}

} // namespace AreaAssets
