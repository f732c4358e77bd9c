// The fight screen's controls: touches on the HUD, the keyboard, game controllers and
// scripted events all reach the fighter through onControl, where they are recorded.
#include "fight/game_layer.h"

#include "app/layer_manager.h"
#include "data/level_manager.h"
#include "engine/core/main_thread_queue.h"
#include "engine/scene/input.h"
#include "fight/control_bindings.h"
#include "fighters/message_dispatcher.h"
#include "fighters/player.h"
#include "fight/training_view.h"

namespace {

// Indices of held_.
constexpr std::size_t kLeft = 0, kRight = 1, kJump = 2, kAttack = 3;

} // namespace

void GameLayer::processControls(eng::Widget* sender, eng::TouchEventType type) {
    if (!getPlayer() || !sender) return;
    const std::string& name = sender->getName();
    std::optional<FightControl> control;
    if (name == "moveLeftButton") control = FightControl::Left;
    else if (name == "moveRightButton") control = FightControl::Right;
    else if (name == "jumpButton") control = FightControl::Jump;
    else if (name == "atkPowerButton") control = FightControl::Attack;
    else if (name == "avatar") control = FightControl::Special;
    if (!control) return;
    if (type == eng::TouchEventType::Moved) {
        // A finger sliding on jump or attack lets its pressed look go; nothing is sent.
        if (isRunning() && (*control == FightControl::Jump || *control == FightControl::Attack)) {
            if (eng::Node* look = held_[*control == FightControl::Jump ? kJump : kAttack].pressedLook)
                look->setVisible(false);
        }
        return;
    }
    onControl(*control, type == eng::TouchEventType::Began);
}

void GameLayer::onControl(FightControl control, bool pressed, int value) {
    // A replay is the record's input alone.
    if (replaying_ && !applyingScript_) return;
    if (!getPlayer()) return;
    noteEvent({frames_, control, pressed, value});
    applyControl(control, pressed, value);
}

void GameLayer::noteEvent(const FightEvent& e) {
    FightSession::getInstance().recordEvent(fightId_, e);
    eventsActed_ = true;
    // The events acted on are part of the state: an edited event that happens to leave
    // the fighters as they were (a press a state ignores) is still another fight.
    inputDigest_ = (inputDigest_ ^ (e.frame * 0x9e3779b97f4a7c15ull)) * 0x100000001b3ull;
    inputDigest_ = (inputDigest_ ^ static_cast<std::uint64_t>(static_cast<int>(e.control) * 2 + (e.pressed ? 1 : 0))) *
                   0x100000001b3ull;
    inputDigest_ = (inputDigest_ ^ static_cast<std::uint64_t>(static_cast<std::uint32_t>(e.value))) * 0x100000001b3ull;
}

void GameLayer::applyControl(FightControl control, bool pressed, int value) {
    MessageDispatcher& messages = MessageDispatcher::getInstance();
    switch (control) {
    case FightControl::Left:
    case FightControl::Right:
        moveControl(control == FightControl::Left, pressed);
        return;
    case FightControl::Jump:
    case FightControl::Attack: {
        // During the boss's entrance only walking reaches her.
        if (!isRunning()) return;
        const bool jump = control == FightControl::Jump;
        eng::Node* look = held_[jump ? kJump : kAttack].pressedLook;
        if (pressed) messages.discharge(getPlayer(), jump ? MessageType::JumpPress : MessageType::AttackPress);
        if (look) look->setVisible(pressed);
        return;
    }
    case FightControl::Special:
        if (pressed && isRunning()) pressAvatar();
        return;
    case FightControl::Skill1:
    case FightControl::Skill2:
    case FightControl::Skill3:
    case FightControl::Skill4:
        if (pressed) pressSkill(static_cast<int>(control) - static_cast<int>(FightControl::Skill1));
        return;
    case FightControl::FillRage:
        if (pressed) getPlayer()->increaseRage(Player::kFullRage);
        return;
    case FightControl::Win:
        if (pressed) winGame();
        return;
    case FightControl::Lose:
        if (pressed) failGame();
        return;
    case FightControl::Revive:
        revive(value);
        return;
    case FightControl::Kit:
        if (pressed) tapSosKit();
        return;
    case FightControl::VideoLoaded:
        videoLoaded_ = value != 0;
        return;
    case FightControl::VideoResult:
        kitVideoShowing_ = false;
        openSosKit(kitKind_, value != 0);
        return;
    }
}

void GameLayer::moveControl(bool left, bool pressed) {
    // The two move buttons exclude each other: a touch on one is ignored while the
    // other is held.
    eng::Node* look = held_[left ? kLeft : kRight].pressedLook;
    if (left ? rightHeld_ : leftHeld_) {
        if (look) look->setVisible(false);
        return;
    }
    MessageDispatcher& messages = MessageDispatcher::getInstance();
    if (pressed) {
        messages.discharge(getPlayer(), left ? MessageType::MoveLeft : MessageType::MoveRight);
    } else {
        messages.discharge(getPlayer(), MessageType::StopMoving);
    }
    (left ? leftHeld_ : rightHeld_) = pressed;
    if (look) look->setVisible(pressed);
}

