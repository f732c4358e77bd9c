// GameLayer: the fight screen. One level of one zone, played from the level banner to
// victory or defeat. It owns the player, the boss of a boss level, a container of the
// current wave's enemies and a container of dropped items, advances them in a fixed
// order every step, resolves who hits whom, pays for kills, drops items, starts waves,
// decides the end, and works out what the result screens pay.
//
// The simulation steps with the engine's fixed 1/60 s step (the director's
// accumulator turns any display rate into whole steps), so a fight replays exactly
// under any clock; slow motion scales the step through the scheduler's time scale.
//
// Children: "LAYER_GAME" (z 0: scenery, enemies, boss, player, items, the emergency
// kit "sosKit", the foreground), the camera target, "LAYER_UI" (z 1: the "Game"
// layout and what the HUD adds) and, on the very first fight, the arrow "arrow".
//
// The implementation is split by concern: set-up and life cycle (game_layer.cpp), the
// per-frame update and rewards (game_layer_update.cpp), the end of the fight
// (game_layer_results.cpp), the HUD (game_layer_hud.cpp), the controls from touch,
// keys, pads and scripts (game_layer_controls.cpp) and the emergency kit
// (game_layer_sos.cpp). Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/base_layer.h"
#include "data/fight_world.h"
#include "engine/ui/widget.h"
#include "fight/fight_control.h"
#include "fight/fight_model.h"
#include "fight/fight_results.h"
#include "fight/fight_screen.h"
#include "fight/fight_script.h"
#include "fight/fight_session.h"
#include "fight/fight_vibration.h"
#include "fight/touch_hud.h"

namespace eng {
class Label;
class SkeletonNode;
class Sprite;
} // namespace eng
class Boss;
class Enemy;
class Player;
class TrainingView;

class GameLayer final : public BaseLayer, public FightResults, public FightScreen, private FightModelListener {
public:
    static constexpr const char* kGameLayerName = "LAYER_GAME";
    static constexpr const char* kHudLayerName = "LAYER_UI";
    static constexpr const char* kSosKitName = "sosKit";
    static constexpr const char* kArrowName = "arrow";
    static constexpr const char* kKeyFirstGame = "KEY_FIRST_GAME";       // bool, true until the first fight
    static constexpr const char* kKeySequenceDead = "KEY_SEQUENCE_DEAD"; // int, defeats in a row
    static constexpr float kWorldWidth = fight_world::kWidth;    // points
    static constexpr float kPlayerStartX = fight_world::kMiddle; // points: the middle of the world
    static constexpr int kSkillCount = 4;

    // The screen for the current zone's current level (LevelManager), with a new
    // fighter of the loaded progress. Null when the engine cannot make the layer.
    static eng::RefPtr<GameLayer> create();

    std::string getSceneName() const override { return kSceneName; }
    bool isPopup() const override { return false; }
    // The fight has its own key listener; the base screen's back key does nothing here.
    void onBackPressed() override {}
    // Its arrows walk and its keys strike: no highlight to move.
    bool usesMenuFocus() const override { return false; }

    // Entered (also after a popup over it goes): the fight's music, and on the very
    // first fight ever the help, full rage and the arrow. Exited: the held controls
    // are let go.
    void onEnter() override;
    void onExit() override;
    // One fight step (dt is the step, scaled in slow motion).
    void update(float dt) override;

    // --- the fight loop (each step, in update); the rules are the model's ---
    FightModel& getModel() { return model_; }
    const FightModel& getModel() const { return model_; }
    // Makes the fighter of the loaded progress (PlayerType 1) as the player.
    void createPlayer();
    // The model's next wave (FightModel::newWave).
    void newWave() { model_.newWave(); }
    // The boss's entrance: the player walks in from the left edge for 2 s, the
    // camera looks 400 points ahead, and nothing fights meanwhile.
    void startCinematics();
    // The model's fighters (FightModel::updateCharacters).
    void updateCharacters(float dt) { model_.updateCharacters(dt); }
    // The HP, last-hit, rage and boss bars.
    void updateHealthBar(float dt);
    // The model's items (FightModel::updateCollectibles).
    void updateCollectibles() { model_.updateCollectibles(); }

    // --- the end ---
    // Each does nothing once the game is over. Victory shows its banner after 2 s;
    // defeat runs 1 s of slow motion, may offer a revive, then shows its banner.
    void winGame();
    void failGame();
    // The revive: full HP, back on her feet, price gold taken (and saved); the game
    // goes on and the pending defeat banner is cancelled. Recorded as a Revive event.
    void savePlayer(int price) override;
    // Player, boss, enemies and items leave the screen; the update does nothing after.
    void removeGameObjects();

