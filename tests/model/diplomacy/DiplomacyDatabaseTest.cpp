/*
 * Checks a list of relation records between two nations, and above all which calls respect the
 * stored order of a pair. Reading or setting a value matches a pair in either order, while setting
 * a state, or removing with the flag true, matches only the order in which the record was stored.
 * Both setters append a record when none matches. Records are read back by position, so the order
 * of the add calls decides the expected results.
 */
#include "model/diplomacy/DiplomacyDatabase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Holvaren::Qel::Diplomacy {
namespace {

Diplomacy* makeRelation(int32_t id, int32_t a, int32_t b, int8_t value, DiplomacyState state) {
    auto* record = new Diplomacy();
    record->setDiplomacyID(id);
    record->setNationID(a);
    record->setNationID2(b);
    record->setValue(value);
    record->setDiplomacyState(state);
    return record;
}

TEST(DiplomacyTest, NewRecordDefaults) {
    const Diplomacy record;
    EXPECT_EQ(record.getValue(), 50);
    EXPECT_EQ(record.getLimit(), 0);
    EXPECT_EQ(record.getDiplomacyState(), DIPLOMACY_STATE_NONE);
}

TEST(DiplomacyDatabaseTest, ValuesAreFoundInEitherOrder) {
    DiplomacyDatabase db;
    db.add(makeRelation(4, 7, 3, -5, DIPLOMACY_STATE_NORMAL));
    EXPECT_EQ(db.getRelationValue(3, 7), -5);
    EXPECT_EQ(db.getRelationValue(7, 3), -5);
    // No record links 3 and 8, so the value falls back to 50, the same value a new record starts
    // with.
    EXPECT_EQ(db.getRelationValue(3, 8), 50);
    EXPECT_EQ(db.getDiplomacyByBothID(3, 7), db.getAliance(0));
    EXPECT_EQ(db.getDiplomacyByBothID(3, 8), nullptr);

    // 200 does not fit a signed byte and wraps to 200 - 256 = -56. The record stored as (7, 3) is
    // updated in place, so the count stays 1.
    db.setValue(3, 7, 200); // stored as a byte
    EXPECT_EQ(db.getCount(), 1);
    EXPECT_EQ(db.getRelationValue(7, 3), -56);
}

TEST(DiplomacyDatabaseTest, SetValueOnANewPairAppendsTheNextID) {
    DiplomacyDatabase db;
    db.setValue(1, 2, 60);
    ASSERT_EQ(db.getCount(), 1);
    EXPECT_EQ(db.getAliance(0)->getDiplomacyID(), 1);
    db.add(makeRelation(9, 5, 6, 10, DIPLOMACY_STATE_NORMAL));
    // The new ID is the highest one in the list plus one, 9 + 1 = 10, and not the record count. An
    // empty list gives 1.
    db.setValue(2, 8, 70);
    const Diplomacy* added = db.getAliance(2);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->getDiplomacyID(), 10);
    EXPECT_EQ(added->getNationID(), 2);
    EXPECT_EQ(added->getNationID2(), 8);
    EXPECT_EQ(added->getValue(), 70);
    EXPECT_EQ(added->getDiplomacyState(), DIPLOMACY_STATE_NONE);
    EXPECT_EQ(added->getLimit(), 0);
    EXPECT_EQ(db.getMaxID(), 10);
    EXPECT_EQ(db.getAlianceByID(9), db.getAliance(1));
    EXPECT_EQ(db.getAlianceByID(11), nullptr);
    EXPECT_EQ(db.getAliance(3), nullptr);
}

TEST(DiplomacyDatabaseTest, SetStateWorksOnOneDirectionOnly) {
    DiplomacyDatabase db;
    db.add(makeRelation(1, 7, 3, 20, DIPLOMACY_STATE_NORMAL));
    // The only record is stored as (7, 3), so (3, 7) does not match and a second record is
    // appended. Unlike setValue, this path leaves the ID at 0.
    db.setState(3, 7, DIPLOMACY_STATE_ALIANCE);
    ASSERT_EQ(db.getCount(), 2);
    const Diplomacy* added = db.getAliance(1);
    EXPECT_EQ(added->getDiplomacyID(), 0);
    EXPECT_EQ(added->getNationID(), 3);
    EXPECT_EQ(added->getDiplomacyState(), DIPLOMACY_STATE_ALIANCE);
    EXPECT_EQ(added->getLimit(), 36);
    EXPECT_EQ(added->getValue(), 50);
    EXPECT_EQ(db.getAliance(0)->getDiplomacyState(), DIPLOMACY_STATE_NORMAL);
    EXPECT_TRUE(db.isAliance(7, 3));
    EXPECT_TRUE(db.isAliance(3, 7));

    // With true the stored order counts, so the two directions give different states. With false
    // the earliest record, (7, 3), answers even for (3, 7).
    EXPECT_EQ(db.getStateByNationID(3, 7, true), DIPLOMACY_STATE_ALIANCE);
    EXPECT_EQ(db.getStateByNationID(7, 3, true), DIPLOMACY_STATE_NORMAL);
    EXPECT_EQ(db.getStateByNationID(3, 7, false), DIPLOMACY_STATE_NORMAL); // first record linking them
    EXPECT_EQ(db.getStateByNationID(3, 9, false), DIPLOMACY_STATE_NONE);

    // Every record stored as (7, 3) changes; no new one is added.
    db.add(makeRelation(2, 7, 3, 0, DIPLOMACY_STATE_NONE));
    // A limit other than 36 shows that setState rewrites it even when the state is already NORMAL.
    db.getAliance(0)->setLimit(5);
    db.setState(7, 3, DIPLOMACY_STATE_NORMAL);
    EXPECT_EQ(db.getCount(), 3);
    EXPECT_EQ(db.getAliance(0)->getLimit(), 36);
    EXPECT_EQ(db.getAliance(2)->getDiplomacyState(), DIPLOMACY_STATE_NORMAL);
}