void GameLayer::cancelHeldControls() {
    for (const HeldControl& h : held_)
        if (h.button) processControls(h.button, eng::TouchEventType::Canceled);
}

// ---- keyboard and game controllers ----

void GameLayer::initKeyListener() {
    auto keys = eng::KeyboardListener::create();
    keys->onKeyPressed = [this](int code, eng::KeyEvent& e) {
        onKey(code, true);
        e.stopPropagation();
    };
    keys->onKeyReleased = [this](int code, eng::KeyEvent& e) {
        onKey(code, false);
        e.stopPropagation();
    };
    // Focus went elsewhere with a key down: let go of what it held, open nothing.
    keys->onKeyCancelled = [this](int code, eng::KeyEvent&) {
        if (ControlBindings::getActive().findAction(code) != BoundAction::Pause) onKey(code, false);
    };
    addEventListener(keys);
}

void GameLayer::onKey(int code, bool pressed) {
    using namespace eng::KeyCode;
    if (code == F3) {
        if (pressed) setTrainingView(!isTrainingViewShown());
        return;
    }
    const bool dev = FightSession::getInstance().areDevKeysEnabled();
    if (pressed && dev && onDevKey(code)) return;
    // The developers' rage shortcut: W fills her rage, then does what it is bound to.
    if (pressed && dev && code == W) onControl(FightControl::FillRage, true);
    // The left stick always walks, whatever the d-pad is bound to.
    std::optional<BoundAction> action;
    if (code == PadStickLeft) action = BoundAction::Left;
    else if (code == PadStickRight) action = BoundAction::Right;
    else action = ControlBindings::getActive().findAction(code);
    if (!action) return;
    if (*action == BoundAction::Pause) {
        // Pause (Escape and Start among its keys) opens the pause screen as the button does.
        if (!pressed && pause_) pause_->releaseUpEvent();
        return;
    }
    const eng::TouchEventType touch = pressed ? eng::TouchEventType::Began : eng::TouchEventType::Ended;
    switch (*action) {
    case BoundAction::Left: return processControls(held_[kLeft].button, touch);
    case BoundAction::Right: return processControls(held_[kRight].button, touch);
    case BoundAction::Jump: return processControls(held_[kJump].button, touch);
    case BoundAction::Attack: return processControls(held_[kAttack].button, touch);
    case BoundAction::Special: return processControls(avatar_, touch);
    default:
        // A skill fires on its press.
        if (pressed) onControl(*getFightControl(*action), true);
        return;
    }
}

bool GameLayer::onDevKey(int code) {
    using namespace eng::KeyCode;
    LevelManager& levels = LevelManager::getInstance();
    Zone* zone = levels.getCurrentZone();
    if (code == Space) {
        onControl(FightControl::Win, true);
    } else if (code == Enter) {
        onControl(FightControl::Lose, true);
    } else if (code >= Digit0 && code <= Digit9) {
        if (zone && zone->setCurrentLevel(static_cast<unsigned>(code - Digit0))) restartFight();
    } else if (code == L) {
        if (zone && zone->setNextLevel()) restartFight();
    } else if (code == Z) {
        if (levels.setNextZone()) restartFight();
    } else if (code == R) {
        restartFight();
    } else {
        return false;
    }
    return true;
}

void GameLayer::restartFight() {
    LayerManager::getInstance().setLayer(GameLayer::create());
}

// ---- scripted input ----

void GameLayer::applyScriptedEvents() {
    if (!script_) return;
    applyingScript_ = true;
    const std::vector<FightEvent>& events = script_->events;
    while (nextScriptEvent_ < events.size() && events[nextScriptEvent_].frame <= frames_) {
        const FightEvent e = events[nextScriptEvent_++];
        onControl(e.control, e.pressed, e.value);
        if (!script_) break;
    }
    applyingScript_ = false;
    if (script_ && script_->endFrame && frames_ >= *script_->endFrame) {
        script_.reset();
        endFight("unfinished");
    }
}

void GameLayer::postScriptStep() {
    if (scriptStepPosted_ || !script_) return;
    const bool eventsLeft = nextScriptEvent_ < script_->events.size();
    if (!eventsLeft && !script_->endFrame) return;
    // Run at the start of the next step, before its timers and before input from the
    // platform, which is where an event of this frame would have acted live.
    scriptStepPosted_ = true;
    eng::RefPtr<GameLayer> self(this);
    eng::MainThreadQueue::getInstance().post([self] {
        self->scriptStepPosted_ = false;
        if (self->getParent()) self->applyScriptedEvents();
    });
}

// ---- the training view ----

void GameLayer::setTrainingView(bool on) {
    if (on == isTrainingViewShown() || !gameLayer_) return;
    if (on) {
        auto view = TrainingView::create(this);
        gameLayer_->addChild(view, TrainingView::kZOrder);
        trainingView_ = view.get();
    } else {
        trainingView_->removeFromParent();
        trainingView_ = nullptr;
    }
}

bool GameLayer::isTrainingViewShown() const { return trainingView_ != nullptr; }
