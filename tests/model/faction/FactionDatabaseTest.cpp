/*
 * Checks lookups and removals on a list of factions that the fixture refills before each test.
 * Factions 4 and 6 share head 40, so the tests can show that searches by head stop at the earliest
 * match. Number lookups report a miss as 0, pointer lookups as null.
 */
#include "model/faction/FactionDatabase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Holvaren::Qel::Faction {
namespace {

class FactionDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        add(4, 40);
        add(2, 20);
        add(6, 40); // a second faction headed by officer 40
    }
    void add(int32_t id, int32_t head) {
        auto* faction = new Faction();
        faction->setFactionID(id);
        faction->setHeadHumanID(head);
        db.add(faction);
    }
    FactionDatabase db;
};

TEST_F(FactionDatabaseTest, Lookups) {
    // The result is the faction's ID rather than a yes or no, with 0 for an officer who heads
    // none.
    EXPECT_EQ(db.isFactionHead(40), 4);
    EXPECT_EQ(db.isFactionHead(20), 2);
    EXPECT_EQ(db.isFactionHead(99), 0);
    EXPECT_EQ(db.getHumanID(2), 20);
    EXPECT_EQ(db.getHumanID(5), 0);
    EXPECT_EQ(db.getMaxID(), 6);
    EXPECT_EQ(FactionDatabase().getMaxID(), 0);
    EXPECT_EQ(db.getFactionByID(6), db.getFaction(2));
    EXPECT_EQ(db.getFactionByID(1), nullptr);
    EXPECT_EQ(db.getFaction(3), nullptr);
}

TEST_F(FactionDatabaseTest, RemovalsTakeOnlyTheFirstMatch) {
    Faction* first = db.getFaction(0);
    db.removeByHumanID(40);
    ASSERT_EQ(db.getCount(), 2);
    EXPECT_EQ(db.isFactionHead(40), 6);
    EXPECT_EQ(first->getFactionID(), 4); // not freed (sanitizer build)

    db.removeByFactionID(2);
    // Faction 2 is already gone, so the repeated call changes nothing.
    db.removeByFactionID(2);
    EXPECT_EQ(db.getCount(), 1);
    Faction* last = db.getFaction(0);
    db.getContainer()->push_back(nullptr);
    db.getContainer()->push_back(last);
    // The list is {last, nullptr, last} here, and only the middle entry goes.
    db.remove(static_cast<Faction*>(nullptr)); // an empty entry goes like any other
    EXPECT_EQ(*db.getContainer(), (std::vector<Faction*>{last, last}));
    db.remove(last);
    db.remove(last);
    db.remove(first);
    EXPECT_EQ(db.getCount(), 0);
    db.clear();
}

} // namespace
} // namespace Holvaren::Qel::Faction