    // --- the emergency kit (kind 1 or 2) ---
    // Drops the kit by the player while a rewarded video is loaded and no kit lies on
    // the field; true when it did.
    bool showSOS(int kind);
    // Whether a rewarded video is loaded, as the fight knows it: live, the answer of the
    // video service, recorded as a VideoLoaded event whenever it changes; in a replay,
    // the recorded answer (the live service is never asked).
    bool isVideoLoaded();

    // --- controls and HUD ---
    void initUIs();
    void initKeyListener();
    // The touch handler of the four held controls and the avatar (a key or a pad does
    // the same through it).
    void processControls(eng::Widget* sender, eng::TouchEventType type);
    // A control pressed or released, from whatever input: recorded, then acted on.
    // Live input is ignored while the fight replays a record. value: a revive's price.
    void onControl(FightControl control, bool pressed, int value = 0);
    // Skill i (0..3) is ready: its ready look blinks.
    bool isSkillReady(int i) const;
    // Shows or hides every body, attack and range box over the fight (F3).
    void setTrainingView(bool on);
    bool isTrainingViewShown() const;

    // --- what tests, the report and the screens after read ---
    Player* getPlayer() const { return model_.getPlayer(); }
    Boss* getBoss() const { return model_.getBoss(); }
    eng::Node* getGameLayer() const { return gameLayer_.get(); }
    eng::Node* getHudLayer() const { return hud_.get(); }
    eng::Node* getEnemyContainer() const { return model_.getEnemies(); }
    eng::Node* getItemContainer() const { return model_.getItems(); }
    eng::Node* getCameraTarget() const { return cameraTarget_.get(); }
    eng::Sprite* getSkillOverlay(int i) const { return skills_[static_cast<std::size_t>(i)].overlay; }
    // The touch controls as the player's touch layout placed them.
    const TouchHud& getTouchHud() const { return touchHud_; }
    eng::SkeletonNode* getKillWords() const { return killWords_; }
    const std::string& getLastKillWord() const { return model_.getLastKillWord(); } // "" before the first kill
    float getCameraLookAhead() const { return lookAhead_; }
    FightPhase getPhase() const { return model_.getPhase(); }
    bool isGameOver() const { return isFightOver(model_.getPhase()); }
    // The walk-in or the boss's entrance.
    bool isIntroPlaying() const {
        return model_.getPhase() == FightPhase::Intro || model_.getPhase() == FightPhase::BossEntrance;
    }
    bool isRunning() const { return fightersAdvance(model_.getPhase()); }
    bool isLeftHeld() const { return leftHeld_; }
    bool isRightHeld() const { return rightHeld_; }
    bool isSosUsed(int kind) const { return model_.isKitUsed(kind); }
    bool areEnemyAttacksSuspended() const { return model_.areEnemyAttacksSuspended(); }
    void setEnemyAttacksSuspended(bool on) { model_.setEnemyAttacksSuspended(on); }
    bool isReviveOffered() const { return model_.wasReviveOffered(); }
    int getKillStreak() const { return model_.getKillStreak(); }
    float getStreakTimer() const { return model_.getStreakTimer(); }
    int getGoldEarned() const { return model_.getLedger().goldEarned; }
    int getEnemiesRemaining() const { return model_.getLedger().enemiesRemaining; }
    int getEnemyTotal() const { return model_.getLedger().enemyTotal; }
    int getKills() const { return model_.getLedger().kills; }
    const std::string& getMusic() const { return music_; }
    std::uint64_t getFrameCount() const { return frames_; }
    const FightStart& getStart() const { return start_; }
    // A hash of everything the fight's outcome depends on: the frame count, the events
    // acted on, the fighters, enemies and items, the counters and the shared generator.
    std::uint64_t computeStateHash() const;
    // The fight summed up with an outcome ("won", "lost", "unfinished").
    FightSummary summarize(const std::string& outcome) const;

protected:
    GameLayer() = default;
    ~GameLayer() override;
    bool init() override;
    template <class T, class... Args>
    friend eng::RefPtr<T> eng::create(Args&&... args);

private:
    static constexpr int kSkillBlinkTag = 1;       // the ready look's blink
    static constexpr int kSpecialHintBlinkTag = 2; // the special-attack hint's blink

    struct SkillSlot {
        eng::Widget* button = nullptr;
        eng::Node* bright = nullptr;   // the ready look
        eng::Sprite* overlay = nullptr; // the cooldown cover
        float width = 0.f;               // the cover's width (its height is the cooldown's)
    };
    struct HeldControl {
        eng::Widget* button = nullptr;
        eng::Node* pressedLook = nullptr;
    };

