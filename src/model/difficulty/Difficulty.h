#pragma once

#include <cstdint>

namespace Holvaren::Qel::Castle {
class CastleDatabase;
}
namespace Holvaren::Qel::Nation {
class NationDatabase;
}

namespace Holvaren::Qel::Difficulty {

// Difficulty level 1 to 4; every value other than 1, 3 and 4 counts as 2.
enum DifficultyState : int32_t {
    EASY = 1,
    NORMAL = 2,
    HARD = 3,
    VERY_HARD = 4,
};

// The multipliers of the four difficulty levels. Nothing in the game applies them yet.
class Difficulty {
public:
    Difficulty() = delete;

    // Walls of every castle not of nationID: durability times 0.5, 1.0, 1.25 or 1.5, truncated, at most 999.
    static void changeCastle(Castle::CastleDatabase* castles, DifficultyState state, int nationID);
    // Every nation other than nationID: money, fame and points scaled by the level, each truncated and
    // capped.
    static void changeNation(Nation::NationDatabase* nations, DifficultyState state, int nationID);

    // int(x times the level's factor), truncated toward zero; the two battle values are at least 1.
    static int getKouekiValue(DifficultyState state, float x);
    static int getHourokuValue(DifficultyState state, float x);
    static int getGishinValue(DifficultyState state, float x);
    static int getAddMoneyValue(DifficultyState state, float x);
    static int getAddPointValue(DifficultyState state, float x);
    static int getAddFoodValue(DifficultyState state, float x);
    static int getFieldBattleAttackValue(DifficultyState state, float x);
    static int getBesiegedBattleAttackValue(DifficultyState state, float x);
};

} // namespace Holvaren::Qel::Difficulty
