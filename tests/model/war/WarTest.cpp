/*
 * Checks a War, which keeps the officers of its two sides as lists of IDs, and the WarDatabase,
 * which searches its wars by castle, officer or war ID. The database fixture holds three wars that
 * share castles and officers, so the queries have several matches to collect. Wars that leave the
 * database must stay readable for whoever still holds a pointer. The long last test changes the
 * wars in many ways and compares the quick answer of isWar with a plain walk over the list after
 * each change.
 */
#include "model/war/War.h"
#include "model/war/WarDatabase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Holvaren::Qel::War {
namespace {

// The new war belongs to the caller until a database takes it. castleID is the castle fought over
// as isNowWar and endWar see it; srcCastleID is searched separately.
War* makeWar(int32_t id, int32_t castleID, int32_t srcCastleID, std::vector<int32_t> attackers,
             std::vector<int32_t> defenders) {
    auto* war = new War();
    war->setWarID(id);
    war->setCastleID(castleID);
    war->setSrcCastleID(srcCastleID);
    war->setAttacker(std::move(attackers));
    war->setDefender(std::move(defenders));
    return war;
}

TEST(WarTest, RemoveTakesOneEntryAttackersFirst) {
    War war;
    war.setAttacker({5, 7, 5});
    war.setDefender({7, 9});
    EXPECT_TRUE(war.isJoin(9));
    EXPECT_FALSE(war.isJoin(4));

    // Only the first match goes: {5, 7, 5} becomes {7, 5}, so officer 5 is still in the war until
    // the second call.
    EXPECT_TRUE(war.remove(5));
    EXPECT_EQ(*war.getAttacker(), (std::vector<int32_t>{7, 5}));
    EXPECT_TRUE(war.remove(5));
    EXPECT_EQ(*war.getAttacker(), (std::vector<int32_t>{7}));
    EXPECT_FALSE(war.isJoin(5));

    EXPECT_TRUE(war.remove(7)); // attacker and defender: the attacker goes first
    EXPECT_TRUE(war.getAttacker()->empty());
    EXPECT_EQ(*war.getDefender(), (std::vector<int32_t>{7, 9}));
    EXPECT_TRUE(war.remove(7));
    EXPECT_EQ(*war.getDefender(), (std::vector<int32_t>{9}));

    // An unknown officer gives false and leaves both sides as they were.
    EXPECT_FALSE(war.remove(4));
    EXPECT_EQ(*war.getDefender(), (std::vector<int32_t>{9}));
}

TEST(WarTest, NewWarIsInProgress) {
    const War war;
    EXPECT_EQ(war.getWarStatus(), WAR_STATUS_FIGHTING);
    EXPECT_EQ(war.getTurnCount(), 0);
    EXPECT_TRUE(war.getAttacker()->empty());
}

class WarDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // War IDs 1, 4, 2 differ from the positions 0, 1, 2, and the highest is not last, so
        // mixing up ID and position shows. Officer 100 attacks in war 1 and defends in war 4.
        db.add(makeWar(1, 10, 20, {100, 101}, {200}));
        db.add(makeWar(4, 11, 20, {102}, {201, 100}));
        db.add(makeWar(2, 10, 21, {103}, {202}));
    }
    WarDatabase db;
};

TEST_F(WarDatabaseTest, QueriesEmptyTheCallersListFirst) {
    War stale;
    // A leftover entry proves that a query replaces the contents of the list instead of adding to
    // them.
    std::vector<War*> list{&stale};
    db.getWarByCastleID(10, &list);
    EXPECT_EQ(list, (std::vector<War*>{db.getWar(0), db.getWar(2)}));
    db.getWarBySrcCastleID(20, &list);
    EXPECT_EQ(list, (std::vector<War*>{db.getWar(0), db.getWar(1)}));
    db.getWarByHumanID(100, &list);
    EXPECT_EQ(list, (std::vector<War*>{db.getWar(0), db.getWar(1)}));
    db.getWarByCastleID(99, &list);
    EXPECT_TRUE(list.empty());
    // A null list must be accepted without a write.
    db.getWarByHumanID(100, nullptr);
}

TEST_F(WarDatabaseTest, AWarIsListedOnceForAnOfficerOnBothSides) {
    // Officer 103 already attacks in this war, so a search that handles each side separately could
    // list it twice.
    db.getWar(2)->addDefender(103);
    std::vector<War*> list;
    db.getWarByHumanID(103, &list);
    EXPECT_EQ(list, (std::vector<War*>{db.getWar(2)}));
}

TEST_F(WarDatabaseTest, Lookups) {
    EXPECT_EQ(db.getMaxWarID(), 4);
    EXPECT_EQ(WarDatabase().getMaxWarID(), 0);
    EXPECT_EQ(db.getWarByID(2), db.getWar(2));
    EXPECT_EQ(db.getWarByID(3), nullptr);
    EXPECT_EQ(db.getWar(3), nullptr);
    EXPECT_TRUE(db.isWar(201));
    EXPECT_FALSE(db.isWar(300));
    EXPECT_TRUE(db.isNowWar(11));
    // Castle 20 is only the source of two wars, which does not count as being fought over.
    EXPECT_FALSE(db.isNowWar(20));
    EXPECT_EQ(db.getEndIterator() - db.getIterator(), 3);
}

