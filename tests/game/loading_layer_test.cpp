// The loading screens: the three phases and their progress, what each area keeps and
// drops, empty folders, music loops left to streaming, the running ninja, and the
// wait for the area's asset packs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/level_manager.h"
#include "data/skeleton_manager.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/asset_packs.h"
#include "engine/core/file_utils.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "engine/ui/sprite.h"
#include "game/screen_test_util.h"
#include "test_support/temp_dir.h"

using namespace screen_test;

namespace {

struct Watched {
    std::vector<float> progress; // as the screen showed it, frame by frame, on change
    int completions = 0;
};

// Opens a loading screen of `type` as the only screen and steps until it completes.
bool load(test_support::HeadlessHarness& h, LoadingType type, Watched& seen, double seconds = 60.0) {
    auto loading = LoadingLayer::create(type, [&seen] { ++seen.completions; });
    if (!loading) return false;
    LayerManager::getInstance().setLayer(loading);
    LoadingLayer* l = loading.get();
    seen.progress.push_back(l->getProgress());
    return stepUntil(h, [&] {
        if (l->getProgress() != seen.progress.back()) seen.progress.push_back(l->getProgress());
        return seen.completions > 0;
    }, seconds);
}

} // namespace

TEST(LoadingLayer, ProgressRunsThroughTheThreePhasesToExactlyOneAndCompletesOnce) {
    for (const LoadingType type : {LoadingType::Fight, LoadingType::Menu}) {
        SCOPED_TRACE(static_cast<int>(type));
        LaunchedGame game;
        Watched seen;
        ASSERT_TRUE(load(game.h, type, seen));
        game.h.stepFrames(3);
        EXPECT_EQ(seen.completions, 1);
        EXPECT_EQ(seen.progress.front(), 0.f);
        EXPECT_EQ(seen.progress.back(), 1.f);
        EXPECT_TRUE(std::is_sorted(seen.progress.begin(), seen.progress.end())) << "never goes back";
        // Each phase reports on its way: the bar moves inside every share.
        auto within = [&](float low, float high) {
            return std::any_of(seen.progress.begin(), seen.progress.end(), [&](float p) { return p > low && p < high; });
        };
        EXPECT_TRUE(within(0.f, LoadingLayer::kPicturesEnd));
        EXPECT_TRUE(within(LoadingLayer::kPicturesEnd, LoadingLayer::kSkeletonsEnd));
        EXPECT_TRUE(within(LoadingLayer::kSkeletonsEnd, 1.f));
        EXPECT_TRUE(top()->isVisible());
    }
}

TEST(LoadingLayer, EachAreaHoldsOnlyWhatItsScreensShowAndTheFightsPagesAreDecodedBeforeIt) {
    LaunchedGame game;
    auto& textures = eng::TextureCache::getInstance();
    auto& skeletons = SkeletonManager::getInstance();
    LevelManager::getInstance().getCurrentZone()->setCurrentLevel(0); // zombie pirates only, no boss
    Watched menu, fight, back;
    // Dropping what was never loaded is fine too.
    ASSERT_TRUE(load(game.h, LoadingType::Menu, menu));
    EXPECT_EQ(textures.getTextureForKey("game.png"), nullptr);
    ASSERT_NE(textures.getTextureForKey("bg-main.png"), nullptr);
    EXPECT_TRUE(skeletons.isCached(SkeletonType::Harpy));

    ASSERT_TRUE(load(game.h, LoadingType::Fight, fight));
    EXPECT_EQ(textures.getTextureForKey("bg-main.png"), nullptr) << "only the main menu shows it";
    EXPECT_NE(textures.getTextureForKey("panel-medium.png"), nullptr) << "the pause popup over the fight shows it";
    EXPECT_NE(textures.getTextureForKey("game.png"), nullptr);
    EXPECT_FALSE(skeletons.isCached(SkeletonType::Harpy)) << "a menu figure this fight never shows";
    EXPECT_TRUE(skeletons.isCached(SkeletonType::Kunoichi)) << "the fighter is kept with the menu figures";
    EXPECT_TRUE(skeletons.isCached(SkeletonType::Orge)) << "every fight skeleton's data, as before";
    // The pages the fight draws are decoded already: the fighter's worn costume, its
    // foes, the hit effects and the banners; not those of kinds this level never makes.
    EXPECT_EQ(skeletons.getHeldPageCount(SkeletonType::Kunoichi), 1) << "the first costume's page only";
    for (SkeletonType shown : {SkeletonType::ZombiePirate02, SkeletonType::ZombiePirate01, SkeletonType::BloodEffect,
                               SkeletonType::StageTitle, SkeletonType::CollectibleItem})
        EXPECT_TRUE(skeletons.hasPages(shown)) << static_cast<int>(shown);
    EXPECT_EQ(skeletons.getHeldPageCount(SkeletonType::Orge), 0);

    ASSERT_TRUE(load(game.h, LoadingType::Menu, back));
    EXPECT_EQ(textures.getTextureForKey("game.png"), nullptr);
    EXPECT_EQ(textures.getTextureForKey("beach01.png"), nullptr);
    EXPECT_EQ(textures.getTextureForKey("effects.png"), nullptr) << "the fight's pages go with it";
    EXPECT_EQ(skeletons.getHeldPageCount(SkeletonType::ZombiePirate01), 0);
    EXPECT_FALSE(skeletons.isCached(SkeletonType::Orge));
    EXPECT_TRUE(skeletons.isCached(SkeletonType::Harpy));
}

