/*
 * Pins down the number rules of a single castle and then the list rules of the database that owns
 * castles. The first tests work on a castle of their own: starting values, the commerce sum, build
 * costs, and adders that clamp where setters do not. The later ones share a fixture that is filled
 * anew for each test with four castles, among them a repeated id and one without a nation. They
 * rely on the order of that list, since lookups answer with the first match and positions are used
 * to name the castles expected.
 */
#include "model/castle/Castle.h"
#include "model/castle/CastleDatabase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace Holvaren::Qel::Castle {
namespace {

// The extremes are fed to the adders to show that a sum beyond 32 bits still clamps instead of
// wrapping round.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// The castle is on the heap because the database or list it is put into takes it over; master 0
// means no officer.
Castle* makeCastle(int32_t id, int32_t nationID, int32_t masterID = 0) {
    auto* castle = new Castle();
    castle->setCastleID(id);
    castle->setNationID(nationID);
    castle->setCastleMasterID(masterID);
    return castle;
}

TEST(CastleTest, NewCastleHasTheStartingTownsAndPolicy) {
    const Castle castle;
    EXPECT_EQ(castle.getTown(), TOWN_COMMERCE);
    EXPECT_EQ(castle.getTown1Level(), 1);
    EXPECT_EQ(castle.getTown2(), TOWN_MARKET);
    EXPECT_EQ(castle.getTown2Level(), 1);
    EXPECT_EQ(castle.getCommand1(), GOVERNMENT_POLICY3);
    EXPECT_EQ(castle.getTradeRate(), 1);
    // The base 4, plus 4 and 2 for the two towns at level 1.
    EXPECT_EQ(castle.getCommerce(), 10);
    EXPECT_EQ(castle.getMoney(), 0);
    EXPECT_EQ(castle.getCastleName(), "");
}

TEST(CastleTest, CommerceCountsOnlyTheTwoCommerceFacilities) {
    struct Case {
        uint8_t town;
        int32_t level;
        uint8_t town2;
        int32_t level2;
        int32_t commerce;
    };
    // Commerce is 4, plus 4 per level of a type 1 town and 2 per level of a type 2 town, in either
    // slot. Types 0, 3, 4 and the unknown 200 add nothing: {0, 9, 2, 3} gives 4 + 3 * 2 = 10.
    const Case cases[] = {
        {1, 3, 1, 2, 4 + 12 + 8}, {2, 5, 2, 1, 4 + 10 + 2}, {3, 9, 4, 9, 4}, {0, 9, 2, 3, 4 + 6},
        {200, 7, 1, 1, 4 + 4},    {1, kMax, 1, kMax, kMax}, // saturates, no overflow
    };
    for (const Case& c : cases) {
        Castle castle;
        castle.setTown(static_cast<TownType>(c.town));
        castle.setTown1Level(c.level);
        castle.setTown2(static_cast<TownType>(c.town2));
        castle.setTown2Level(c.level2);
        // The int() casts make the types print as numbers; a uint8_t would be streamed as a
        // character.
        EXPECT_EQ(castle.getCommerce(), c.commerce) << int(c.town) << "/" << c.level << " " << int(c.town2);
    }
}

TEST(CastleTest, BuildCostByFacility) {
    // Types 0 and 1 cost 50 and type 2 costs 100; other values, negative ones too, fall to 150.
    const std::pair<int32_t, int32_t> cases[] = {{0, 50},  {1, 50},  {2, 100}, {3, 150},
                                                 {4, 150}, {7, 150}, {-1, 150}};
    for (const auto& [type, cost] : cases) {
        EXPECT_EQ(Castle::getBuildCost(type), cost) << type;
    }
}

TEST(CastleTest, AddersClampAtBothEnds) {
    Castle castle;
    // Money stays within 0 to 999999: 999990 + 50 stops at the top, and 999999 - 1000000 = -1
    // becomes 0.
    castle.setMoney(999990);
    castle.addMoney(50);
    EXPECT_EQ(castle.getMoney(), 999999);
    castle.addMoney(kMax);
    EXPECT_EQ(castle.getMoney(), 999999);
    castle.addMoney(-1000000);
    EXPECT_EQ(castle.getMoney(), 0);
    castle.addMoney(kMin);
    EXPECT_EQ(castle.getMoney(), 0);
    castle.addMoney(123);
    EXPECT_EQ(castle.getMoney(), 123);

    // The upper bound here is the castle's own maximum, so it is set first: 450 + 100 = 550 is cut
    // to 500.
    castle.setMaxDurability(500);
    castle.setDurability(450);
    castle.addDurability(100);
    EXPECT_EQ(castle.getDurability(), 500);
    castle.addDurability(kMax);
    EXPECT_EQ(castle.getDurability(), 500);
    castle.addDurability(-600);
    EXPECT_EQ(castle.getDurability(), 0);
    castle.addDurability(kMin);
    EXPECT_EQ(castle.getDurability(), 0);

    // Trade items and dissatisfaction both run from 0 to 100.
    castle.setTradeItemCount(5);
    castle.addTradeItem(-10);
    EXPECT_EQ(castle.getTradeItemCount(), 0);
    castle.addTradeItem(250);
    EXPECT_EQ(castle.getTradeItemCount(), 100);
    castle.addTradeItem(-30);
    EXPECT_EQ(castle.getTradeItemCount(), 70);

    castle.addDissatisfaction(300);
    EXPECT_EQ(castle.getDissatisfaction(), 100);
    castle.addDissatisfaction(kMin);
    EXPECT_EQ(castle.getDissatisfaction(), 0);
    castle.addDissatisfaction(kMax);
    EXPECT_EQ(castle.getDissatisfaction(), 100);
}

TEST(CastleTest, SettersStoreWithoutClamping) {
    Castle castle;
    // Both values lie beyond what the adders allow, so a caller of a setter has to keep the range
    // itself.
    castle.setMoney(5000000);
    castle.setMaxDurability(10);
    castle.setDurability(99);
    EXPECT_EQ(castle.getMoney(), 5000000);
    EXPECT_EQ(castle.getDurability(), 99);
    // clone() returns the same object, so a change through the result changes the original and it
    // must not be deleted separately.
    EXPECT_EQ(castle.clone(), &castle);
}

class CastleDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Positions 0 and 2 belong to nation 5; id 2 stands at positions 1 and 3.
        db.add(makeCastle(1, 5, 100));
        db.add(makeCastle(2, 6, 0));
        db.add(makeCastle(3, 5, 300));
        db.add(makeCastle(2, 0, 400)); // a second castle 2, of no nation
    }
    CastleDatabase db;
};

