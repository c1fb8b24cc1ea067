/*
 * Checks the nation rules against small fixture worlds: succession, neighbours and rank, break-up,
 * rebellion, pay, points and income. Each test builds its own world, changes a few officers,
 * castles or nations, calls NationUtil through the world's pipe and reads the result back from the
 * same objects. Rules that draw random numbers are made repeatable by seeding with srand48, and
 * some tests seed again and repeat the draws to work out the expected value. Pay needs a fixed
 * order: updateOfficialPay sets the amounts before paymentOfficialpay spends them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "model/fixtures/FixtureWorld.h"
#include "model/human/HumanUtil.h"
#include "model/nation/NationUtil.h"

namespace Holvaren::Qel::Nation {
namespace {

using Fixtures::FixtureWorld;
using Human::HumanUtil;

TEST(NationUtilRulerTest, RulersAndTheEmptyHeadId) {
    FixtureWorld world;
    EXPECT_EQ(NationUtil::getHeadHuman(world.pipe(), 2), world.human(7));
    // An unknown nation gives a null ruler, so callers have to test the result before using it.
    EXPECT_EQ(NationUtil::getHeadHuman(world.pipe(), 9), nullptr);
    EXPECT_TRUE(NationUtil::isHead(world.pipe(), 13));
    EXPECT_FALSE(NationUtil::isHead(world.pipe(), 12));
    EXPECT_FALSE(NationUtil::isHead(world.pipe(), 0));
    // Head id 0 marks a nation without a ruler. isHead compares ids alone, so 0 counts as a head
    // as soon as one nation is in that state; callers passing an id that may be 0 have to allow
    // for this.
    world.nation(3)->setHeadID(0);
    EXPECT_TRUE(NationUtil::isHead(world.pipe(), 0));
}

TEST(NationUtilSuccessionTest, ChildrenComeFirstThenMinisters) {
    FixtureWorld world;
    // Nation 1: the ruler's only child is 12, too young to be a candidate; the minister 2 succeeds.
    EXPECT_EQ(NationUtil::nextHead(world.pipe(), 1, false), world.human(2));
    // nextHead does more than return the successor: it stores his id in the nation, makes him
    // MASTER and takes the post from the old ruler.
    EXPECT_EQ(world.nation(1)->getHeadID(), 2);
    EXPECT_EQ(world.human(2)->getPost(), Human::MASTER);
    EXPECT_EQ(world.human(1)->getPost(), Human::NONE);

    // Nation 2 with two adult children and a minister: one of the children, by the draw.
    world.human(9)->setParentID(7);
    world.human(10)->setParentID(7);
    // Seeding again with the same number replays the draw made inside nextHead. An even number
    // picks 9 and an odd one 10, so this fixes both the order of the candidates and the use of the
    // first draw for the choice.
    srand48(77);
    const Human::Human* successor = NationUtil::nextHead(world.pipe(), 2, false);
    srand48(77);
    EXPECT_EQ(successor, world.human(lrand48() % 2 == 0 ? 9 : 10));
}

TEST(NationUtilSuccessionTest, WithoutTheRulersCastleAGuardianSucceedsAndFreesHisCastle) {
    FixtureWorld world;
    world.human(9)->setParentID(7); // a child, but at the ruler's castle 3
    // The last argument shuts out candidates at the ruler's castle, so the child 9 is passed over
    // although children normally come first. Guardian 8 stands elsewhere and succeeds; castle 4
    // must then lose its master, as he no longer holds that post.
    EXPECT_EQ(NationUtil::nextHead(world.pipe(), 2, true), world.human(8));
    EXPECT_EQ(world.castle(4)->getCastleMasterID(), 0);
    EXPECT_EQ(world.nation(2)->getHeadID(), 8);
}

TEST(NationUtilSuccessionTest, NoCandidateLeavesTheNationWithoutARuler) {
    FixtureWorld world;
    // With 14 dead nobody in nation 3 can follow, and the old ruler is still removed: the head id
    // becomes 0. The later calls show that a nation without a ruler and an unknown nation both
    // return null.
    world.human(14)->dead();
    EXPECT_EQ(NationUtil::nextHead(world.pipe(), 3, false), nullptr);
    EXPECT_EQ(world.nation(3)->getHeadID(), 0);
    EXPECT_EQ(NationUtil::nextHead(world.pipe(), 3, false), nullptr); // no ruler: nothing changes
    EXPECT_EQ(NationUtil::nextHead(world.pipe(), 8, false), nullptr);
}

TEST(NationUtilMapTest, NeighboursAndSize) {
    FixtureWorld world;
    // The 42 is a leftover that must vanish: the function clears the list before filling it. The
    // second call reuses the list for the same reason.
    std::vector<int> list{42};
    NationUtil::createListNeighborhoodNationID(world.pipe(), &list, 1);
    // The order is part of the check. The trailing 0 stands beside real nation ids, so callers
    // have to expect an entry that names no nation.
    EXPECT_EQ(list, (std::vector<int>{1, 2, 0})); // its own id for the road between its two castles
    NationUtil::createListNeighborhoodNationID(world.pipe(), &list, 3);
    EXPECT_EQ(list, (std::vector<int>{2, 0}));

    struct Case {
        int castles;
        int rank;
    };
    int nextID = 7;
    // Pairs sit on both sides of each step: 6 castles give rank 1 and 7 give 2, 14 give 2 and 15
    // give 3, 39 give 3 and 40 give 4, 79 give 4 and 80 give 5. The loop can add castles but not
    // take them away, so the cases must stay in ascending order.
    for (const Case c : {Case{2, 1}, Case{6, 1}, Case{7, 2}, Case{14, 2}, Case{15, 3}, Case{39, 3},
                         Case{40, 4}, Case{79, 4}, Case{80, 5}}) {
        while (world.pipe()->getCastleDatabase()->getCountByNationID(2) < c.castles) {
            auto* castle = new Castle::Castle();
            castle->setCastleID(nextID++);
            castle->setNationID(2);
            world.pipe()->getCastleDatabase()->add(castle);
        }
        EXPECT_EQ(NationUtil::getNationRank(world.pipe(), 2), c.rank) << c.castles;
    }
}

TEST(NationUtilBreakTest, BreakUpReleasesEveryOfficerAndRemovesTheNation) {
    FixtureWorld world;
    // The nation object is gone after this call, so pointers to it taken earlier must not be used.
    NationUtil::breakNation(world.pipe(), 3);
    EXPECT_EQ(world.nation(3), nullptr);
    for (int id : {13, 14, 15}) {
        EXPECT_EQ(world.human(id)->getMasterID(), 0);
        EXPECT_EQ(world.human(id)->getPost(), Human::NONE);
    }
    EXPECT_EQ(world.castle(5)->getNationID(), 3); // castles are the war's business
    EXPECT_EQ(world.human(7)->getMasterID(), 2);

    // The id freed by the break-up is handed out again, while castle 5 still carries 3. Whoever
    // founds a nation after a break-up has to reckon with old references to that id.
    Nation* next = NationUtil::createNation(world.pipe(), 16, 10, 20, 30);
    EXPECT_EQ(next->getNationID(), 3);
    EXPECT_EQ(next->getHeadID(), 16);
    EXPECT_EQ(next->getName(), "");
    delete next;
}

// Gives each rebellion test a fresh world, since a rebellion changes nations, castles and officers
// for good.
class RebellionTest : public ::testing::Test {
protected:
    FixtureWorld world;
};

TEST_F(RebellionTest, GuardianRisesWithHisCastleAndItsOfficers) {
    ASSERT_TRUE(NationUtil::executeRebelion(world.pipe(), world.human(3), "Free Brightwater"));
    // Ids 1 to 3 are taken, so the new nation gets 4.
    const Nation* rebels = world.nation(4);
    ASSERT_NE(rebels, nullptr);
    EXPECT_EQ(rebels->getName(), "Free Brightwater");
    EXPECT_EQ(rebels->getHeadID(), 3);
    EXPECT_EQ(rebels->getMoney(), 500);
    EXPECT_EQ(rebels->getFame(), 100);
    EXPECT_EQ(rebels->getPoint(), 100);

    EXPECT_EQ(world.castle(2)->getNationID(), 4);
    // The rebel held castle 2 as its guardian. As ruler he gives up that post, so the castle is
    // left without a master.
    EXPECT_EQ(world.castle(2)->getCastleMasterID(), 0);
    EXPECT_EQ(world.human(3)->getPost(), Human::MASTER);
    EXPECT_EQ(world.human(5)->getMasterID(), 4);
    EXPECT_EQ(world.human(5)->getPost(), Human::NORMAL);
    EXPECT_EQ(world.human(5)->getAllegiance(), 40);
    EXPECT_EQ(world.human(3)->getAllegiance(), 40); // the rebel stays at his castle and counts among them
    EXPECT_EQ(world.human(18)->getMasterID(), 0);
    EXPECT_EQ(world.castle(1)->getNationID(), 1);
}

TEST_F(RebellionTest, RulerAtTheRebelsCastleFleesToAnotherCastle) {
    // Puts the ruler in the castle about to be lost. He is moved to castle 1 and stays with nation
    // 1; his allegiance of 80 shows that he was not swept up with the officers who change sides
    // and drop to 40.
    world.human(1)->setCastleID(2);
    ASSERT_TRUE(NationUtil::executeRebelion(world.pipe(), world.human(3), "Free Brightwater"));
    EXPECT_EQ(world.human(1)->getCastleID(), 1);
    EXPECT_EQ(world.human(1)->getMasterID(), 1);
    EXPECT_EQ(world.human(1)->getAllegiance(), 80);

    // With no other castle to flee to nothing happens.
    world.human(14)->setPost(Human::GUARDIAN);
    world.castle(5)->setCastleMasterID(14);
    EXPECT_FALSE(NationUtil::executeRebelion(world.pipe(), world.human(14), "Eastreach"));
    // The count of 4 is the three fixture nations plus the one from the first rebellion. A refused
    // rebellion must leave no half-made nation behind, nor change the castle or the rebel's lord.
    EXPECT_EQ(static_cast<int>(world.pipe()->getNationDatabase()->getCount()), 4);
    EXPECT_EQ(world.castle(5)->getNationID(), 3);
    EXPECT_EQ(world.human(14)->getMasterID(), 3);
}

TEST_F(RebellionTest, PlainOfficerTakesARandomCastleAwayFromTheRulerAndWar) {
    // Nation 2: castle 3 is the ruler's, so castle 4 is the only choice. The rebel 11 stands there and,
    // once he rules, counts among its officers although he is 15.
    srand48(3);
    ASSERT_TRUE(NationUtil::executeRebelion(world.pipe(), world.human(11), "Dunmoor"));
    EXPECT_EQ(world.human(11)->getPost(), Human::MASTER);
    EXPECT_EQ(world.human(11)->getMasterID(), 4);
    EXPECT_EQ(world.human(11)->getAllegiance(), 26);
    EXPECT_EQ(world.human(8)->getPost(), Human::NORMAL);
    EXPECT_EQ(world.human(8)->getAllegiance(), 26);
    EXPECT_EQ(world.castle(4)->getNationID(), 4);

    // A rebel away from the chosen castle moves there; with the only castle besieged there is none.
    FixtureWorld other;
    EXPECT_TRUE(NationUtil::executeRebelion(other.pipe(), other.human(10), "Dunmoor"));
    EXPECT_EQ(other.human(10)->getCastleID(), 4);
    // Unlike 11, who stood in castle 4 and went to 26, 10 arrives from elsewhere and keeps 80: he
    // is not among the officers whose allegiance is reset.
    EXPECT_EQ(other.human(10)->getAllegiance(), 80);
    FixtureWorld besieged;
    besieged.addWar(4, 2, {3}, {8});
    EXPECT_FALSE(NationUtil::executeRebelion(besieged.pipe(), besieged.human(10), "Dunmoor"));
    EXPECT_EQ(static_cast<int>(besieged.pipe()->getNationDatabase()->getCount()), 3);
}

TEST_F(RebellionTest, NationFoundedOnAFreedIdStartsWithoutRelations) {
    auto* relations = world.pipe()->getDiplomacyDatabase();
    // Both relations name nation 3, once as the first id and once as the second, so clearing has
    // to look at either side. The relation between 1 and 2 must survive with its 60.
    relations->setValue(3, 1, 10);
    relations->setState(2, 3, static_cast<Diplomacy::DiplomacyState>(1));
    NationUtil::breakNation(world.pipe(), 3);
    ASSERT_TRUE(NationUtil::executeRebelion(world.pipe(), world.human(3), "Free Brightwater"));
    ASSERT_NE(world.nation(3), nullptr);
    EXPECT_EQ(relations->getDiplomacyByBothID(3, 1), nullptr);
    EXPECT_FALSE(relations->isAliance(2, 3));
    EXPECT_EQ(relations->getRelationValue(1, 2), 60);
}

TEST(NationUtilEconomyTest, OfficialPayIsPaidCheapestFirstAndUnpaidOfficersLoseAllegiance) {
    FixtureWorld world;
    // Pay has to be worked out first, because the payment below uses the stored amounts.
    HumanUtil::updateOfficialPay(world.pipe());
    world.nation(2)->setMoney(50);
    NationUtil::paymentOfficialpay(world.pipe());

    // Nation 1 pays 2, 3, 4 and 5 but neither the ruler nor his child.
    EXPECT_EQ(world.nation(1)->getMoney(), 5000 - 150 - 40 - 70 - 20);
    // Nation 2 pays 10 and 11 (20 each); then 10 left is not more than 40, 70 or 150.
    EXPECT_EQ(world.nation(2)->getMoney(), 10);
    EXPECT_EQ(world.human(10)->getAllegiance(), 80);
    for (int id : {8, 9, 12}) {
        EXPECT_EQ(world.human(id)->getAllegiance(), 65) << id;
    }
    // Nation 3 pays neither the ruler's child nor the dead.
    EXPECT_EQ(world.nation(3)->getMoney(), 100);
}

TEST(NationUtilEconomyTest, MoneyEqualToThePayDoesNotPay) {
    FixtureWorld world;
    HumanUtil::updateOfficialPay(world.pipe());
    world.nation(2)->setMoney(20); // 10 comes first, with a pay of 20
    NationUtil::paymentOfficialpay(world.pipe());
    // Money must be greater than the pay, not equal to it: 20 against 20 pays nothing, and the
    // officer loses allegiance.
    EXPECT_EQ(world.nation(2)->getMoney(), 20);
    EXPECT_EQ(world.human(10)->getAllegiance(), 65);
}

TEST(NationUtilEconomyTest, OfficersWithoutAParentArePaidWhileANationLacksARuler) {
    FixtureWorld world;
    HumanUtil::updateOfficialPay(world.pipe());
    world.nation(3)->setHeadID(0);
    NationUtil::paymentOfficialpay(world.pipe());
    // While nation 3 has head id 0, isHead is true for 0. An officer without a parent must not
    // pass for a ruler's child because of that, so nation 1 still pays the full 150 + 40 + 70 + 20
    // = 280.
    EXPECT_EQ(world.nation(1)->getMoney(), 5000 - 280);
    EXPECT_EQ(world.nation(3)->getMoney(), 100 - 20); // 14's parent no longer rules
    EXPECT_EQ(world.human(13)->getAllegiance(), 65);  // nor is 13 a ruler now, and 300 is too much
}

TEST(NationUtilEconomyTest, PointsAndIncome) {
    FixtureWorld world;
    world.nation(3)->setHeadID(0);
    world.nation(2)->setPoint(990);
    NationUtil::addPoint(nullptr, world.pipe());
    EXPECT_EQ(world.nation(1)->getPoint(), 100 + 3 + 5 + 7 + 1);
    // Points stop at 999: from 990, the gain would go past it.
    EXPECT_EQ(world.nation(2)->getPoint(), 999);
    // Without a ruler the second term is 0, where nation 1 gets 5.
    EXPECT_EQ(world.nation(3)->getPoint(), 30 + 3 + 0 + 2 + 0);
    // A fame below 7 still gives a point; 6 officers count 1, 3 count none.
    world.nation(3)->setFame(6);
    world.nation(1)->setPoint(0);
    NationUtil::addPoint(nullptr, world.pipe());
    EXPECT_EQ(world.nation(3)->getPoint(), 35 + 3 + 0 + 1 + 0);
    EXPECT_EQ(world.nation(1)->getPoint(), 3 + 5 + 7 + 1);

    EXPECT_EQ(NationUtil::getIncomeCastleTotal(world.pipe(), nullptr, 1), 10 + 4);
    EXPECT_EQ(NationUtil::getIncomeMineTotal(nullptr, world.pipe(), 1), 11 + 11);
    EXPECT_EQ(NationUtil::getMoney(nullptr, world.pipe(), 2), 112 + 107 + 2 + 2);

    // Leaves room for just 9 more, so the income has to be cut off at 9999999 instead of being
    // added in full.
    world.nation(1)->setMoney(9999990);
    srand48(11);
    NationUtil::addMoney(nullptr, world.pipe());
    EXPECT_EQ(world.nation(1)->getMoney(), 9999999);
    EXPECT_EQ(world.nation(2)->getMoney(), 3000 + 223);
    // Replays the draws of addMoney in the same order, one for each country with a mine. A number
    // divisible by 20 takes one off the mine, so 50 becomes 49 and 10 becomes 9; a further draw or
    // another order of countries would break these values.
    srand48(11);
    const int mine1 = lrand48() % 20 == 0 ? 49 : 50; // country 3 has no mine and draws nothing
    const int mine2 = lrand48() % 20 == 0 ? 9 : 10;
    EXPECT_EQ(world.country(1)->getMine(), mine1);
    EXPECT_EQ(world.country(2)->getMine(), mine2);
}

} // namespace
} // namespace Holvaren::Qel::Nation
