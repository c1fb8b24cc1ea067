/*
 * Checks the castle rules for income, unrest, recruiting, assaults, and the lists of border and
 * neighbour castles, plus the random choice of a castle. Each test builds its own FixtureWorld,
 * changes a few castles or officers in it and compares results with figures worked out by hand, so
 * no change leaks into another test. Fractions are cut, not rounded, in the expected values.
 * Castle lists are compared as ids in order, which makes the order part of what is checked.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <tuple>
#include <vector>

#include "model/castle/Castle.h"
#include "model/castle/CastleDatabase.h"
#include "model/castle/CastleUtil.h"
#include "model/castlepathway/CastlePathway.h"
#include "model/castlepathway/CastlePathwayDatabase.h"
#include "model/fixtures/FixtureWorld.h"

namespace Holvaren::Qel::Castle {
namespace {

using Fixtures::FixtureWorld;

// Keeps order and duplicates, so a comparison also catches a castle listed twice. Entries must not
// be null.
std::vector<int> ids(const std::vector<Castle*>& list) {
    std::vector<int> out;
    for (const Castle* c : list) {
        out.push_back(c->getCastleID());
    }
    return out;
}

TEST(CastleUtilIncomeTest, TaxIncomeWithAndWithoutAGoverningCommander) {
    FixtureWorld world;
    // Castle 2: population 4500, commerce 10, tax 40, nation 1 has no commander for government.
    Castle* plain = world.castle(2);
    // A negative rate means the castle's own tax: 4500 x 10 / 4500 x 0.4 = 4. A rate of zero or
    // more replaces it, so 50 gives 5 and 0 gives 0.
    EXPECT_EQ(CastleUtil::getIncomeCastle(world.pipe(), nullptr, plain, -1.0f), 4);
    EXPECT_EQ(CastleUtil::getIncomeCastle(world.pipe(), nullptr, plain, 50.0f), 5);
    EXPECT_EQ(CastleUtil::getIncomeCastle(world.pipe(), nullptr, plain, 0.0f), 0);

    // Castle 3: 6000 x 10 / 4500 x 0.6 = 8, and 1.3 x the economy 80 of commander 9.
    Castle* governed = world.castle(3);
    EXPECT_EQ(CastleUtil::getIncomeCastle(world.pipe(), nullptr, governed, -1.0f), 112);
    // The commander's share does not depend on the tax: 0 + 1.3 x 80 = 104.
    EXPECT_EQ(CastleUtil::getIncomeCastle(world.pipe(), nullptr, governed, 0.0f), 104);

    // A castle of no nation has no commander, even when officers of no nation hold the post.
    world.human(16)->setPost(Human::GOV_COMMANDER);
    world.castle(6)->setTaxRate(50);
    EXPECT_EQ(CastleUtil::getIncomeCastle(world.pipe(), nullptr, world.castle(6), -1.0f), 1);
}

TEST(CastleUtilIncomeTest, UnrestFromTaxesAndRecruiting) {
    FixtureWorld world;
    struct Case {
        int tax;
        int change;
    };
    // The expected values fit (tax - 50) / 10 cut toward zero, so 41 to 59 change nothing: 59
    // gives 0.9, cut to 0, and 40 gives -1.
    for (const Case c : {Case{59, 0}, Case{60, 1}, Case{41, 0}, Case{40, -1}, Case{0, -5}, Case{100, 5}}) {
        world.castle(2)->setTaxRate(static_cast<uint8_t>(c.tax));
        EXPECT_EQ(CastleUtil::getIncomeDissatisfaction(nullptr, world.pipe(), world.castle(2)), c.change)
            << c.tax;
    }
    // With a commander for government (economy 80) the tax of 60 calms instead.
    EXPECT_EQ(CastleUtil::getIncomeDissatisfaction(nullptr, world.pipe(), world.castle(3)), 1 - 8);

    // Here the field tax carries the number of recruits. Each full hundred adds 1, with 1 as the
    // least, so 0 and 199 both give 1 and 1050 gives 10.
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{199, 1}, Case{200, 2}, Case{1050, 10}}) {
        EXPECT_EQ(CastleUtil::getAddSoldierDissatisfaction(nullptr, nullptr, c.tax), c.change) << c.tax;
    }
}

TEST(CastleUtilRecruitTest, RecruitsFromMilitaryTownsTheMasterAndTheMilitaryCommander) {
    FixtureWorld world;
    Castle* fallow = world.castle(6); // no nation, no master
    fallow->setTown(static_cast<TownType>(3));
    fallow->setTown1Level(2);
    fallow->setTown2(static_cast<TownType>(3));
    fallow->setTown2Level(3);
    // No officer can add a share here, so the whole 75 comes from the castle itself.
    EXPECT_EQ(CastleUtil::getAddMilitaryPowerValue(world.pipe(), fallow, nullptr), 75);

    // Castle 2: master 3 (power 70), nation 1's military commander 4 (power 85): 50 + 35 + 42.5.
    EXPECT_EQ(CastleUtil::getAddMilitaryPowerValue(world.pipe(), world.castle(2), nullptr), 127);
}

TEST(CastleUtilAssaultTest, AssaultDamageAndItsCost) {
    FixtureWorld world;
    Human::Human* dara = world.human(4); // power 85, intellect 50, 2500 soldiers, troops of kind 0
    EXPECT_EQ(CastleUtil::getCastleAssultValue(dara, nullptr), 73); // (27 + 22) x 1.5
    dara->setEquipment(Human::EQUIP_1);
    // With this equipment the factor of 1.5 falls away and the bare 27 + 22 = 49 remains.
    EXPECT_EQ(CastleUtil::getCastleAssultValue(dara, nullptr), 49);
    EXPECT_TRUE(CastleUtil::isPossibleCastleAsult(dara));

    EXPECT_EQ(CastleUtil::executeCastleAssultValue(dara, world.castle(1)), 49);
    EXPECT_EQ(world.castle(1)->getDurability(), 451);
    // The cost is taken from the durability left after the blow, 500 - 49 = 451, so the damage has
    // to be applied first.
    EXPECT_EQ(dara->getMilitaryPower(), 2229); // 2500 - 0.6 x 451 = 2229.4

    dara->setMilitaryPower(400);
    EXPECT_FALSE(CastleUtil::isPossibleCastleAsult(dara));
    world.castle(1)->setDurability(10);
    // The assault does not ask isPossibleCastleAsult itself: it still deals 30. The full value is
    // returned although only 10 durability was left, and with 0 remaining the cost is 0.6 x 0, so
    // the 400 soldiers stay.
    EXPECT_EQ(CastleUtil::executeCastleAssultValue(dara, world.castle(1)), 30);
    EXPECT_EQ(world.castle(1)->getDurability(), 0);
    EXPECT_EQ(dara->getMilitaryPower(), 400);

    dara->setMilitaryPower(50);
    world.castle(1)->setDurability(800);
    // Here 0.6 x the remaining durability is far more than 50 soldiers, so the loss stops at 10
    // men instead of going below zero.
    CastleUtil::executeCastleAssultValue(dara, world.castle(1));
    EXPECT_EQ(dara->getMilitaryPower(), 10);
}

TEST(CastleUtilAreaTest, NeighbourAndBorderCastles) {
    FixtureWorld world;
    std::vector<Castle*> list{world.castle(5)};
    // The list starts with castle 5 to show that this builder empties it first, unlike
    // getAreaByNationID further down.
    CastleUtil::createListNeighborhoodBySelfArea(world.pipe(), &list, 1);
    EXPECT_EQ(ids(list), (std::vector<int>{6, 3, 4})); // in the order the roads name them, each once
    CastleUtil::createListOutlineSelfArea(world.pipe(), &list, 1);
    EXPECT_EQ(ids(list), (std::vector<int>{2, 1}));
    CastleUtil::createListOutlineSelfArea(world.pipe(), &list, 3);
    EXPECT_EQ(ids(list), (std::vector<int>{5}));

    CastleUtil::getAreaByNationID(2, &list, world.pipe()->getCastleDatabase()); // appends
    EXPECT_EQ(ids(list), (std::vector<int>{5, 3, 4}));

    EXPECT_EQ(CastleUtil::getSeaValue(1, world.pipe()), 3);
    EXPECT_EQ(CastleUtil::getSeaValue(99, world.pipe()), 0);
}

TEST(CastleUtilAreaTest, BorderCastlesByTheFirstCastleOfAnIDAndWithIDsFarApart) {
    // Castle 2 is listed twice, first in nation 1: the road to it is inside nation 1. A road to no castle
    // and a road inside nation 3 give nothing.
    for (const int32_t far : {7, 2000000000, -2000000000}) {
        SCOPED_TRACE(far);
        FixtureWorld world;
        auto* twin = new Castle();
        twin->setCastleID(2);
        twin->setNationID(2);
        world.pipe()->getCastleDatabase()->add(twin);
        auto* remote = new Castle();
        remote->setCastleID(far);
        remote->setNationID(2);
        world.pipe()->getCastleDatabase()->add(remote);
        CastlePathway::CastlePathwayDatabase* roads = world.pipe()->getCastlePathwayDatabase();
        for (const auto& [id, a, b] : {std::tuple{20, 1, far}, {21, far, 99}, {22, 5, 5}}) {
            auto* road = new CastlePathway::CastlePathway();
            road->setPathwayID(id);
            road->setCastleID(a);
            road->setCastleID2(b);
            roads->add(road);
        }
        std::vector<Castle*> list;
        CastleUtil::createListOutlineSelfArea(world.pipe(), &list, 1);
        EXPECT_EQ(ids(list), (std::vector<int>{2, 1}));
        CastleUtil::createListOutlineSelfArea(world.pipe(), &list, 2);
        EXPECT_EQ(ids(list), (std::vector<int>{3, 4, far}));
        // Compares the pointer too, since the id alone would not show which object was listed.
        EXPECT_EQ(list.back(), remote);
    }
}

TEST(CastleUtilAreaTest, RandomCastleLeavesOutTheRulersSeatAndBesiegedCastles) {
    FixtureWorld world;
    srand48(5);
    // Nation 2 holds castles 3 and 4. The first flag drops castle 3, the ruler's seat, so castle 4
    // is the sole choice whatever is drawn.
    EXPECT_EQ(CastleUtil::getSelfAreaByRandom(world.pipe(), 2, true, true), world.castle(4));
    // With castle 4 at war no candidate is left and the result is null. Turning off the last flag
    // lets it back in.
    world.addWar(4, 2, {3}, {8});
    EXPECT_EQ(CastleUtil::getSelfAreaByRandom(world.pipe(), 2, true, true), nullptr);
    EXPECT_EQ(CastleUtil::getSelfAreaByRandom(world.pipe(), 2, true, false), world.castle(4));

    srand48(9);
    const Castle* drawn = CastleUtil::getSelfAreaByRandom(world.pipe(), 1, false, false);
    srand48(9);
    // Nation 1 holds castles 1 and 2, so one draw modulo 2 picks between them: 0 gives castle 1, 1
    // gives castle 2.
    EXPECT_EQ(drawn, world.castle(1 + static_cast<int>(lrand48() % 2)));
    EXPECT_EQ(CastleUtil::getSelfAreaByRandom(world.pipe(), 7, false, false), nullptr);
}

} // namespace
} // namespace Holvaren::Qel::Castle
