/*
 * Scales game values by a factor picked from a four-column table by difficulty level. changeCastle
 * and changeNation rewrite stored records in place, leaving out those of the given nation, while
 * the get functions only return a scaled number. Both paths pick the factor with column and
 * convert with truncate, then limit the result to its range. The in-place changes start from the
 * current values, so a repeated call compounds: durability 400 on HARD becomes 500, then 625.
 */
#include "model/difficulty/Difficulty.h"

#include <algorithm>
#include <cmath>

#include "model/castle/Castle.h"
#include "model/castle/CastleDatabase.h"
#include "model/nation/Nation.h"
#include "model/nation/NationDatabase.h"

namespace Holvaren::Qel::Difficulty {

namespace {

// Position of a level in the tables below: any unknown level plays as 2.
int column(DifficultyState state) {
    switch (state) {
    case EASY:
        return 0;
    case HARD:
        return 2;
    case VERY_HARD:
        return 3;
    // This column holds 1.0 in every table except kBesiegedBattle, where it is 1.2.
    default:
        return 1;
    }
}

// Truncation toward zero that saturates instead of overflowing (and reads NaN as 0).
int64_t truncate(float value) {
    // NaN must be caught first: it fails both comparisons below and would reach the cast, which is
    // undefined for it.
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 9.2e18f) {
        return INT64_MAX;
    }
    if (value <= -9.2e18f) {
        return INT64_MIN;
    }
    return static_cast<int64_t>(value);
}

int scaled(DifficultyState state, float x, const float (&factors)[4]) {
    // The fraction is dropped, not rounded: 15 with factor 0.85 gives 12.75 and returns 12, and
    // -15 returns -12.
    const int64_t value = truncate(x * factors[column(state)]);
    return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// These four factors rise with the level, so the records they scale grow stronger; the tables
// after them fall.
constexpr float kCastleDurability[4] = {0.5f, 1.0f, 1.25f, 1.5f};
constexpr float kNationMoney[4] = {0.6f, 1.0f, 1.2f, 2.0f};
constexpr float kNationFame[4] = {0.8f, 1.0f, 1.22f, 1.5f};
constexpr float kNationPoint[4] = {0.75f, 1.0f, 1.21f, 1.45f};

constexpr float kKoueki[4] = {1.5f, 1.0f, 0.8f, 0.5f};
constexpr float kHouroku[4] = {2.0f, 1.0f, 0.8f, 0.7f};
constexpr float kGishin[4] = {2.0f, 1.0f, 0.9f, 0.8f};
constexpr float kAddMoney[4] = {1.65f, 1.0f, 0.8f, 0.7f};
constexpr float kAddPoint[4] = {1.4f, 1.0f, 0.9f, 0.8f};
constexpr float kAddFood[4] = {2.0f, 1.0f, 0.85f, 0.7f};
constexpr float kFieldBattle[4] = {2.0f, 1.0f, 0.85f, 0.7f};
constexpr float kBesiegedBattle[4] = {1.6f, 1.2f, 0.8f, 0.6f};

} // namespace

void Difficulty::changeCastle(Castle::CastleDatabase* castles, DifficultyState state, int nationID) {
    if (castles == nullptr) {
        return;
    }
    for (Castle::Castle* castle : castles->getRecords()) {
        if (castle == nullptr || castle->getNationID() == nationID) {
            continue;
        }
        const float durability =
            static_cast<float>(castle->getDurability()) * kCastleDurability[column(state)];
        // Only the top is capped: 700 on VERY_HARD gives 1050 and is stored as 999.
        castle->setDurability(static_cast<int>(std::min<int64_t>(truncate(durability), 999)));
    }
}

void Difficulty::changeNation(Nation::NationDatabase* nations, DifficultyState state, int nationID) {
    if (nations == nullptr) {
        return;
    }
    const int c = column(state);
    for (Nation::Nation* nation : nations->getRecords()) {
        if (nation == nullptr || nation->getNationID() == nationID) {
            continue;
        }
        const int64_t money = truncate(static_cast<float>(nation->getMoney()) * kNationMoney[c]);
        // The cap holds even at factor 1.0, so a larger sum is cut to 9999999 on any level.
        nation->setMoney(static_cast<int>(std::clamp<int64_t>(money, INT32_MIN, 9999999)));
        const int64_t fame = truncate(static_cast<float>(nation->getFame()) * kNationFame[c]);
        // Clamping comes before the narrowing to uint8_t, which would wrap a product above 255.
        nation->setFame(static_cast<uint8_t>(std::clamp<int64_t>(fame, 0, 100)));
        const int64_t point = truncate(static_cast<float>(nation->getPoint()) * kNationPoint[c]);
        nation->setPoint(static_cast<int>(std::clamp<int64_t>(point, INT32_MIN, 999)));
    }
}

int Difficulty::getKouekiValue(DifficultyState state, float x) {
    return scaled(state, x, kKoueki);
}

int Difficulty::getHourokuValue(DifficultyState state, float x) {
    return scaled(state, x, kHouroku);
}

int Difficulty::getGishinValue(DifficultyState state, float x) {
    return scaled(state, x, kGishin);
}

int Difficulty::getAddMoneyValue(DifficultyState state, float x) {
    return scaled(state, x, kAddMoney);
}

int Difficulty::getAddPointValue(DifficultyState state, float x) {
    return scaled(state, x, kAddPoint);
}

int Difficulty::getAddFoodValue(DifficultyState state, float x) {
    return scaled(state, x, kAddFood);
}

int Difficulty::getFieldBattleAttackValue(DifficultyState state, float x) {
    // The floor of 1 keeps a small attack from truncating to nothing: 1 on VERY_HARD gives 0.7,
    // then 0, and returns 1. Zero and negative input also return 1.
    return std::max(1, scaled(state, x, kFieldBattle));
}

int Difficulty::getBesiegedBattleAttackValue(DifficultyState state, float x) {
    return std::max(1, scaled(state, x, kBesiegedBattle));
}

} // namespace Holvaren::Qel::Difficulty