TEST(LoadingLayer, MusicLoopsAreLeftToStreamWhileEffectsAreDecoded) {
    LaunchedGame game;
    Watched seen;
    ASSERT_TRUE(load(game.h, LoadingType::Fight, seen));
    auto& audio = eng::AudioEngine::getInstance();
    for (const std::string& path : LoadingLayer::getAssetLists().gameSounds)
        EXPECT_EQ(audio.isEffectLoaded(path), !LoadingLayer::isMusicLoop(path)) << path;
    EXPECT_TRUE(LoadingLayer::isMusicLoop("/a/sounds/game/bgm11.mp3"));
    EXPECT_FALSE(LoadingLayer::isMusicLoop("/a/sounds/game/ufx1.mp3"));
}

TEST(LoadingLayer, EmptyFoldersStillComplete) {
    test_support::TempDir assets;
    for (const char* folder : {"images/menu", "images/game", "anims/menu", "anims/game", "sounds/menu", "sounds/game"})
        std::filesystem::create_directories(assets.file(folder));
    test_support::HarnessOptions o;
    o.assetsDir = assets.path();
    resetScreens();
    test_support::HeadlessHarness h(o);
    ASSERT_TRUE(h.isReady()) << h.getError();
    LayerManager::getInstance().setScene(h.getScene());
    for (const LoadingType type : {LoadingType::MenuBackground, LoadingType::Fight, LoadingType::Menu}) {
        SCOPED_TRACE(static_cast<int>(type));
        Watched seen;
        ASSERT_TRUE(load(h, type, seen, 10.0)) << "a phase with nothing to load must not wait forever";
        EXPECT_EQ(seen.progress.back(), 1.f);
    }
    LayerManager::getInstance().setScene(nullptr);
}

TEST(LoadingLayer, TheMenusFirstLoadIsHiddenAndTheNinjaRuns) {
    LaunchedGame game;
    auto hidden = LoadingLayer::create(LoadingType::MenuBackground, nullptr);
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->isVisible());

    auto shown = LoadingLayer::create(LoadingType::Fight, nullptr);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->getOpacity(), BaseLayer::kPopupOpacity);
    LayerManager::getInstance().setLayer(shown);
    auto* ninja = dynamic_cast<eng::Sprite*>(shown->getChildByName("ninja"));
    ASSERT_NE(ninja, nullptr);
    const eng::Vec2 text = shown->getChildByName("loading-text")->getPosition();
    EXPECT_FLOAT_EQ(ninja->getPositionX(), text.x - 80.f);
    EXPECT_FLOAT_EQ(ninja->getPositionY(), text.y + 40.f);
    std::set<const eng::SpriteFrame*> frames{ninja->getSpriteFrame().get()};
    for (int i = 0; i < 60; ++i) {
        game.h.stepFrames(1);
        frames.insert(ninja->getSpriteFrame().get());
    }
    EXPECT_EQ(frames.size(), 16u) << "one second shows all sixteen frames of the run";
    EXPECT_EQ(eng::SpriteFrameCache::getInstance().getSpriteFrameByName("001"), nullptr) << "its sheet left the cache";
}

