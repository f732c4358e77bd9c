/*
 * Connects the fight to the screens around it through two tables of callbacks: the screen
 * registry, which makes the fight, and the hand-overs, which the fight calls. Screens are created
 * when a callback runs, not here, so each showing gets a new layer.
 */
#include "program/fight_screens.h"

#include "app/layer_manager.h"
#include "fight/fight_hand_over.h"
#include "fight/game_layer.h"
#include "platform/app_utils.h"
#include "screens/defeated_layer.h"
#include "screens/help_layer.h"
#include "screens/pause_layer.h"
#include "screens/save_layer.h"
#include "screens/screen_registry.h"
#include "screens/victory_layer.h"

namespace {

void push(eng::RefPtr<BaseLayer> layer) {
    LayerManager::getInstance().pushLayer(layer);
}

} // namespace

void connectFightScreens() {
    if (!ScreenRegistry::hasMaker(ScreenRegistry::kFight))
        ScreenRegistry::setMaker(ScreenRegistry::kFight, [] { return eng::RefPtr<BaseLayer>(GameLayer::create()); });
    // Unlike the fight maker above, these are assigned without a check, so calling this again
    // replaces whatever was set.
    FightHandOvers& h = FightHandOvers::get();
    h.showVictory = [] { push(VictoryLayer::create()); };
    h.showDefeat = [] { push(DefeatedLayer::create()); };
    h.showRevive = [] { push(SaveLayer::create()); };
    h.askForRating = [] { AppUtils::rate(false, true); };
    h.showHelp = [] { push(HelpLayer::create()); };
    h.showPause = [] { push(PauseLayer::create()); };
}
