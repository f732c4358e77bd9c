// The fight screen's set-up and life cycle, the boss's entrance and the state hash.
#include "fight/game_layer.h"

#include <cstring>

#include "app/sound_utils.h"
#include "app/ui_manager.h"
#include "app/utils.h"
#include "data/level_manager.h"
#include "data/save_manager.h"
#include "enemies/boss.h"
#include "enemies/enemy.h"
#include "engine/core/kv_store.h"
#include "engine/core/random.h"
#include "engine/scene/actions.h"
#include "engine/scene/director.h"
#include "engine/skeleton/skeleton_node.h"
#include "engine/ui/sprite.h"
#include "fight/fight_hand_over.h"
#include "fight/state_hasher.h"
#include "fighters/collectible_object.h"
#include "fighters/kunoichi.h"
#include "data/zone.h"
#include "engine/ui/parallax_node.h"

namespace {

// z-orders in the game layer: scenery behind, then enemies, the boss, the fighter and
// the items, the foreground in front.
constexpr int kBackgroundZ = 0;
constexpr int kEnemiesZ = 1;
constexpr int kBossZ = 2;
constexpr int kPlayerZ = 3;
constexpr int kItemsZ = 3;
constexpr int kForegroundZ = 4;
constexpr int kHudZ = 1;
constexpr int kArrowZ = 2;

constexpr const char* kMiniBossMusic = "bgm6.mp3";
constexpr const char* kBossMusic = "bgm7.mp3";
constexpr float kBossLookAhead = 400.f;   // points the camera looks ahead of the player during the entrance
constexpr float kIntroWalk = 1000.f;      // points the player walks in
constexpr float kIntroTime = 2.f;         // s
constexpr const char* kIntroWalkAnim = "move";
constexpr const char* kIdleAnim = "idle";
constexpr int kSosFreeDefeats = 3;        // defeats in a row before the second kit may be offered

constexpr eng::Vec2 kArrowFromAvatar{-20.f, -136.f}; // from the middle of the avatar's bottom edge
constexpr eng::Vec2 kArrowBob{0.f, -10.f};
constexpr float kArrowRotation = -90.f;

// Saved fields a fight depends on, kept in records as text: the numbers, and the two
// lists of power-ups ("7,12"). Fields 7 and 8 are unused.
constexpr SaveKey kRecordedNumbers[] = {SaveKey::ZoneReached, SaveKey::LevelReached, SaveKey::Experience,
                                         SaveKey::Gold, SaveKey::PlayerLevel, SaveKey::WornCostume};
constexpr SaveKey kRecordedLists[] = {SaveKey::BoughtPowerUps, SaveKey::VideoPowerUps};

} // namespace

eng::RefPtr<GameLayer> GameLayer::create() {
    return eng::create<GameLayer>();
}

FightStart GameLayer::captureStart() const {
    FightStart s;
    LevelManager& levels = LevelManager::getInstance();
    s.zone = levels.getCurrentZoneIndex();
    if (Zone* zone = levels.getCurrentZone()) s.level = zone->getCurrentLevelIndex();
    s.rage = _currentRage;
    const eng::KeyValueStore& store = eng::KeyValueStore::getInstance();
    s.firstGame = store.getBool(kKeyFirstGame, true);
    s.sequenceDead = store.getInt(kKeySequenceDead, 0);
    const SaveManager& save = SaveManager::getInstance();
    for (SaveKey k : kRecordedNumbers) s.save[static_cast<std::size_t>(k)] = std::to_string(save.getInt(k, 0));
    for (SaveKey k : kRecordedLists) {
        std::string text;
        for (int id : save.getInts(k)) text += (text.empty() ? "" : ",") + std::to_string(id);
        s.save[static_cast<std::size_t>(k)] = text;
    }
    return s;
}

void GameLayer::seedFight() {
    // Everything random in the fight draws from the shared generator, seeded here so
    // that a record can start the same fight again.
    eng::Random& random = eng::Random::getInstance();
    const std::uint64_t drawn = (static_cast<std::uint64_t>(random.next()) << 32) | random.next();
    FightSession& session = FightSession::getInstance();
    start_ = captureStart();
    start_.seed = session.beginFight(start_, drawn);
    fightId_ = session.getFightId();
    replaying_ = session.isReplaying();
    script_ = session.takeScript();
    random.seed(start_.seed);
}

