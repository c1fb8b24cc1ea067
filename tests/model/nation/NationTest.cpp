#include "model/nation/Nation.h"
#include "model/nation/NationDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace Holvaren::Qel::Nation {
namespace {

Nation* makeNation(int32_t id, int32_t headID) {
    auto* nation = new Nation();
    nation->setNationID(id);
    nation->setHeadID(headID);
    return nation;
}

TEST(NationTest, AddMoneyClampsAtBothEnds) {
    Nation nation;
    nation.setMoney(9999990);
    nation.addMoney(100);
    EXPECT_EQ(nation.getMoney(), 9999999);
    nation.addMoney(std::numeric_limits<int32_t>::max());
    EXPECT_EQ(nation.getMoney(), 9999999);
    nation.addMoney(-10000000);
    EXPECT_EQ(nation.getMoney(), 0);
    nation.addMoney(std::numeric_limits<int32_t>::min());
    EXPECT_EQ(nation.getMoney(), 0);
    nation.addMoney(42);
    EXPECT_EQ(nation.getMoney(), 42);
}

TEST(NationTest, TargetsAreKeyedByCastle) {
    Nation nation;
    nation.addTarget(3, 10, 6);
    nation.addTarget(4, 11, 6);
    nation.addTarget(7, 10, 2); // replaces the entry for castle 10
    const std::vector<NATION_ATTACK_TARGET>& targets = *nation.getTargetContainer();
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0].castleID, 10);
    EXPECT_EQ(targets[0].nationID, 7);
    EXPECT_EQ(targets[0].value, 2);
    EXPECT_EQ(targets[1].castleID, 11);

    // Entries pushed straight into the list may repeat a castle: removal takes them all.
    nation.getTargetContainer()->push_back({9, 10, 1});
    nation.removeAttackTarget(10);
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0].castleID, 11);
    nation.removeAttackTarget(99);
    EXPECT_EQ(targets.size(), 1u);
}

// addTarget as a walk of the list: the first target on the castle is updated, else one is appended.
void addTargetByWalk(std::vector<NATION_ATTACK_TARGET>& targets, int32_t nationID, int32_t castleID,
                     int32_t value) {
    for (NATION_ATTACK_TARGET& target : targets) {
        if (target.castleID == castleID) {
            target.nationID = nationID;
            target.value = value;
            return;
        }
    }
    targets.push_back({nationID, castleID, value});
}

bool sameTargets(const std::vector<NATION_ATTACK_TARGET>& a, const std::vector<NATION_ATTACK_TARGET>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.nationID == y.nationID && x.castleID == y.castleID && x.value == y.value;
    });
}

TEST(NationTest, AddTargetUpdatesTheFirstTargetOnTheCastleWhateverChangedTheList) {
    // Each change is made to the nation's list (through a pointer taken before, as a caller keeps it, or
    // through a fresh one) and to a plain copy; then addTarget on castles 1 to 6 must leave both alike.
    using Change = void (*)(Nation&, std::vector<NATION_ATTACK_TARGET> & held);
    const std::pair<const char*, Change> changes[] = {
        {"nothing", [](Nation&, auto&) {}},
        {"a duplicate pushed to the front",
         [](Nation& n, auto&) {
             n.getTargetContainer()->insert(n.getTargetContainer()->begin(), {9, 4, 9});
         }},
        {"removed, then pushed to the held list",
         [](Nation& n, auto& held) {
             n.removeAttackTarget(2);
             held.push_back({9, 7, 9});
         }},
        {"the castle of the target on 5 changed through the held list",
         [](Nation&, auto& held) {
             std::find_if(held.begin(), held.end(), [](const auto& t) { return t.castleID == 5; })->castleID =
                 8;
         }},
        {"the list reversed",
         [](Nation& n, auto&) {
             std::reverse(n.getTargetContainer()->begin(), n.getTargetContainer()->end());
         }},
        {"the list emptied", [](Nation& n, auto&) { n.getTargetContainer()->clear(); }},
    };
    for (const auto& [what, change] : changes) {
        Nation nation;
        std::vector<NATION_ATTACK_TARGET>& held = *nation.getTargetContainer();
        // A long list first, as a save can hold: castles 1000 down to 1, then 1 to 6 again.
        for (int32_t castle = 1000; castle >= 1; --castle) {
            nation.addTarget(1, castle, castle);
        }
        std::vector<NATION_ATTACK_TARGET> expected = held;
        for (int32_t castle = 1; castle <= 6; ++castle) {
            nation.addTarget(2, castle, -castle);
            addTargetByWalk(expected, 2, castle, -castle);
        }
        ASSERT_TRUE(sameTargets(held, expected)) << what;
        change(nation, held);
        expected = held;
        for (int32_t castle = 1; castle <= 8; ++castle) {
            nation.addTarget(3, castle, castle * 10);
            addTargetByWalk(expected, 3, castle, castle * 10);
            ASSERT_TRUE(sameTargets(held, expected)) << what << ", castle " << castle;
        }
    }
}

TEST(NationDatabaseTest, Lookups) {
    NationDatabase db;
    EXPECT_EQ(db.getMaxNationID(), 0);
    db.add(makeNation(3, 30));
    db.add(makeNation(7, 0));
    db.add(makeNation(5, 50));
    db.add(makeNation(7, 70));
    EXPECT_EQ(db.getMaxNationID(), 7);
    EXPECT_EQ(db.getNationByID(7), db.getNation(1));
    EXPECT_EQ(db.getNationByID(4), nullptr);
    EXPECT_EQ(db.getNationByHeadID(50), db.getNation(2));
    EXPECT_EQ(db.getNationByHeadID(0), db.getNation(1));
    EXPECT_EQ(db.getNationByHeadID(99), nullptr);
    EXPECT_EQ(db.getNation(4), nullptr);
    db.createNationTurn();
    EXPECT_EQ(db.getCount(), 4);

    NationDatabase negative;
    negative.add(makeNation(-4, 0));
    EXPECT_EQ(negative.getMaxNationID(), 0);
}

TEST(NationDatabaseTest, RemovedNationsStayAliveUntilCleared) {
    NationDatabase db;
    db.add(makeNation(3, 30));
    db.add(makeNation(5, 50));
    db.add(makeNation(5, 51));
    Nation* first5 = db.getNation(1);
    Nation* three = db.getNation(0);

    db.remove(5);
    ASSERT_EQ(db.getCount(), 2);
    EXPECT_EQ(db.getNationByID(5)->getHeadID(), 51);
    db.remove(three);
    db.remove(three); // no longer listed: nothing
    db.remove(99);
    ASSERT_EQ(db.getCount(), 1);
    // Callers that looked them up before still read them (checked by the sanitizer build).
    EXPECT_EQ(first5->getHeadID(), 50);
    EXPECT_EQ(three->getNationID(), 3);

    // A removed nation may come back.
    db.add(three);

    // An empty entry is taken out like any other, the first one first.
    Nation* survivor = db.getNation(0);
    db.getContainer()->insert(db.getContainer()->begin(), nullptr);
    db.getContainer()->push_back(nullptr);
    db.remove(static_cast<Nation*>(nullptr));
    EXPECT_EQ(*db.getContainer(), (std::vector<Nation*>{survivor, three, nullptr}));
    db.clear();
    EXPECT_EQ(db.getCount(), 0);
}

} // namespace
} // namespace Holvaren::Qel::Nation
