// HudTouches: a FightBot's presses made as a thumb makes them, as touches on the fight
// HUD's controls where they are drawn (the move, jump and attack buttons, the skill
// buttons, the avatar for the special). They are queued for the next frame the harness
// runs, as a real touch screen delivers them. Pass it as FightBot::send.
#pragma once

#include <gtest/gtest.h>

#include "engine/platform/headless_backend.h"
#include "fight/fight_control.h"
#include "fight/game_layer.h"

namespace test_support {

class HudTouches {
public:
    explicit HudTouches(eng::HeadlessBackend& backend) : backend_(&backend) {}

    void operator()(GameLayer& fight, FightControl control, bool pressed) {
        const char* name = buttonOf(control);
        eng::Node* hud = fight.getHudLayer();
        eng::Node* button = name && hud ? hud->getChildByName(name) : nullptr;
        if (!button) {
            ADD_FAILURE() << "the HUD has no control for " << getFightControlName(control);
            return;
        }
        const eng::Rect box = button->getBoundingBox();
        const eng::Vec2 at = button->getParent()->convertToWorldSpace({box.getMidX(), box.getMidY()});
        // One finger per control, so she strikes while she walks.
        const int finger = static_cast<int>(control) + 1;
        if (pressed) backend_->pushTouch(eng::TouchPhase::Began, finger, at);
        // Skills and the special act on the touch itself; the finger lifts at once.
        if (!pressed || !isHeld(control)) backend_->pushTouch(eng::TouchPhase::Ended, finger, at);
        ++touches_;
    }

    int getTouchCount() const { return touches_; }

private:
    static const char* buttonOf(FightControl control) {
        switch (control) {
        case FightControl::Left: return "moveLeftButton";
        case FightControl::Right: return "moveRightButton";
        case FightControl::Jump: return "jumpButton";
        case FightControl::Attack: return "atkPowerButton";
        case FightControl::Special: return "avatar";
        case FightControl::Skill1: return "skill01";
        case FightControl::Skill2: return "skill02";
        case FightControl::Skill3: return "skill03";
        case FightControl::Skill4: return "skill04";
        default: return nullptr; // no HUD control: developer shortcuts, the revive
        }
    }
    static bool isHeld(FightControl control) {
        return control == FightControl::Left || control == FightControl::Right || control == FightControl::Jump ||
               control == FightControl::Attack;
    }

    eng::HeadlessBackend* backend_;
    int touches_ = 0;
};

} // namespace test_support