bool GameLayer::init() {
    // A plain transparent screen: no "back" button and none of the base screen's keys.
    if (!eng::ColorLayer::init(kTransparent)) return false;
    setName(getSceneName());
    seedFight();

    scheduleUpdate();

    LevelManager& levels = LevelManager::getInstance();
    Zone* zone = levels.getCurrentZone();
    Level* level = zone ? zone->getCurrentLevel() : nullptr;
    zoneIndex_ = levels.getCurrentZoneIndex();
    levelIndex_ = zone ? zone->getCurrentLevelIndex() : 0;
    model_.setLevel(level, zoneIndex_);
    model_.setListener(this);
    if (zone) music_ = zone->getSound();

    gameLayer_ = eng::Layer::create();
    addChild(gameLayer_, 0, kGameLayerName);

    createPlayer();
    if (getPlayer() && _currentRage > 0) getPlayer()->increaseRage(static_cast<float>(_currentRage));
    _currentRage = 0;

    cameraTarget_ = eng::Node::create();
    if (getPlayer()) cameraTarget_->setPosition(getPlayer()->getPosition());
    addChild(cameraTarget_);
    if (getPlayer()) gameLayer_->addChild(getPlayer(), kPlayerZ);
    addScenery();
    gameLayer_->addChild(model_.getItems(), kItemsZ);
    const float visibleHeight = eng::Director::getInstance().getVisibleSize().height;
    gameLayer_->runAction(eng::Follow::create(cameraTarget_.get(), eng::Rect(0.f, 0.f, kWorldWidth, visibleHeight)));

    if (level && isBossLevel(level->bossType)) addBoss();

    gameLayer_->addChild(model_.getEnemies(), kEnemiesZ);
    newWave();

    hud_ = eng::Layer::create();
    addChild(hud_, kHudZ, kHudLayerName);
    UIManager::getInstance().loadScene(kSceneName, hud_.get());

    initUIs();
    initKeyListener();

    if (eng::KeyValueStore::getInstance().getInt(kKeySequenceDead, 0) < kSosFreeDefeats) model_.skipSecondKit();

    FightSession::getInstance().setLiveFight(fightId_, [this] { return summarize("unfinished"); });
    if (script_) postScriptStep();
    return true;
}

void GameLayer::addScenery() {
    Zone* zone = LevelManager::getInstance().getCurrentZone();
    if (!zone) return;
    if (auto background = zone->getBackground()) gameLayer_->addChild(background, kBackgroundZ);
    if (auto foreground = zone->getForeground()) gameLayer_->addChild(foreground, kForegroundZ);
}

void GameLayer::addBoss() {
    Zone* zone = LevelManager::getInstance().getCurrentZone();
    Level* level = zone ? zone->getCurrentLevel() : nullptr;
    if (!level) return;
    eng::RefPtr<Boss> boss;
    level->getBossNode(boss);
    // A boss whose kind cannot be made leaves a normal level: the waves and the usual end.
    if (!boss) return;
    model_.setBoss(boss);
    music_ = getBoss()->isMiniBoss() ? kMiniBossMusic : kBossMusic;
    gameLayer_->addChild(getBoss(), kBossZ);
    if (!getBoss()->isMiniBoss()) {
        lookAhead_ = kBossLookAhead;
        startCinematics();
    }
}

void GameLayer::createPlayer() { model_.createPlayer(); }

void GameLayer::startCinematics() {
    if (getPlayer()) {
        getPlayer()->setPositionX(0.f);
        getPlayer()->setAnimation(kIntroWalkAnim, true);
        Player* player = getPlayer();
        getPlayer()->runAction(eng::Sequence::create({
            eng::MoveBy::create(kIntroTime, {kIntroWalk, 0.f}),
            eng::CallFunc::create([this, player] {
                player->setAnimation(kIdleAnim, true);
                model_.endEntranceWalk();
            }),
        }));
    }
    model_.startEntrance();
}

GameLayer::~GameLayer() {
    // Slow motion belongs to this fight only.
    eng::Director::getInstance().getScheduler().setTimeScale(1.f);
    // A fight left before its end (the screen replaced) is recorded as far as it went;
    // the session ignores this once another fight has begun.
    FightSession& session = FightSession::getInstance();
    if (session.getFightId() == fightId_ && !session.isFightFinished()) session.finishFight(fightId_, summarize("unfinished"));
    session.setLiveFight(fightId_, {});
}

void GameLayer::onEnter() {
    BaseLayer::onEnter();
    if (SoundUtils::getLastMusic() != music_) SoundUtils::playMusic(music_, true);

    eng::KeyValueStore& store = eng::KeyValueStore::getInstance();
    if (!store.getBool(kKeyFirstGame, true)) return;
    store.setBool(kKeyFirstGame, false);
    showWaitingPopup(FightHandOvers::get().showHelp);
    if (getPlayer()) getPlayer()->increaseRage(Player::kFullRage);
    // The pointer stays under the avatar wherever the player has put it.
    const eng::Rect avatar = touchHud_.getBox(TouchControl::Special);
    const eng::Vec2 at = avatar.size.width > 0.f
                             ? eng::Vec2{avatar.getMidX() + kArrowFromAvatar.x, avatar.getMinY() + kArrowFromAvatar.y}
                             : eng::Vec2{kArrowFromAvatar.x, kArrowFromAvatar.y};
    auto arrow = Utils::makeArrowIcon(at, kArrowBob, kArrowRotation);
    if (arrow) addChild(arrow, kArrowZ, kArrowName);
}

void GameLayer::onExit() {
    cancelHeldControls();
    BaseLayer::onExit();
}

std::uint64_t GameLayer::computeStateHash() const {
    StateHasher h;
    h.add(static_cast<std::uint64_t>(frames_));
    h.add(inputDigest_);
    h.add(videoLoaded_), h.add(kitKind_);
    model_.addToHash(h);
    h.add(eng::Random::getInstance().getState());
    return h.get();
}

FightSummary GameLayer::summarize(const std::string& outcome) const {
    FightSummary s;
    s.start = start_;
    s.outcome = outcome;
    s.frames = frames_;
    s.kills = model_.getLedger().kills;
    s.goldEarned = model_.getLedger().goldEarned;
    s.resultGold = outcome == "unfinished" ? s.goldEarned : _currentGold;
    s.resultExp = outcome == "lost" ? _currentExp : 0;
    s.hpLeft = getPlayer() ? getPlayer()->getCurrentHp() : 0;
    s.hash = computeStateHash();
    return s;
}