TEST_F(WarDatabaseTest, EndedWarsLeaveTheListButStayAlive) {
    War* first = db.getWar(0);
    War* second = db.getWar(2);
    // Both wars at castle 10 go, not just the first; war 4 moves up to position 0.
    db.endWar(10);
    EXPECT_FALSE(db.isNowWar(10));
    ASSERT_EQ(db.getCount(), 1);
    EXPECT_EQ(db.getWar(0)->getWarID(), 4);
    // A dialog queued before the end may still read them (sanitizer build).
    EXPECT_EQ(first->getCastleID(), 10);
    EXPECT_EQ(second->getWarID(), 2);

    War* settled = db.getWar(0);
    db.remove(settled);
    EXPECT_EQ(db.getCount(), 0);
    EXPECT_EQ(settled->getWarID(), 4);
    // Ending wars at a castle that has none is harmless, even with an empty list.
    db.endWar(10);
    db.clear();
    EXPECT_EQ(db.getCount(), 0);
}

// isWar answers from an index of the officers at war: after each change of the wars or their sides, between
// two queries, it must answer as a walk of every war does. The walk reads the list without handing it out, so
// the rows before the first write through the list check the index while the list is not exposed.
TEST_F(WarDatabaseTest, OfficersAtWarFollowEveryChangeOfTheWarsAndTheirSides) {
    // The reference answer, with no index involved. It skips null entries because one of the cases
    // puts them in the list.
    auto walk = [this](int32_t humanID) {
        for (const War* war : db.getRecords()) {
            if (war != nullptr && war->isJoin(humanID)) {
                return true;
            }
        }
        return false;
    };
    War replacement; // outlives the checks: its destruction is a change of its own
    War* outside = nullptr;
    std::vector<War*>* held = nullptr;
    // Has no attackers, so assigning it over war 1 must drop officers 101 and 200 as well as bring
    // in 300.
    replacement.setDefender({300});
    struct Case {
        const char* name;
        std::function<void(WarDatabase&)> change;
        // Set when the change writes through a list pointer fetched before the first queries, so
        // the database gets no call at the moment of the change.
        bool holdsList = false;
    };
    const Case cases[] = {
        {"an attacker joins", [](WarDatabase& d) { d.getWar(0)->addAttacker(300); }},
        {"a defender joins", [](WarDatabase& d) { d.getWar(1)->addDefender(300); }},
        {"a side is replaced",
         [](WarDatabase& d) {
             d.getWar(2)->setAttacker({300, 301});
         }},
        {"an officer leaves", [](WarDatabase& d) { d.getWar(2)->remove(103); }},
        {"officers with ids beyond the table join",
         [](WarDatabase& d) {
             d.getWar(1)->setDefender({8192, 70000, -3});
         }},
        {"officers with ids beyond the table leave",
         [](WarDatabase& d) {
             d.getWar(1)->setDefender({8191, 8192, -3});
             // These queries between the two changes make the index take in the three IDs, so that
             // the next line has to get 8192 and -3 out again.
             EXPECT_TRUE(d.isWar(8191) && d.isWar(8192) && d.isWar(-3));
             d.getWar(1)->setDefender({8191});
         }},
        {"a war takes another's fields", [&replacement](WarDatabase& d) { *d.getWar(0) = replacement; }},
        {"a war is added", [](WarDatabase& d) { d.add(makeWar(5, 12, 20, {300}, {})); }},
        {"a war ends", [](WarDatabase& d) { d.endWar(11); }},
        {"a war is settled", [](WarDatabase& d) { d.remove(d.getWar(0)); }},
        {"a null entry stands in the list",
         [](WarDatabase& d) {
             // The first war moves to the end and nulls fill its place and the new last one. No
             // war is lost or listed twice, so the answers must stay the same.
             War* first = d.getWar(0);
             (*d.getContainer())[0] = nullptr;
             d.getContainer()->push_back(first);
             d.getContainer()->push_back(nullptr);
         }},
        {"a war is put in another's place through the list",
         [&outside](WarDatabase& d) { std::swap((*d.getContainer())[0], outside); }},
        {"a war is put in another's place through a list held from before the last query",
         [&outside, &held](WarDatabase&) { std::swap((*held)[1], outside); }, true},
        {"the wars are replaced by new records",
         [](WarDatabase& d) { d.setResources(new std::vector<War*>{makeWar(1, 10, 20, {301}, {200})}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.clear();
        // Called by hand because the framework runs it once per test, while each case needs the
        // same three wars afresh.
        SetUp();
        // Officer 301 is in none of the starting wars. Swapped in for war 1, this war must make
        // 301 true and 101 and 200 false.
        outside = makeWar(9, 12, 20, {301}, {});
        if (c.holdsList) {
            // Has to happen before the queries below, or the case would not test a pointer older
            // than the last query.
            held = db.getContainer();
        }
        // Asking before the change gives the index a chance to hold old answers; without this, a
        // missed update could go unseen.
        for (int32_t id : {100, 103, 201, 300, 301}) {
            ASSERT_EQ(db.isWar(id), walk(id)) << id;
        }
        c.change(db);
        for (int32_t id : {100, 101, 102, 103, 200, 201, 202, 300, 301, 0, 8191, 8192, 70000, -3}) {
            EXPECT_EQ(db.isWar(id), walk(id)) << id;
        }
        // A swap also exchanges ownership: the database then releases war 9, and this pointer
        // holds the war that it gave up.
        delete outside; // the war taken out of the list, or the one never put in
    }
}

} // namespace
} // namespace Holvaren::Qel::War
