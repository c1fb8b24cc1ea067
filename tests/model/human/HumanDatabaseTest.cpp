/*
 * Checks the officer list of HumanDatabase: lookups, filtered counts and sums, the monthly style
 * resets, and who destroys an officer and when. The fixture fills the database with ten officers
 * of the year 1600, chosen so that each filter has someone to leave out. Most tests compare a
 * count with one worked out by hand from that table. The ownership tests depend on their order of
 * calls, since an officer may be removed, listed again or destroyed through another list.
 */
#include <gtest/gtest.h>

#include <climits>

#include "model/human/HumanDatabase.h"

namespace Human = Holvaren::Qel::Human;

namespace {

// The field order matters, because the officers are written as plain brace lists. The trailing
// defaults let a short list leave out faction, destination and rank value.
struct Spec {
    int id;
    int nation;
    int castle;
    int born;
    uint8_t state;
    int soldiers;
    int faction = 0;
    int toCastle = 0;
    int rankValue = 50; // every status value
};

// The officer is allocated here and handed to a database or list, which then has to destroy it.
// All five status values are set alike, so their mean equals rankValue and the rank can be read
// straight off.
Human::Human* makeOfficer(const Spec& s, int nowYear) {
    auto* h = new Human::Human();
    h->setHumanID(s.id);
    h->setMasterID(s.nation);
    h->setCastleID(s.castle);
    h->setBorn(static_cast<int16_t>(s.born));
    h->setNowYear(nowYear);
    h->setState(static_cast<Human::HumanStatus>(s.state));
    h->setMilitaryPower(s.soldiers);
    h->setFactionID(s.faction);
    h->setToCastleID(s.toCastle);
    const auto v = static_cast<uint8_t>(s.rankValue);
    h->setPower(v);
    h->setDiplomacy(v);
    h->setIntellect(v);
    h->setEconomy(v);
    h->setLuck(v);
    return h;
}

// Year 1600. Nation 1 holds castle 10; officer 6 is a child, 5 is dead, 7 not in play, 8 and 9 masterless.
class HumanDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Officer 2 has state 2, which is unhealthy but still counts. Officers 8, 9 and 10 are 30,
        // 15 and 16 years old, placing one on each side of the age limit.
        const Spec specs[] = {
            {1, 1, 10, 1560, 1, 1000, 3, 0, 95}, {2, 1, 10, 1570, 2, 500, 3, 11, 35},
            {3, 1, 11, 1580, 1, 300, 4, 11, 50}, {4, 2, 12, 1570, 1, 700, 4, 0, 70},
            {5, 1, 10, 1550, 4, 900, 3, 12, 50}, {6, 1, 10, 1590, 1, 100, 3, 11, 50},
            {7, 1, 10, 1560, 0, 400, 3, 11, 50}, {8, 0, 10, 1570, 1, 200, 0, 0, 50},
            {9, 0, 10, 1585, 1, 250, 0, 0, 50},  {10, 0, 10, 1584, 1, 50, 0, 0, 50},
        };
        for (const Spec& s : specs) {
            database.add(makeOfficer(s, 1600));
        }
    }

    Human::HumanDatabase database;
};

TEST_F(HumanDatabaseTest, LookupsByPositionAndId) {
    EXPECT_EQ(database.getCount(), 10);
    EXPECT_EQ(database.getHuman(0)->getHumanID(), 1);
    EXPECT_EQ(database.getHuman(9)->getHumanID(), 10);
    EXPECT_EQ(database.getHuman(10), nullptr);
    EXPECT_EQ(database.getHuman(-1), nullptr);
    EXPECT_EQ(database.getHumanByID(4), database.getHuman(3));
    EXPECT_EQ(database.getHumanByID(99), nullptr);
    EXPECT_EQ(database.getMaxID(), 10);

    // A second record with id 4 is accepted by add, but lookups keep returning the earlier one.
    auto* twin = new Human::Human();
    twin->setHumanID(4);
    database.add(twin);
    EXPECT_NE(database.getHumanByID(4), twin) << "the first added wins";
    EXPECT_EQ(database.getContainer()->back(), twin);
}