TEST_F(CastleDatabaseTest, LookupsReturnTheFirstMatchInOrder) {
    ASSERT_EQ(db.getCount(), 4);
    EXPECT_EQ(db.getCastleByID(2), db.getCastle(1));
    EXPECT_EQ(db.getCastleByID(9), nullptr);
    EXPECT_EQ(db.getCastleByMasterID(300), db.getCastle(2));
    EXPECT_EQ(db.getCastleByMasterID(999), nullptr);
    // Castle 2 has no master; id 0 is "no officer" and finds none of them.
    EXPECT_EQ(db.getCastleByMasterID(0), nullptr);
    // Officer 400 is master of the second castle 2, which a lookup by id never returns; the search
    // by master still reaches it.
    EXPECT_TRUE(db.isCastleMaster(400));
    EXPECT_FALSE(db.isCastleMaster(999));
    EXPECT_EQ(db.getCountByNationID(5), 2);
    EXPECT_EQ(db.getCountByNationID(7), 0);
    EXPECT_EQ(db.getIncome(5), 0);
    EXPECT_EQ(db.getCastle(4), nullptr);
    // The cast gives the largest unsigned value, so a position far past the end also answers null.
    EXPECT_EQ(db.getCastle(static_cast<unsigned>(-1)), nullptr);
}

TEST_F(CastleDatabaseTest, CastlesOfANationAreAppendedInOrder) {
    // Already in the list, to show that matches are appended and nothing is cleared; the list only
    // borrows its castles, so one on the stack is fine.
    Castle other;
    std::vector<Castle*> list{&other};
    db.createCastlesByNationID(&list, 5);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], &other);
    EXPECT_EQ(list[1], db.getCastle(0));
    EXPECT_EQ(list[2], db.getCastle(2));
    // A null list is accepted and nothing is done.
    db.createCastlesByNationID(nullptr, 5);
}

TEST_F(CastleDatabaseTest, AllOccupancy) {
    EXPECT_FALSE(db.isAllOccupancy(5));
    for (Castle* castle : *db.getContainer()) {
        castle->setNationID(5);
    }
    EXPECT_TRUE(db.isAllOccupancy(5));
    // With no castle to contradict it, an empty database answers true for the nation.
    EXPECT_TRUE(CastleDatabase().isAllOccupancy(5));
}

TEST_F(CastleDatabaseTest, BlankNationCastlesLeaveTheListButStayAlive) {
    // Fetched before the call, since the castle of nation 0 has no position afterwards.
    Castle* blank = db.getCastle(3);
    db.clearBlankNationCastle();
    ASSERT_EQ(db.getCount(), 3);
    EXPECT_EQ(db.getCountByNationID(0), 0);
    // Still readable until the database is cleared (the sanitizer build checks this).
    EXPECT_EQ(blank->getCastleMasterID(), 400);
    db.clear();
    EXPECT_EQ(db.getCount(), 0);
    EXPECT_EQ(db.getCastleByID(1), nullptr);
}

TEST_F(CastleDatabaseTest, SetResources) {
    std::vector<Castle*>* held = db.getContainer();
    // Handing the database its own list must change nothing; freeing the old records first would
    // destroy the ones being kept.
    db.setResources(held);
    EXPECT_EQ(db.getContainer(), held);
    EXPECT_EQ(db.getCount(), 4);

    Castle* kept = db.getCastle(2);
    // One castle is in both the old and the new list and has to survive the exchange. The database
    // adopts the vector itself, so the test does not delete it.
    auto* list = new std::vector<Castle*>{kept, makeCastle(8, 1)};
    db.setResources(list);
    EXPECT_EQ(db.getContainer(), list);
    EXPECT_EQ(db.getCastleByID(3), kept);
    EXPECT_EQ(db.getCastleByID(1), nullptr);
    EXPECT_EQ(db.getCastleByID(8), db.getCastle(1));
}

} // namespace
} // namespace Holvaren::Qel::Castle
