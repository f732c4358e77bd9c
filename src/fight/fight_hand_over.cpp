#include "fight/fight_hand_over.h"

FightHandOvers& FightHandOvers::get() {
    static FightHandOvers instance;
    return instance;
}
