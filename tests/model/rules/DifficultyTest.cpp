/*
 * Checks how the difficulty level scales single values through a table of multipliers, and how it
 * scales the castles and nations that are not the player's. The multiplier functions return a
 * plain number and are tried at each level with 100, so the expected figures read as percentages.
 * changeCastle and changeNation write into the world instead, so a second call works on the
 * results of the first.
 */
#include <gtest/gtest.h>

#include "model/difficulty/Difficulty.h"
#include "model/fixtures/FixtureWorld.h"

namespace Holvaren::Qel::Difficulty {
namespace {

using Fixtures::FixtureWorld;

TEST(DifficultyTest, MultipliersByLevelWithUnknownLevelsPlayingAsTwo) {
    using Op = int (*)(DifficultyState, float);
    // One row per function, with the expected results for levels 1 to 4 in order.
    struct Case {
        const char* name;
        Op op;
        int values[4]; // levels 1 to 4, for x = 100
    };
    const Case cases[] = {
        {"koueki", Difficulty::getKouekiValue, {150, 100, 80, 50}},
        {"houroku", Difficulty::getHourokuValue, {200, 100, 80, 70}},
        {"gishin", Difficulty::getGishinValue, {200, 100, 90, 80}},
        {"money", Difficulty::getAddMoneyValue, {165, 100, 80, 70}},
        {"point", Difficulty::getAddPointValue, {140, 100, 90, 80}},
        {"food", Difficulty::getAddFoodValue, {200, 100, 85, 70}},
        {"field", Difficulty::getFieldBattleAttackValue, {200, 100, 85, 70}},
        {"besieged", Difficulty::getBesiegedBattleAttackValue, {160, 120, 80, 60}},
    };
    for (const Case& c : cases) {
        for (int level = 1; level <= 4; ++level) {
            EXPECT_EQ(c.op(static_cast<DifficultyState>(level), 100.0f), c.values[level - 1])
                << c.name << level;
        }
        // Levels below and above the range must match the second column, values[1].
        EXPECT_EQ(c.op(static_cast<DifficultyState>(0), 100.0f), c.values[1]) << c.name;
        EXPECT_EQ(c.op(static_cast<DifficultyState>(9), 100.0f), c.values[1]) << c.name;
    }
    EXPECT_EQ(Difficulty::getBesiegedBattleAttackValue(NORMAL, 0.5f), 1); // 0.6 truncates to 0, raised to 1
    EXPECT_EQ(Difficulty::getFieldBattleAttackValue(VERY_HARD, 0.0f), 1);
    // The two battle functions never fall below 1 here, but this one has no such floor: 0.5 is cut
    // to 0, and -2.5 toward zero to -2.
    EXPECT_EQ(Difficulty::getKouekiValue(NORMAL, 0.5f), 0);
    EXPECT_EQ(Difficulty::getKouekiValue(NORMAL, -2.5f), -2);
}

TEST(DifficultyTest, OtherNationsCastlesAndTreasuriesAreScaled) {
    FixtureWorld world;
    world.castle(4)->setDurability(800);
    Difficulty::changeCastle(world.pipe()->getCastleDatabase(), VERY_HARD, 1);
    EXPECT_EQ(world.castle(1)->getDurability(), 500); // the player's nation is spared
    // The hardest level multiplies by 1.5: 500 becomes 750, while 800 would become 1200 and stops
    // at 999. Castle 6, which has no nation, is scaled as well.
    EXPECT_EQ(world.castle(3)->getDurability(), 750);
    EXPECT_EQ(world.castle(4)->getDurability(), 999);
    EXPECT_EQ(world.castle(6)->getDurability(), 750);
    Difficulty::changeCastle(world.pipe()->getCastleDatabase(), EASY, 1);
    // Half of the 750 left by the call before, not of the original 500.
    EXPECT_EQ(world.castle(3)->getDurability(), 375);

    // Set close to the upper limits, so that the two raises below run into all three.
    world.nation(3)->setFame(90);
    world.nation(3)->setPoint(900);
    world.nation(3)->setMoney(6000000);
    Difficulty::changeNation(world.pipe()->getNationDatabase(), HARD, 1);
    EXPECT_EQ(world.nation(1)->getMoney(), 5000);
    EXPECT_EQ(world.nation(2)->getMoney(), 3600);
    EXPECT_EQ(world.nation(2)->getFame(), 48);  // 48.8
    EXPECT_EQ(world.nation(2)->getPoint(), 96); // 96.8
    Difficulty::changeNation(world.pipe()->getNationDatabase(), VERY_HARD, 1);
    EXPECT_EQ(world.nation(3)->getMoney(), 9999999);
    EXPECT_EQ(world.nation(3)->getFame(), 100);
    EXPECT_EQ(world.nation(3)->getPoint(), 999);
}

} // namespace
} // namespace Holvaren::Qel::Difficulty