TEST_F(HumanDatabaseTest, MaxIdOfEmptyOrNonPositiveIdsIsZero) {
    Human::HumanDatabase empty;
    EXPECT_EQ(empty.getMaxID(), 0);
    auto* negative = new Human::Human();
    negative->setHumanID(-3);
    empty.add(negative);
    EXPECT_EQ(empty.getMaxID(), 0);
}

// Adult means older than 15: born in 1590, the officer is 15 in 1605 and 16 in 1606. Aging starts
// at 40, reached in 1630. An unknown id or a null officer is never adult, however late the year.
TEST_F(HumanDatabaseTest, AdultAndAgingThresholds) {
    const Human::Human* h = database.getHumanByID(6); // born 1590
    EXPECT_FALSE(database.isAdult(h, 1605));
    EXPECT_TRUE(database.isAdult(h, 1606));
    EXPECT_TRUE(database.isAdult(6, 1606));
    EXPECT_FALSE(database.isAdult(99, 3000));
    EXPECT_FALSE(database.isAdult(nullptr, 3000));
    EXPECT_FALSE(database.isAgingStart(6, 1629));
    EXPECT_TRUE(database.isAgingStart(6, 1630));
}

TEST_F(HumanDatabaseTest, CountsAndSumsTakeOnlyEnabledAdults) {
    // Nation 1: officers 1, 2, 3 count; 5 dead, 6 a child, 7 not in play.
    EXPECT_EQ(database.getCountByNationID(1), 3);
    EXPECT_EQ(database.getCountByNationID(0), 0) << "masterless officers belong to no nation";
    EXPECT_EQ(database.getCountMilitaryPowerByNationID(1), 1800);
    // Castle 10: officers 1 and 2 serve a nation there; 8 to 10 are masterless.
    EXPECT_EQ(database.getCountMilitaryPowerByCastleID(10), 1500);
    // Faction 3 also lists officers 5, 6 and 7, but they are dead, a child and not in play,
    // leaving 1000 + 500.
    EXPECT_EQ(database.getCountMilitaryPowerByFactionID(3), 1500);
    EXPECT_EQ(database.getCountByFactionID(4), 2);
    // The arguments are nation and destination. Officers 2 and 3 head for castle 11; 6 and 7 do
    // too but are filtered out.
    EXPECT_EQ(database.getCountByToCastleID(1, 11), 2);
    // Ranks: 95 gives 6, 35 gives 2, 50 gives 3: (6 + 2 + 3) / 3 = 3.
    EXPECT_EQ(database.getAverageStatusRank(1), 3);
    // A nation without officers gives 0, so the average must not divide by its count of zero.
    EXPECT_EQ(database.getAverageStatusRank(7), 0);
    // Masterless older than 15 at castle 10: 8 (30) and 10 (16); 9 is 15.
    EXPECT_EQ(database.getRouninnCountByCastleID(10), 2);
}

// Two officers at INT_MAX plus the 300 of officer 3 would wrap a plain int sum to a wrong value;
// the sum must stop at INT_MAX.
TEST_F(HumanDatabaseTest, SumsSaturateInsteadOfOverflowing) {
    database.getHumanByID(1)->setMilitaryPower(INT_MAX);
    database.getHumanByID(2)->setMilitaryPower(INT_MAX);
    EXPECT_EQ(database.getCountMilitaryPowerByNationID(1), INT_MAX);
}

// isReserved takes a nation id, not an officer id: nation 1 has officers with a destination, while
// officer 4, the only one of nation 2, has none. resetWork clears both the work flag and the
// destination, which ends the reservation.
TEST_F(HumanDatabaseTest, ReservationAndWorkReset) {
    EXPECT_TRUE(database.isReserved(1));
    EXPECT_FALSE(database.isReserved(2));
    database.getHumanByID(3)->setWork(true);
    database.resetWork();
    EXPECT_FALSE(database.isReserved(1));
    EXPECT_FALSE(database.getHumanByID(3)->getWork());
    EXPECT_EQ(database.getHumanByID(2)->getToCastleID(), 0);
}