TEST(LoadingLayer, EachPhaseWorksOnItsKindOfFile) {
    EXPECT_EQ(LoadingLayer::picturesOf({"/x/a.png", "/x/a.plist", "/x/b.JPG", "/x/c.jpg"}),
              (std::vector<std::string>{"/x/a.png", "/x/b.JPG", "/x/c.jpg"}));
    EXPECT_EQ(LoadingLayer::fileNamesOf({"/x/anims/game/goblin.skel", "/x/anims/game/goblin.atlas"}),
              (std::set<std::string>{"goblin.skel", "goblin.atlas"}));
}

TEST(LoadingLayer, EachPhaseOfAnAreaWaitsForItsOwnPack) {
    using V = std::vector<std::string>;
    for (const LoadingType menu : {LoadingType::MenuBackground, LoadingType::Menu}) {
        EXPECT_EQ(LoadingLayer::packsOf(menu, 1), V{"menu-images"});
        EXPECT_EQ(LoadingLayer::packsOf(menu, 2), V{"menu-anims"});
        EXPECT_EQ(LoadingLayer::packsOf(menu, 3), V{"menu-sounds"});
        EXPECT_EQ(LoadingLayer::packsOf(menu), (V{"menu-images", "menu-anims", "menu-sounds"}));
    }
    EXPECT_EQ(LoadingLayer::packsOf(LoadingType::Fight, 1), V{"fight-images"});
    EXPECT_EQ(LoadingLayer::packsOf(LoadingType::Fight, 2), (V{"fight-anims", "menu-anims"}))
        << "the fighter's and the bosses' skeletons live with the menu's";
    EXPECT_EQ(LoadingLayer::packsOf(LoadingType::Fight, 3), V{"fight-sounds"});
    EXPECT_EQ(LoadingLayer::packsOf(LoadingType::Fight), (V{"fight-images", "fight-anims", "menu-anims", "fight-sounds"}));
    EXPECT_EQ(LoadingLayer::zonePackOf("forest"), "zone-forest");
}

namespace {

using Need = eng::AssetPacks::Need;
using Asks = std::vector<std::pair<std::string, Need>>;

// The full path of a track as its sound folder lists it.
std::string trackIn(const char* folder, const char* track) {
    for (const std::string& path : eng::FileUtils::getInstance().listFiles(folder))
        if (std::filesystem::path(path).filename() == track) return path;
    ADD_FAILURE() << track << " is not in " << folder;
    return {};
}

// A streamed build: each phase's files of both areas, the zone's music, the maps' and a
// boss's track (the game's own files) still to come; what the screens ask for is recorded.
struct StreamedPacks {
    StreamedPacks() {
        std::ofstream index(dir.file("index.txt"));
        for (const char* area : {"menu", "fight"})
            for (const char* folder : {"images", "anims", "sounds"})
                index << area << "-" << folder << "\t100\t" << dir.file(std::string(folder) + "/" + area + "/later") << "\n";
        index << "zone-beach01\t100\t" << dir.file("sounds/game/bgm2.mp3") << "\nmusic-bgm7\t100\t"
              << trackIn("sounds/game", "bgm7.mp3") << "\nmusic-bgm3\t100\t" << trackIn("sounds/menu", "bgm3.mp3") << "\n";
        index.close();
        packs().reset();
        EXPECT_TRUE(packs().loadIndex(dir.file("index.txt")));
        packs().setFetcher([this](const std::string& pack, Need need) { asked.emplace_back(pack, need); });
        packs().setPrefetcher([this](const std::string& pack) { ahead.push_back(pack); });
    }
    ~StreamedPacks() {
        packs().reset();
        packs().setFetcher(nullptr);
        packs().setPrefetcher(nullptr);
    }
    static eng::AssetPacks& packs() { return eng::AssetPacks::getInstance(); }
    static void arrive(const std::string& pack, float fraction = 1.f) { packs().onPackProgress(pack, fraction); }
    test_support::TempDir dir;
    Asks asked;
    std::vector<std::string> ahead;
};

} // namespace