    // set-up (game_layer.cpp)
    FightStart captureStart() const;
    void seedFight();
    void addScenery();
    void addBoss();
    // update (game_layer_update.cpp)
    void updateCamera(float dt);
    void updateCounters();
    void updateSpecialHint();
    // FightModelListener: the end, the kits and the kill words, shown.
    void onFightWon() override { winGame(); }
    void onFightLost() override { failGame(); }
    bool offerKit(int kind) override { return showSOS(kind); }
    void onKill(const std::string& word) override;
    // results (game_layer_results.cpp)
    void showBanner(int skeletonType, const char* animation, std::function<void()> onDone);
    void finishVictory();
    void showDefeatBanner();
    void finishDefeat();
    void endFight(const std::string& outcome);
    void revive(int price);
    // The popups that wait for a player: none in a scripted run. One asked for from a
    // timer (the revive offer) opens at the start of the next step instead, where input
    // acts, so that a fight frozen under it replays the same without it.
    void showWaitingPopup(const std::function<void()>& handOver);
    void showWaitingPopupNextStep(const std::function<void()>& handOver);
    // HUD (game_layer_hud.cpp)
    void initBars();
    void initPause();
    void initHeldControls();
    // Moves and sizes the touch controls as the player's touch layout has them.
    void placeTouchControls();
    void initSkills();
    void initAvatars();
    void initBanner();
    void tickSkill(int i);
    void showSkillCover(int i); // the cover of skill i as its cooldown stands
    void pressSkill(int i);
    void pressAvatar();
    // controls (game_layer_controls.cpp)
    // An event acted on: recorded, and folded into the state hash.
    void noteEvent(const FightEvent& event);
    void applyControl(FightControl control, bool pressed, int value);
    void moveControl(bool left, bool pressed);
    void onKey(int keyCode, bool pressed);
    bool onDevKey(int keyCode);
    void restartFight();
    void cancelHeldControls();
    void applyScriptedEvents();
    void postScriptStep();
    // emergency kit (game_layer_sos.cpp)
    void tapSosKit();
    void openSosKit(int kind, bool watched);
    void giveSosItem(int kind);

    FightModel model_; // the rules: fighters, ledger, phase, cooldowns
    eng::RefPtr<eng::Node> gameLayer_;
    eng::RefPtr<eng::Node> hud_;
    eng::RefPtr<eng::Node> cameraTarget_;
    TrainingView* trainingView_ = nullptr; // child of the game layer while shown

    // HUD (children of the HUD layer)
    eng::Node* hpBar_ = nullptr;
    eng::Node* hpFill_ = nullptr;
    eng::Node* lastHit_ = nullptr;
    eng::Node* rageBar_ = nullptr;
    eng::Node* rageFill_ = nullptr;
    eng::Node* bossBar_ = nullptr;
    eng::Node* bossFill_ = nullptr;
    eng::Label* goldText_ = nullptr;
    eng::Label* enemyText_ = nullptr;
    eng::Widget* pause_ = nullptr;
    eng::Node* specialHint_ = nullptr;
    bool specialBlinking_ = false;        // the special-attack hint's blink is running
    eng::SkeletonNode* killWords_ = nullptr;
    eng::Widget* avatar_ = nullptr;
    std::array<HeldControl, 4> held_{};    // left, right, jump, attack
    std::array<SkillSlot, kSkillCount> skills_{};
    TouchHud touchHud_;
    std::string lastGoldText_, lastEnemyText_;

    std::string music_;
    float lookAhead_ = 0.f;
    bool leftHeld_ = false;
    bool rightHeld_ = false;
    int zoneIndex_ = 0;
    int levelIndex_ = 0;

    // Read by callbacks that may come after the screen is gone (a video's result).
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    // replays and records
    FightStart start_;
    int fightId_ = 0; // the session's number for this fight
    std::uint64_t frames_ = 0; // fight steps done
    std::optional<FightScript> script_;
    std::size_t nextScriptEvent_ = 0;
    bool scriptStepPosted_ = false;
    bool applyingScript_ = false; // onControl is acting on a scripted event
    bool replaying_ = false;
    bool eventsActed_ = false;   // an event acted since the last step's check
    std::uint64_t inputDigest_ = 0; // every event acted on so far, folded

    // outside facts, as recorded
    bool videoLoaded_ = false;   // the last answer of the video service
    int kitKind_ = 0;            // the kind of the kit on the field, 0 for none
    bool kitVideoShowing_ = false; // the kit was tapped and its video's result is awaited

    // what the player's hands feel (never during a replay)
    FightVibration vibration_;
};
