/*
 * Checks the item record and its database: default values, assignment, lookup by position and by
 * id, rolling custom items from a base item, and removal. The database tests share a fixture that
 * adds two items before each test, so ids and counts start from the same state. The rolls come
 * from the global generator behind srand48, so each test that predicts or compares draws seeds it
 * again right before the call it checks.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "model/item/Item.h"
#include "model/item/ItemDatabase.h"
#include "util/Utility.h"

namespace Item = Holvaren::Qel::Item;
using Holvaren::Util::Utility;

namespace {

// Returns a new item that the caller owns. The values differ from the defaults, so a field that
// was not copied shows up.
Item::Item* makeItem(int id, const char* name) {
    auto* item = new Item::Item();
    item->setItemID(id);
    item->setName(name);
    item->setRareRate(5);
    item->setGraphic(12);
    item->setPrice(300);
    item->setPlusAttack(77);
    return item;
}

TEST(ItemRecordTest, DefaultsAndAssignment) {
    Item::Item fresh;
    EXPECT_EQ(fresh.getRareRate(), 1);
    EXPECT_EQ(fresh.getItemID(), 0);
    EXPECT_EQ(fresh.getName(), "");
    EXPECT_EQ(fresh.getPlusRepairType(), Item::PLUS_SMALL);
    EXPECT_EQ(fresh.getBaseItemID(), 0);

    std::unique_ptr<Item::Item> source(makeItem(4, "Blade"));
    // The number 200 has to pass through the setter and the assignment unchanged.
    source->setPlusDefenseType(static_cast<Item::PlusValueType>(200));
    Item::Item target;
    target = *source;
    EXPECT_EQ(target.getName(), "Blade");
    EXPECT_EQ(target.getRareRate(), 5);
    EXPECT_EQ(target.getPlusDefenseType(), 200);
    // clone hands back the object itself, so the result must not be deleted or edited as if it
    // were a separate copy.
    EXPECT_EQ(target.clone(), &target);
}

class ItemDatabaseTest : public ::testing::Test {
protected:
    // The higher id goes in first, so position, id and highest id cannot be mistaken for one
    // another: position 1 holds id 7.
    void SetUp() override {
        database.add(makeItem(120, "Blade"));
        database.add(makeItem(7, "Charm"));
    }
    Item::ItemDatabase database;
};

TEST_F(ItemDatabaseTest, Lookups) {
    EXPECT_EQ(database.getItem(1)->getName(), "Charm");
    EXPECT_EQ(database.getItem(2), nullptr);
    // As unsigned, -1 becomes the largest value and has to count as past the end.
    EXPECT_EQ(database.getItem(static_cast<unsigned>(-1)), nullptr);
    EXPECT_EQ(database.getItemByID(7), database.getItem(1));
    EXPECT_EQ(database.getItemByID(8), nullptr);
    EXPECT_EQ(database.getMaxItemID(), 120);
}

TEST_F(ItemDatabaseTest, CustomItemCopiesTheBaseAndTakesTheNextIds) {
    srand48(7);
    Item::Item* first = database.createCustomItem(7, 55);
    Item::Item* second = database.createCustomItem(7, 55);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // New ids go on from the highest one: 120 + 1, then 122.
    EXPECT_EQ(first->getItemID(), 121);
    EXPECT_EQ(second->getItemID(), 122);
    EXPECT_EQ(first->getBaseItemID(), 7);
    EXPECT_EQ(first->getName(), "Charm");
    EXPECT_EQ(first->getRareRate(), 5);
    EXPECT_EQ(first->getGraphic(), 12);
    EXPECT_EQ(first->getPrice(), 300);
    EXPECT_EQ(database.getCount(), 4);
    EXPECT_EQ(database.getItemByID(7)->getBaseItemID(), 0) << "the base item is untouched";
}

TEST_F(ItemDatabaseTest, CustomItemRollsFollowTheDrawOrder) {
    // Replays the generator to predict each roll: kind first, then each bonus in full before the next.
    for (long seed = 1; seed <= 40; ++seed) {
        srand48(seed);
        const int kind = Utility::random(2);
        int expected[3];
        for (int& bonus : expected) {
            // Kind 0 takes one draw per bonus, 0 to 9. The other kind takes two, at most 9 + 90 =
            // 99, and the first sits in its own statement because the operands of + have no fixed
            // order.
            if (kind == 0) {
                bonus = Utility::random(10);
            } else {
                const int low = Utility::random(10);
                bonus = low + Utility::random(91);
            }
        }
        srand48(seed);
        Item::Item* item = database.createCustomItem(120, 0);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getPlusAttack(), expected[0]) << seed;
        EXPECT_EQ(item->getPlusDefense(), expected[1]) << seed;
        EXPECT_EQ(item->getPlusRepair(), expected[2]) << seed;
        const int type = kind == 0 ? Item::PLUS_SMALL : Item::PLUS_LARGE;
        EXPECT_EQ(item->getPlusAttackType(), type);
        EXPECT_EQ(item->getPlusDefenseType(), type);
        EXPECT_EQ(item->getPlusRepairType(), type);
        const int limit = kind == 0 ? 9 : 99;
        for (int bonus : expected) {
            EXPECT_GE(bonus, 0);
            EXPECT_LE(bonus, limit);
        }
    }
}

TEST_F(ItemDatabaseTest, CustomItemOfUnknownBaseCreatesNothing) {
    srand48(3);
    // The first number after seed 3. Seeing it again after the failed call proves that nothing was
    // drawn in between.
    const long before = lrand48();
    srand48(3);
    EXPECT_EQ(database.createCustomItem(999, 10), nullptr);
    EXPECT_EQ(database.getCount(), 2);
    EXPECT_EQ(lrand48(), before) << "no random draw for an unknown base";
}

TEST_F(ItemDatabaseTest, RemovalKeepsTheRecordAliveUntilCleared) {
    Item::Item* charm = database.getItemByID(7);
    database.remove(7);
    // The item is already off the list, so this second removal, like the unknown id below, changes
    // nothing.
    database.remove(charm);
    database.remove(12345);
    EXPECT_EQ(database.getCount(), 1);
    EXPECT_EQ(charm->getName(), "Charm");
    database.add(charm);
    EXPECT_EQ(database.getCount(), 2);
    database.clear();
    EXPECT_EQ(database.getCount(), 0);
    EXPECT_EQ(database.getMaxItemID(), 0);
}

} // namespace
