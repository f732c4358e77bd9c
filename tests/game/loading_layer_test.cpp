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

TEST(LoadingLayer, EachAreaWaitsForItsOwnPack) {
    EXPECT_EQ(LoadingLayer::packsOf(LoadingType::MenuBackground), std::vector<std::string>{"menu"});
    EXPECT_EQ(LoadingLayer::packsOf(LoadingType::Menu), std::vector<std::string>{"menu"});
    EXPECT_EQ(LoadingLayer::packsOf(LoadingType::Fight), std::vector<std::string>{"fight"});
    EXPECT_EQ(LoadingLayer::zonePackOf("forest"), "zone-forest");
}

namespace {

using Need = eng::AssetPacks::Need;
using Asks = std::vector<std::pair<std::string, Need>>;

// A streamed build: the menu's and the fight's files, the zone's music and the boss's
// track (the game's own, as the fight's sound folder lists it) still to come; what the
// screens ask for is recorded.
struct StreamedPacks {
    StreamedPacks() {
        std::string bossMusic;
        for (const std::string& path : eng::FileUtils::getInstance().listFiles("sounds/game"))
            if (path.ends_with("/bgm7.mp3")) bossMusic = path;
        EXPECT_FALSE(bossMusic.empty());
        std::ofstream(dir.file("index.txt"))
            << "menu\t100\t" << dir.file("images/menu/later.png") << "\nfight\t100\t" << dir.file("images/game/later.png")
            << "\nzone-beach01\t100\t" << dir.file("sounds/game/bgm2.mp3") << "\nfight-music\t100\t" << bossMusic
            << "\n";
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
    test_support::TempDir dir;
    Asks asked;
    std::vector<std::string> ahead;
};

} // namespace

// Where the files stream (the browser build), the phases wait for the area's pack, and
// the bar shows the fetch first; the fight's files are asked for ahead at once, behind
// what the menu needs.
TEST(LoadingLayer, ThePhasesWaitForTheAreasPackWhoseFetchIsTheFirstShareOfTheBarThenTheFightsComesAhead) {
    LaunchedGame game;
    LoadingLayer::resetAssetListsForTests();
    StreamedPacks packs;

    Watched seen;
    auto loading = LoadingLayer::create(LoadingType::Menu, [&seen] { ++seen.completions; });
    ASSERT_NE(loading, nullptr);
    LayerManager::getInstance().setLayer(loading);
    EXPECT_EQ(packs.asked, (Asks{{"menu", Need::Screen}}));
    EXPECT_EQ(packs.ahead, std::vector<std::string>{"fight"}) << "queued behind the menu's, not after its phases";
    game.h.stepFrames(30);
    EXPECT_EQ(loading->getPhase(), 0) << "no picture is loaded before the pack is in";
    EXPECT_EQ(loading->getProgress(), 0.f);
    StreamedPacks::packs().onPackProgress("menu", 0.5f);
    EXPECT_FLOAT_EQ(loading->getProgress(), 0.5f * LoadingLayer::kFetchShare);
    game.h.stepFrames(5);
    EXPECT_EQ(seen.completions, 0);
    StreamedPacks::packs().onPackProgress("menu", 1.f);
    float last = loading->getProgress();
    EXPECT_FLOAT_EQ(last, LoadingLayer::kFetchShare);
    LoadingLayer* l = loading.get();
    bool backwards = false;
    ASSERT_TRUE(stepUntil(game.h, [&] {
        backwards |= l->getProgress() < last;
        last = l->getProgress();
        return seen.completions > 0;
    }));
    EXPECT_FALSE(backwards);
    EXPECT_EQ(last, 1.f);
    EXPECT_EQ(packs.ahead, std::vector<std::string>{"fight"}) << "asked for once";
    LoadingLayer::resetAssetListsForTests();
}

// The fight's phases wait for the fight's files only: its music (streamed when played)
// is asked for right after, as the music about to play, and the bosses' ahead.
TEST(LoadingLayer, AFightWaitsForItsFilesNotForItsMusicWhichComesRightAfter) {
    LaunchedGame game;
    LoadingLayer::resetAssetListsForTests();
    StreamedPacks packs;
    ASSERT_EQ(LevelManager::getInstance().getCurrentZone()->getName(), "beach01");

    Watched seen;
    auto loading = LoadingLayer::create(LoadingType::Fight, [&seen] { ++seen.completions; });
    ASSERT_NE(loading, nullptr);
    LayerManager::getInstance().setLayer(loading);
    EXPECT_EQ(packs.asked, (Asks{{"fight", Need::Screen}, {"zone-beach01", Need::Music}}));
    EXPECT_EQ(packs.ahead, std::vector<std::string>{"fight-music"});
    game.h.stepFrames(10);
    EXPECT_EQ(seen.completions, 0);
    StreamedPacks::packs().onPackProgress("fight", 1.f);
    LoadingLayer* l = loading.get();
    ASSERT_TRUE(stepUntil(game.h, [&] { return seen.completions > 0; })) << "the zone's music is still on its way";
    EXPECT_EQ(l->getProgress(), 1.f);
    EXPECT_FALSE(StreamedPacks::packs().isReady({"zone-beach01"}));
    LoadingLayer::resetAssetListsForTests();
}
