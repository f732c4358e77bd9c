#include "fight/fight_phase.h"

const char* getFightPhaseName(FightPhase phase) {
    switch (phase) {
    case FightPhase::Intro: return "intro";
    case FightPhase::BossEntrance: return "boss-entrance";
    case FightPhase::Running: return "running";
    case FightPhase::DefeatPending: return "defeat-pending";
    case FightPhase::ReviveOffered: return "revive-offered";
    case FightPhase::Over: return "over";
    }
    return "?";
}