// Removing takes the officer off the list without destroying it, because other code may still hold
// the pointer. The second remove of the same officer must change nothing.
TEST_F(HumanDatabaseTest, RemovedOfficerStaysAliveUntilClear) {
    Human::Human* removed = database.getHumanByID(3);
    database.remove(removed);
    database.remove(removed);
    EXPECT_EQ(database.getCount(), 9);
    EXPECT_EQ(database.getHumanByID(3), nullptr);
    EXPECT_EQ(removed->getHumanID(), 3); // still valid for its holders (the sanitizer build checks this)
    database.clear();
    EXPECT_EQ(database.getCount(), 0);
}

// Ownership moves between lists here. Officer 1 stays in use across the exchange, officer 2 was
// removed earlier, and no officer may be destroyed twice or while still listed.
TEST_F(HumanDatabaseTest, SetResourcesAndReleaseOwnNothingTwice) {
    Human::Human* kept = database.getHumanByID(1);
    database.remove(database.getHumanByID(2));
    database.setResources(database.getContainer());
    EXPECT_EQ(database.getCount(), 9) << "the list already held is left alone";

    // The kept officer stands in both the old and the new list, so replacing the list must not
    // destroy it. The null entry counts towards getCount but takes no part in lookups or sums.
    auto* list = new std::vector<Human::Human*>{kept, makeOfficer({20, 1, 10, 1570, 1, 10}, 1600), nullptr};
    database.setResources(list);
    EXPECT_EQ(database.getContainer(), list);
    EXPECT_EQ(database.getCount(), 3);
    EXPECT_EQ(database.getHumanByID(1), kept);
    EXPECT_EQ(database.getHumanByID(20)->getMilitaryPower(), 10);
    EXPECT_EQ(database.getHuman(2), nullptr);
    EXPECT_EQ(database.getCountByNationID(1), 2) << "null entries are skipped by every walk";

    // Releasing a foreign list destroys its officers, and officer 1 is in the database as well. It
    // must leave that list too, which then holds officer 20 and the null entry.
    std::vector<Human::Human*> foreign{kept};
    database.releaseResrouceAll(&foreign);
    EXPECT_TRUE(foreign.empty());
    EXPECT_EQ(database.getHumanByID(1), nullptr) << "a destroyed officer is not left behind in the list";
    EXPECT_EQ(database.getCount(), 2);

    database.releaseResrouceAll(database.getContainer());
    EXPECT_EQ(database.getCount(), 0);
}

TEST_F(HumanDatabaseTest, NameTablesAreEmpty) {
    EXPECT_EQ(database.getEqipNameByEqip(0), "");
    EXPECT_EQ(database.getStateNameByState(-1), "");
    EXPECT_EQ(database.getHumanPost(Human::MASTER), "");
}

} // namespace

// The answers come back by position in ids, so a repeated id gets its sum twice and an unknown one
// gets 0. The single sums serve as the reference.
TEST_F(HumanDatabaseTest, SumsForAListOfIdsMatchTheSumsOneByOne) {
    database.getHumanByID(1)->setMilitaryPower(INT_MAX);
    database.getHumanByID(2)->setMilitaryPower(INT_MAX);
    // Listed twice, unknown, 0 and negative ids, and one beyond the index's table.
    const std::vector<int32_t> ids{10, 11, 10, 99, 0, -4, 12, 1, 2, 70000};
    const std::vector<int> byCastle = database.getCountMilitaryPowerByCastleIDs(ids);
    const std::vector<int> byNation = database.getCountMilitaryPowerByNationIDs(ids);
    ASSERT_EQ(byCastle.size(), ids.size());
    ASSERT_EQ(byNation.size(), ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(byCastle[i], database.getCountMilitaryPowerByCastleID(ids[i])) << "castle " << ids[i];
        EXPECT_EQ(byNation[i], database.getCountMilitaryPowerByNationID(ids[i])) << "nation " << ids[i];
    }
    EXPECT_EQ(byNation[7], INT_MAX);
    // Position 4 is id 0: officers 8 and 10 give 200 + 50, and officer 9 is left out at age 15.
    // getCountByNationID(0) differs, as it gives 0.
    EXPECT_EQ(byNation[4], 250) << "nation 0 counts the masterless adults, as the single sum does";
}