TEST(DiplomacyDatabaseTest, StateQueriesOfPairs) {
    DiplomacyDatabase db;
    db.add(makeRelation(1, 1, 2, 50, DIPLOMACY_STATE_NONE));
    db.add(makeRelation(2, 2, 1, 50, DIPLOMACY_STATE_NORMAL));
    db.add(makeRelation(3, 1, 3, 50, DIPLOMACY_STATE_ALIANCE));
    db.add(makeRelation(4, 4, 1, 50, static_cast<DiplomacyState>(99))); // a damaged byte
    struct Case {
        int32_t a, b;
        bool aliance, normal;
        int relation;
    };
    // Pair (1, 2) is normal because its second record says so, although the first has NONE. State
    // 99 is neither alliance nor normal yet still gives relation 1, an unlinked pair counts as
    // normal, and a nation paired with itself gives 0.
    const Case cases[] = {
        {1, 2, false, true, 1}, {3, 1, true, false, 2}, {1, 4, false, false, 1},
        {5, 6, false, true, 1}, {4, 4, false, true, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(db.isAliance(c.a, c.b), c.aliance) << c.a << "," << c.b;
        EXPECT_EQ(db.isNormal(c.a, c.b), c.normal) << c.a << "," << c.b;
        EXPECT_EQ(db.isRelation(c.a, c.b), c.relation) << c.a << "," << c.b;
    }
    // The name list is never filled; any state, even a damaged one, gives "".
    EXPECT_EQ(db.getState(-1), "");
    EXPECT_EQ(db.getState(99), "");
    EXPECT_EQ(db.getState(-128), "");
}

TEST(DiplomacyDatabaseTest, RemovalsTakeRecordsOutWithoutFreeing) {
    DiplomacyDatabase db;
    db.add(makeRelation(1, 1, 2, 10, DIPLOMACY_STATE_NORMAL));
    db.add(makeRelation(2, 3, 1, 20, DIPLOMACY_STATE_NORMAL));
    db.add(makeRelation(3, 2, 3, 30, DIPLOMACY_STATE_NORMAL));
    db.add(makeRelation(4, 2, 1, 40, DIPLOMACY_STATE_NORMAL));
    db.getContainer()->push_back(nullptr);
    Diplomacy* oneThree = db.getAliance(1);

    db.remove(1, 3, true); // only (1, 3) would count: none
    EXPECT_EQ(db.getCount(), 5);
    db.remove(2, 1, true); // the record stored as (2, 1)
    EXPECT_EQ(db.getRelationValue(1, 2), 10);
    EXPECT_EQ(db.getCount(), 4);
    db.add(makeRelation(5, 2, 1, 40, DIPLOMACY_STATE_NORMAL));
    // With false the order is ignored and the earlier ID 1 goes, which leaves ID 5 and its value
    // 40.
    db.remove(2, 1, false); // the first record linking them
    EXPECT_EQ(db.getRelationValue(1, 2), 40);

    db.remove(1); // every record of nation 1, first or second, and the empty entry
    ASSERT_EQ(db.getCount(), 1);
    EXPECT_EQ(db.getAliance(0)->getDiplomacyID(), 3);
    EXPECT_EQ(oneThree->getValue(), 20); // still alive (sanitizer build)

    Diplomacy* last = db.getAliance(0);
    db.remove(last);
    EXPECT_EQ(db.getCount(), 0);
    db.remove(last);
    db.clear();
    EXPECT_EQ(db.getCount(), 0);
}

TEST(DiplomacyDatabaseTest, RemovingAPointerTakesItsLastEntry) {
    DiplomacyDatabase db;
    Diplomacy* twice = makeRelation(1, 1, 2, 10, DIPLOMACY_STATE_NORMAL);
    // This refers to the live list, so the pushes below put empty entries into the database
    // itself.
    std::vector<Diplomacy*>& list = *db.getContainer();
    list.push_back(nullptr);
    db.add(twice);
    db.add(makeRelation(2, 3, 4, 20, DIPLOMACY_STATE_NORMAL));
    db.add(twice);
    list.push_back(nullptr);
    Diplomacy* other = db.getAliance(2);

    // The list starts as {nullptr, twice, other, twice, nullptr}; the entry at position 3 goes and
    // the one at 1 stays.
    db.remove(twice);
    EXPECT_EQ(list, (std::vector<Diplomacy*>{nullptr, twice, other, nullptr}));
    db.remove(static_cast<Diplomacy*>(nullptr));
    EXPECT_EQ(list, (std::vector<Diplomacy*>{nullptr, twice, other}));
    db.remove(twice);
    EXPECT_EQ(list, (std::vector<Diplomacy*>{nullptr, other}));
    EXPECT_EQ(twice->getValue(), 10); // still alive (sanitizer build)
}

} // namespace
} // namespace Holvaren::Qel::Diplomacy
