#include "screens/loading_layer.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "app/sound_utils.h"
#include "app/utils.h"
#include "data/level_manager.h"
#include "data/skeleton_manager.h"
#include "engine/core/asset_packs.h"
#include "engine/core/file_utils.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/memory.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/actions.h"
#include "engine/ui/sprite.h"
#include "screens/area_assets.h"
#include "screens/frame_animation.h"

namespace {

constexpr const char* kNinjaSheet = "ninja-running.plist";
constexpr const char* kNinjaFrameFormat = "%03d";
constexpr int kNinjaFrames = 16;
constexpr eng::Vec2 kNinjaOffset{-80.f, 40.f}; // from the loading text's position
constexpr float kDone = 1.0f;                   // a loader's last report
// An area's files come in a pack per phase, named area-folder ("menu-images").
constexpr const char* kMenuArea = "menu";
constexpr const char* kFightArea = "fight";
constexpr const char* kPhaseFolders[] = {"images", "anims", "sounds"}; // phases 1, 2, 3
constexpr int kFirstPhase = 1;
constexpr int kLastLoadingPhase = 3;
constexpr int kSkeletonPhase = 2;
constexpr const char* kZonePackPrefix = "zone-";

std::string phasePack(const char* area, int phase) {
    return std::string(area) + "-" + kPhaseFolders[phase - kFirstPhase];
}

LoadingLayer::AssetLists& lists() {
    static LoadingLayer::AssetLists l;
    return l;
}

std::set<std::string> listSet(const char* folder) {
    const std::vector<std::string> files = eng::FileUtils::getInstance().listFiles(folder);
    return {files.begin(), files.end()};
}

std::string lowerExtension(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

void post(std::function<void()> fn) {
    eng::MainThreadQueue::getInstance().post(std::move(fn));
}

} // namespace

// Touched on the main thread only: the loaders' reports are posted there first.
struct LoadingLayer::State {
    int phase = 1;
    int next = 0;           // the phase to start once its packs are in; 0 none
    float progress = 0.f;   // the phases' own, 0..1
    float fetched = 1.f;    // of the area's packs
    float fetchShare = 0.f; // 0 when the packs were in from the start
    int picturesLoaded = 0;
    int pictureCount = 0;
};

eng::RefPtr<LoadingLayer> LoadingLayer::create(LoadingType type, Completion onDone) {
    return eng::create<LoadingLayer>(type, std::move(onDone));
}

bool LoadingLayer::init(LoadingType type, Completion onDone) {
    type_ = type;
    onDone_ = std::move(onDone);
    state_ = std::make_shared<State>();
    if (!BaseLayer::init()) return false;
    scheduleUpdate();
    addRunningNinja();
    if (lists().menuImages.empty()) {
        AssetLists& l = lists();
        auto& files = eng::FileUtils::getInstance();
        l.menuImages = files.listFiles("images/menu");
        l.gameImages = files.listFiles("images/game");
        l.menuAnims = listSet("anims/menu");
        l.gameAnims = listSet("anims/game");
        l.menuSounds = listSet("sounds/menu");
        l.gameSounds = listSet("sounds/game");
    }
    if (type_ == LoadingType::MenuBackground) setVisible(false);
    fetchPacks();
    return true;
}

std::vector<std::string> LoadingLayer::packsOf(LoadingType type, int phase) {
    const bool fight = type == LoadingType::Fight;
    std::vector<std::string> packs{phasePack(fight ? kFightArea : kMenuArea, phase)};
    // The fight also reads in the skeletons of its fighter and boss, which live with the menu's.
    if (fight && phase == kSkeletonPhase) packs.push_back(phasePack(kMenuArea, phase));
    return packs;
}

std::vector<std::string> LoadingLayer::packsOf(LoadingType type) {
    std::vector<std::string> all;
    for (int phase = kFirstPhase; phase <= kLastLoadingPhase; ++phase)
        for (const std::string& pack : packsOf(type, phase))
            if (std::find(all.begin(), all.end(), pack) == all.end()) all.push_back(pack);
    return all;
}

std::string LoadingLayer::zonePackOf(const std::string& zoneName) {
    return kZonePackPrefix + zoneName;
}

void LoadingLayer::fetchPacks() {
    // Asked for in phase order, the order they come in: each phase starts once its own
    // pack is in (update), on its files while the next phase's still arrive.
    const std::vector<std::string> packs = packsOf(type_);
    auto& assetPacks = eng::AssetPacks::getInstance();
    if (!assetPacks.isReady(packs)) state_->fetchShare = kFetchShare;
    state_->phase = 0;
    state_->next = kFirstPhase;
    std::shared_ptr<State> state = state_;
    assetPacks.fetch(packs, [state](float f) { state->fetched = f; });
    if (isFightArea()) {
        // The music is streamed when it plays, never preloaded, so the phases need not
        // wait for it: the zone's comes right after the fight's files, and the fight
        // starts its track once it is in.
        const Zone* zone = LevelManager::getInstance().getCurrentZone();
        if (zone) assetPacks.fetch({zonePackOf(zone->getName())}, nullptr, eng::AssetPacks::Need::Music);
    } else {
        // Every way on from the menus leads to a fight: its files come down as soon as
        // what the menus need is in (the platform fetches in order of need).
        assetPacks.prefetch(packsOf(LoadingType::Fight));
    }
    // The area's other music (the menus', the bosses') is asked for as it plays; it also
    // comes ahead, last, so that a page that has been online plays it offline too.
    std::vector<std::string> music;
    for (const std::string& path : isFightArea() ? lists().gameSounds : lists().menuSounds) {
        const std::string pack = isMusicLoop(path) ? assetPacks.packHolding(path) : std::string();
        if (!pack.empty() && !pack.starts_with(kZonePackPrefix)) music.push_back(pack);
    }
    assetPacks.prefetch(music);
}

void LoadingLayer::addRunningNinja() {
    auto& frames = eng::SpriteFrameCache::getInstance();
    frames.addSpriteFramesWithFile(kNinjaSheet);
    FrameAnimation::Frames run = Utils::getAnimation(kNinjaFrameFormat, kNinjaFrames);
    auto ninja = run.empty() ? eng::Sprite::create() : eng::Sprite::createWithSpriteFrame(run.front());
    ninja->setAnchorPoint({0.f, 1.f});
    eng::Vec2 at;
    if (eng::Node* text = getChildByName("loading-text")) at = text->getPosition();
    ninja->setPosition(at.x + kNinjaOffset.x, at.y + kNinjaOffset.y);
    addChild(ninja, 0, "ninja");
    ninja->runAction(eng::RepeatForever::create(FrameAnimation::create(std::move(run), kSecondsPerFrame)));
    // The animation holds its frames; the sheet is not needed in the cache any more.
    frames.removeSpriteFramesFromFile(kNinjaSheet);
}

float LoadingLayer::getProgress() const {
    return state_->fetchShare * state_->fetched + (1.f - state_->fetchShare) * state_->progress;
}
int LoadingLayer::getPhase() const { return state_->phase; }

const LoadingLayer::AssetLists& LoadingLayer::getAssetLists() { return lists(); }

void LoadingLayer::resetAssetListsForTests() { lists() = AssetLists{}; }

std::vector<std::string> LoadingLayer::picturesOf(const std::vector<std::string>& paths) {
    // The picture folders also hold the sheets' descriptions; only pictures decode.
    std::vector<std::string> out;
    for (const std::string& p : paths) {
        const std::string ext = lowerExtension(p);
        if (ext == ".png" || ext == ".jpg") out.push_back(p);
    }
    return out;
}

std::set<std::string> LoadingLayer::fileNamesOf(const std::set<std::string>& paths) {
    // The skeleton catalog knows its files by name ("goblin.skel"), not by folder.
    std::set<std::string> out;
    for (const std::string& p : paths) out.insert(std::filesystem::path(p).filename().string());
    return out;
}

bool LoadingLayer::isMusicLoop(const std::string& path) {
    return std::filesystem::path(path).filename().string().starts_with(kMusicPrefix);
}

void LoadingLayer::update(float) {
    if (state_->next != 0 && eng::AssetPacks::getInstance().isReady(packsOf(type_, state_->next))) {
        state_->phase = state_->next;
        state_->next = 0;
    }
    switch (state_->phase) {
    case 1: startPictures(); break;
    case 2: startSkeletons(); break;
    case 3: startSounds(); break;
    case 4: {
        state_->phase = 0;
        // What the loaders decoded into and the other area let go of goes back to the system.
        eng::releaseFreeMemory();
        // Moved out first: the action may replace this screen, ending its life.
        Completion done = std::move(onDone_);
        onDone_ = nullptr;
        if (done) done();
        break;
    }
    default: break;
    }
}

void LoadingLayer::startPictures() {
    state_->phase = 0;
    const AssetLists& l = lists();
    auto& textures = eng::TextureCache::getInstance();
    if (!isFightArea()) {
        for (const std::string& path : l.gameImages) textures.removeTextureForKey(path);
    } else {
        // Let go first, so that the fight's pictures never share memory with the menus'.
        AreaAssets::releaseMenuOnlyPictures(l.menuImages);
    }
    // A fight needs its own zone's scenery, not the other zones' (a third of the pictures).
    const std::vector<std::string> pictures =
        picturesOf(isFightArea() ? AreaAssets::getFightPictures(l.gameImages) : l.menuImages);
    if (pictures.empty()) {
        // Nothing will report back; the phase is over at once.
        state_->progress = kPicturesEnd;
        state_->next = 2;
        return;
    }
    state_->pictureCount = static_cast<int>(pictures.size());
    state_->picturesLoaded = 0;
    std::shared_ptr<State> state = state_;
    for (const std::string& path : pictures) {
        // A picture that fails to load still counts, so the phase always ends.
        textures.addImageAsync(path, [state](eng::Texture*) {
            ++state->picturesLoaded;
            state->progress = kPicturesEnd * static_cast<float>(state->picturesLoaded) /
                              static_cast<float>(state->pictureCount);
            if (state->picturesLoaded == state->pictureCount) state->next = 2;
        });
    }
}

void LoadingLayer::startSkeletons() {
    state_->phase = 0;
    const AssetLists& l = lists();
    SkeletonManager& skeletons = SkeletonManager::getInstance();
    const std::set<std::string> menuAnims = fileNamesOf(l.menuAnims);
    if (!isFightArea()) {
        AreaAssets::releaseFightPages(menuAnims);
        skeletons.unloadList(fileNamesOf(l.gameAnims));
    }
    std::shared_ptr<State> state = state_;
    const bool fight = isFightArea();
    // Reports come from the loader's worker (and the last from the main thread); all
    // of them are applied on the main thread, in the order they were made.
    // A fight also reads in those of its own skeletons that live with the menu figures
    // (the fighter, its boss), should the menus not have them in memory.
    std::set<std::string> files = fileNamesOf(fight ? l.gameAnims : l.menuAnims);
    if (fight)
        for (SkeletonType type : AreaAssets::getFightSkeletons()) files.insert(skeletons.getFileName(type));
    skeletons.loadList(files, [state, fight, menuAnims](float f) {
        post([state, f, fight, menuAnims] {
            state->progress = kPicturesEnd + (kSkeletonsEnd - kPicturesEnd) * f;
            if (f < kDone) return;
            // The fight's atlas pages are decoded here too, so that its first frames
            // (and its first hit) find every picture they draw already in memory.
            if (fight) AreaAssets::loadFightPages(menuAnims, [state] { state->next = 3; });
            else state->next = 3;
        });
    });
}

void LoadingLayer::startSounds() {
    state_->phase = 0;
    const std::set<std::string>& sounds = isFightArea() ? lists().gameSounds : lists().menuSounds;
    std::set<std::string> effects;
    for (const std::string& path : sounds)
        if (!isMusicLoop(path)) effects.insert(path);
    // Each music loop is one step of this phase, done at once: it is streamed when played.
    const float total = static_cast<float>(sounds.size());
    const float loops = total - static_cast<float>(effects.size());
    const float effectShare = total > 0.f ? static_cast<float>(effects.size()) / total : 0.f;
    const float loopShare = total > 0.f ? loops / total : 0.f;
    std::shared_ptr<State> state = state_;
    SoundUtils::loadList(
        effects,
        [state, effectShare, loopShare](float f) {
            post([state, f, effectShare, loopShare] {
                const float g = f >= kDone ? 1.f : loopShare + effectShare * f;
                state->progress = kSkeletonsEnd + (1.f - kSkeletonsEnd) * g;
                if (f >= kDone) state->phase = 4;
            });
        },
        true);
}
