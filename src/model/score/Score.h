#pragma once

#include "model/ModelForward.h"

namespace Holvaren::Qel::Score {

// The final score of a life, stored in its play history and uploaded to the rankings.
class Score {
public:
    Score() = delete;

    // The player's officer's values and holdings, the save header's counters and the share of his life span
    // that was played. Terms that need a missing registry, officer or nation count nothing.
    static int getScore(PlayerAttribute* attributes, DatabasePipe* pipe);
};

} // namespace Holvaren::Qel::Score
