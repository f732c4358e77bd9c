// PlayerType: which fighter; keys its saved progress, stats file and costume set.
#pragma once

// The numbers are stored and computed with; never renumber.
enum class PlayerType : int {
    None = 0,     // no fighter chosen yet
    Kunoichi = 1, // the playable fighter
};