// Where the files stream (the browser build), each phase waits for its own pack and the
// bar shows the fetch first; the fight's files are asked for ahead at once, behind what
// the menu needs.
TEST(LoadingLayer, EachPhaseWaitsForItsPackWhoseFetchIsTheFirstShareOfTheBarThenTheFightsComesAhead) {
    LaunchedGame game;
    LoadingLayer::resetAssetListsForTests();
    StreamedPacks packs;

    Watched seen;
    auto loading = LoadingLayer::create(LoadingType::Menu, [&seen] { ++seen.completions; });
    ASSERT_NE(loading, nullptr);
    LayerManager::getInstance().setLayer(loading);
    EXPECT_EQ(packs.asked, (Asks{{"menu-images", Need::Screen}, {"menu-anims", Need::Screen}, {"menu-sounds", Need::Screen}}))
        << "in the order the phases use them";
    EXPECT_EQ(packs.ahead, (std::vector<std::string>{"fight-images", "fight-anims", "fight-sounds", "music-bgm3"}))
        << "the fight's files queued behind the menu's, not after its phases, and the menus' music last";
    game.h.stepFrames(30);
    EXPECT_EQ(loading->getPhase(), 0) << "no picture is loaded before the pack is in";
    EXPECT_EQ(loading->getProgress(), 0.f);
    StreamedPacks::arrive("menu-images", 0.5f);
    EXPECT_FLOAT_EQ(loading->getProgress(), 0.5f / 3.f * LoadingLayer::kFetchShare);
    game.h.stepFrames(5);
    EXPECT_EQ(loading->getPhase(), 0);

    // The pictures go in while the skeletons' pack is still on its way, and the skeletons
    // wait for it.
    StreamedPacks::arrive("menu-images");
    LoadingLayer* l = loading.get();
    float last = l->getProgress();
    bool backwards = false;
    auto watch = [&] {
        backwards |= l->getProgress() < last;
        last = l->getProgress();
    };
    ASSERT_TRUE(stepUntil(game.h, [&] {
        watch();
        return l->getProgress() >= LoadingLayer::kFetchShare / 3.f + (1.f - LoadingLayer::kFetchShare) * LoadingLayer::kPicturesEnd;
    })) << "the pictures' phase ends before the other packs are in";
    game.h.stepFrames(10);
    EXPECT_EQ(l->getPhase(), 0) << "the skeletons wait for their pack";
    EXPECT_FALSE(SkeletonManager::getInstance().isCached(SkeletonType::Harpy));
    StreamedPacks::arrive("menu-anims");
    ASSERT_TRUE(stepUntil(game.h, [&] {
        watch();
        return SkeletonManager::getInstance().isCached(SkeletonType::Harpy) && l->getPhase() == 0;
    }));
    game.h.stepFrames(10);
    EXPECT_EQ(seen.completions, 0) << "the sounds wait for theirs";
    StreamedPacks::arrive("menu-sounds");
    ASSERT_TRUE(stepUntil(game.h, [&] {
        watch();
        return seen.completions > 0;
    }));
    EXPECT_FALSE(backwards);
    EXPECT_EQ(last, 1.f);
    EXPECT_EQ(packs.ahead.size(), 4u) << "asked for once";
    LoadingLayer::resetAssetListsForTests();
}

// The fight's phases wait for the fight's files only: its music (streamed when played)
// is asked for right after, as the music about to play, and the bosses' ahead.
TEST(LoadingLayer, AFightWaitsForItsFilesNotForItsMusicWhichComesRightAfter) {
    LaunchedGame game;
    LoadingLayer::resetAssetListsForTests();
    StreamedPacks packs;
    ASSERT_EQ(LevelManager::getInstance().getCurrentZone()->getName(), "beach01");
    StreamedPacks::arrive("menu-anims"); // the menus came first

    Watched seen;
    auto loading = LoadingLayer::create(LoadingType::Fight, [&seen] { ++seen.completions; });
    ASSERT_NE(loading, nullptr);
    LayerManager::getInstance().setLayer(loading);
    EXPECT_EQ(packs.asked, (Asks{{"fight-images", Need::Screen},
                                 {"fight-anims", Need::Screen},
                                 {"fight-sounds", Need::Screen},
                                 {"zone-beach01", Need::Music}}));
    EXPECT_EQ(packs.ahead, std::vector<std::string>{"music-bgm7"}) << "the bosses' music, last";
    game.h.stepFrames(10);
    EXPECT_EQ(seen.completions, 0);
    for (const char* pack : {"fight-images", "fight-anims", "fight-sounds"}) StreamedPacks::arrive(pack);
    LoadingLayer* l = loading.get();
    ASSERT_TRUE(stepUntil(game.h, [&] { return seen.completions > 0; })) << "the zone's music is still on its way";
    EXPECT_EQ(l->getProgress(), 1.f);
    EXPECT_FALSE(StreamedPacks::packs().isReady({"zone-beach01"}));
    LoadingLayer::resetAssetListsForTests();
}
