// FightScreenHarness: the real fight screen in a test. The game is launched headless
// with the shipped data (by default a small 320 x 180 frame: the whole 1280 x 720
// view, drawn cheaply), the fighter's progress is loaded new, the fight's skeletons and sounds
// are read in as the loading screen would, and start() makes a GameLayer the only
// screen, exactly as --fight does. Every step is 1/60 s.
//
// Rewarded videos answer on the fight's clock (FightClockVideo) unless a test puts in
// its own or the platform's.
//
// Small test levels: addLevel() appends a level to a zone for this test only (it is
// taken out again afterwards). One harness at a time.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/layer_manager.h"
#include "app/sound_utils.h"
#include "data/enemy_param.h"
#include "data/level_manager.h"
#include "data/save_manager.h"
#include "data/shop_manager.h"
#include "engine/core/kv_store.h"
#include "engine/scene/director.h"
#include "fight/fight_hand_over.h"
#include "fight/fight_session.h"
#include "fight/game_layer.h"
#include "fight/rewarded_video.h"
#include "program/fight_launch.h"
#include "test_support/fight_clock_video.h"
#include "test_support/headless_harness.h"

namespace test_support {

class FightScreenHarness {
public:
    struct PlayedSound {
        std::string name;
        int priority;
    };

    static constexpr eng::Size kDefaultFrame{320, 180}; // pixels

    // saveDir: launch on the saves and settings kept there (a relaunch); empty for fresh ones.
    explicit FightScreenHarness(std::uint64_t seed = 1, FightOptions options = {}, eng::Size frame = kDefaultFrame,
                                const std::string& saveDir = {})
        : harness_(makeOptions(seed, frame, saveDir)) {
        if (!harness_.isReady()) return;
        resetFightState();
        // Videos on the fight's clock: the shipped service's worker answers in real time.
        RewardedVideo::set(std::make_shared<FightClockVideo>([this] {
            GameLayer* f = fight();
            return f ? f->getFrameCount() : 0;
        }));
        FightSession::getInstance().configure(std::move(options));
        SaveManager::getInstance().resetForTests();
        SaveManager::getInstance().loadData(PlayerType::Kunoichi);
        ShopManager::getInstance().reload();
        loadFightAssets();
        SoundUtils::setPlayObserver([this](const std::string& name, int priority) { sounds.push_back({name, priority}); });
        ready_ = true;
    }

    ~FightScreenHarness() {
        SoundUtils::setPlayObserver({});
        for (auto& [zone, count] : addedLevels_) {
            Zone* z = zoneAt(zone);
            for (int i = 0; i < count && z; ++i) z->getLevels().pop_back();
        }
        if (LevelManager::getInstance().getZones().size() > 0) LevelManager::getInstance().setCurrentZone(0);
        resetFightState();
        SaveManager::getInstance().resetForTests();
    }
    FightScreenHarness(const FightScreenHarness&) = delete;
    FightScreenHarness& operator=(const FightScreenHarness&) = delete;

    bool isReady() const { return ready_; }
    // The fight asks the platform's video service (real time) instead of the fight clock.
    void usePlatformVideos() { RewardedVideo::set(nullptr); }
    HeadlessHarness& getHarness() { return harness_; }

    // Appends level to zone for this test; returns its index.
    int addLevel(int zone, Level level) {
        Zone* z = zoneAt(zone);
        if (!z) return -1;
        z->addLevel(std::move(level));
        ++addedLevels_[zone];
        return static_cast<int>(z->getLevels().size()) - 1;
    }
    // A level of waves, each a list of (kind, entry position, spawn delay).
    struct Entry {
        EnemyParamType type;
        EnemyParamPos position;
        float delay = 0.f;
        int dropItem = 0;
    };
    static Level makeLevel(const std::vector<std::vector<Entry>>& waves, int exp = 100, BossType boss = BossType::NoBoss) {
        Level level;
        level.exp = exp;
        level.bossType = boss;
        for (const auto& entries : waves) {
            Wave wave;
            for (const Entry& e : entries) {
                EnemyParam p;
                p.type = static_cast<int>(e.type);
                p.position = static_cast<int>(e.position);
                p.delay = e.delay;
                p.dropItem = e.dropItem;
                wave.addParam(p);
            }
            level.waves.push_back(wave);
        }
        return level;
    }

    // The store's "very first fight" flag (a new store has it: full rage and the arrow).
    void setFirstGame(bool first) { eng::KeyValueStore::getInstance().setBool(GameLayer::kKeyFirstGame, first); }

    // The fight of zone, level as the only screen; false when there is no such level.
    bool start(int zone, int level) {
        std::string error;
        if (!LevelManager::getInstance().setCurrentZone(static_cast<unsigned>(zone))) return false;
        if (!LevelManager::getInstance().getCurrentZone()->setCurrentLevel(static_cast<unsigned>(level))) return false;
        LayerManager::getInstance().setLayer(GameLayer::create());
        return fight() != nullptr;
    }
    GameLayer* fight() const { return dynamic_cast<GameLayer*>(LayerManager::getInstance().getLayerByName("Game")); }

    // Runs frames; before each, onFrame (when set) may act like a player.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            if (onFrame && fight()) onFrame(*fight());
            harness_.stepFrames(1);
        }
    }
    // Runs frames until pred() holds, at most limit of them; true when it held.
    bool stepUntil(const std::function<bool()>& pred, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (pred()) return true;
            step();
        }
        return pred();
    }
    void press(FightControl c) { fight()->onControl(c, true); }
    void release(FightControl c) { fight()->onControl(c, false); }

    // Names of the effects played since the last call.
    std::vector<std::string> takeSounds() {
        std::vector<std::string> names;
        for (const PlayedSound& s : sounds) names.push_back(s.name);
        sounds.clear();
        return names;
    }

    std::function<void(GameLayer&)> onFrame;
    std::vector<PlayedSound> sounds;

    // What one fight leaves for the next, back to a new process's: the session's
    // options, the hand-overs, the videos, the results and the time scale.
    static void resetFightState() {
        FightSession::getInstance().configure({});
        FightHandOvers::get() = FightHandOvers{};
        RewardedVideo::set(nullptr);
        GameLayer::_currentGold = GameLayer::_currentExp = GameLayer::_currentRage = 0;
        eng::Director::getInstance().getScheduler().setTimeScale(1.f);
    }

private:
    static HarnessOptions makeOptions(std::uint64_t seed, eng::Size frame, const std::string& saveDir) {
        HarnessOptions o;
        o.launch = true;
        o.seed = seed;
        o.frameSize = frame;
        o.saveDir = saveDir;
        return o;
    }
    static Zone* zoneAt(int zone) {
        auto& zones = LevelManager::getInstance().getZones();
        if (zone < 0 || zone >= static_cast<int>(zones.size())) return nullptr;
        // The catalog hands out zones for change only through the current one.
        const int before = LevelManager::getInstance().getCurrentZoneIndex();
        LevelManager::getInstance().setCurrentZone(static_cast<unsigned>(zone));
        Zone* z = LevelManager::getInstance().getCurrentZone();
        LevelManager::getInstance().setCurrentZone(static_cast<unsigned>(before));
        return z;
    }

    HeadlessHarness harness_;
    bool ready_ = false;
    std::map<int, int> addedLevels_; // zone -> levels added
};

} // namespace test_support
