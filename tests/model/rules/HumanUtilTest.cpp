/*
 * Checks the officer rules: who appears in which list, who is picked as best, how posts and
 * castles change hands, what officers are paid, and what chance does to them. Each test works on a
 * fresh FixtureWorld whose officers are known by number, and calls in one test build on the
 * changes made before them. Tests of random behaviour seed the generator, run the call, seed it
 * again and replay the draws by hand. The number and order of draws are therefore part of the
 * contract, and an extra draw would shift the later results.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "model/PlayerAttribute.h"
#include "model/fixtures/FixtureWorld.h"
#include "model/human/HumanUtil.h"

namespace Holvaren::Qel::Human {
namespace {

using Fixtures::FixtureWorld;

// Keeps the order, so the comparisons also fix the order in which a builder lists officers.
// Entries must not be null.
std::vector<int> ids(const std::vector<Human*>& list) {
    std::vector<int> out;
    for (const Human* h : list) {
        out.push_back(h->getHumanID());
    }
    return out;
}

TEST(HumanUtilListTest, ActiveOfficersAreEnabledServingAndRulersOrAdults) {
    FixtureWorld world;
    std::vector<Human*> list{world.human(16)}; // every builder below empties the list first

    HumanUtil::createListFromCastleID(world.pipe(), &list, 1, false);
    EXPECT_EQ(ids(list), (std::vector<int>{1, 2, 4})); // not the ruler's child of 12 nor the candidates
    // The last argument switches the filter for active officers off, so officer 15 is listed
    // although he is dead.
    HumanUtil::createListFromCastleID(world.pipe(), &list, 5, true);
    EXPECT_EQ(ids(list), (std::vector<int>{13, 14, 15})); // the dead officer too

    HumanUtil::createListFromNationID(world.pipe(), &list, 2, false);
    EXPECT_EQ(ids(list), (std::vector<int>{7, 8, 9, 10, 12})); // 11 is 15
    HumanUtil::createListFromNationID(world.pipe(), &list, 3, true);
    EXPECT_EQ(ids(list), (std::vector<int>{13, 14, 15}));

    world.human(13)->setBorn(188); // a ruler of 12 counts, an officer of 15 does not
    HumanUtil::createListFromNationID(world.pipe(), &list, 3, false);
    EXPECT_EQ(ids(list), (std::vector<int>{13, 14}));

    HumanUtil::createListFromCastleIDAndPost(world.pipe(), &list, 3, NORMAL);
    EXPECT_EQ(ids(list), (std::vector<int>{10}));
    // Leaves out ruler 7 and also 12, a minister for another field, because the grade counts and
    // not the exact post.
    HumanUtil::createDismissalListFromCastleID(world.pipe(), &list, 3, GOV_MINISTER);
    EXPECT_EQ(ids(list), (std::vector<int>{9, 10})); // grades below the ministers'

    world.human(10)->setWork(true);
    // With the last argument true, officers already at work are skipped, so 10 drops out. The next
    // call passes false and gets him back.
    HumanUtil::createListByNationIDAndCastleID(world.pipe(), &list, 2, 3, true);
    EXPECT_EQ(ids(list), (std::vector<int>{7, 9, 12}));
    HumanUtil::createListByNationIDAndCastleID(world.pipe(), &list, 2, 3, false);
    EXPECT_EQ(ids(list), (std::vector<int>{7, 9, 10, 12}));

    EXPECT_EQ(HumanUtil::getCountByCastleID(world.pipe(), 3), 4);
    EXPECT_EQ(HumanUtil::getGuardianCount(world.pipe(), 1), 1);
    EXPECT_EQ(HumanUtil::getGovCommanderCount(world.pipe(), 2), 1);
    EXPECT_EQ(HumanUtil::getMilCommanderCount(world.pipe(), 2), 0);
}

TEST(HumanUtilListTest, AppendingBuildersKeepWhatTheListHeld) {
    FixtureWorld world;
    // Officer 1 is placed in the list first and has to survive each appending call.
    std::vector<Human*> list{world.human(1)};
    HumanUtil::createRouninnListByCastleID(world.pipe(), &list, 0, 6);
    EXPECT_EQ(ids(list), (std::vector<int>{1, 16}));                    // 17 is 15
    HumanUtil::createRouninnListByCastleID(world.pipe(), &list, 0, 99); // an unknown castle adds nothing
    EXPECT_EQ(ids(list), (std::vector<int>{1, 16}));

    HumanUtil::createVassalHuman(world.pipe(), &list, true);
    EXPECT_EQ(ids(list), (std::vector<int>{1, 16, 19, 20}));
    HumanUtil::createHaveVassalHuman(world.pipe(), &list, 1);
    EXPECT_EQ(ids(list), (std::vector<int>{1, 16, 19, 20, 5}));

    // This list goes by the castle an officer is bound for, not the one he stands in: 9 is still
    // at castle 3.
    world.human(9)->setToCastleID(4);
    HumanUtil::createShinkouHuman(world.pipe(), &list, 2, 4);
    EXPECT_EQ(ids(list).back(), 9);

    HumanUtil::removeHumanFromList(&list, world.human(1));
    // This builder does not append. Officers 16, 19, 20, 5 and 9 were still in the list and are
    // gone afterwards.
    HumanUtil::createHumanListByIDList(world.pipe(), &list, {12, 3, 77});
    EXPECT_EQ(ids(list), (std::vector<int>{3, 12})); // database order, unknown ids skipped
}

TEST(HumanUtilListTest, MasterlessPresenceAgreesWithTheMasterlessList) {
    FixtureWorld world;
    // Includes ids without a castle, such as 0 and 99, where both calls have to find nobody.
    for (int castleID : {0, 1, 2, 3, 4, 5, 6, 7, 8, 99}) {
        std::vector<Human*> list;
        HumanUtil::createRouninnListByCastleID(world.pipe(), &list, 0, castleID);
        EXPECT_EQ(HumanUtil::hasRouninnAtCastle(world.pipe(), castleID), !list.empty()) << castleID;
    }
    EXPECT_TRUE(HumanUtil::hasRouninnAtCastle(world.pipe(), 6));
    world.human(16)->setState(STATE_GONE);
    EXPECT_FALSE(HumanUtil::hasRouninnAtCastle(world.pipe(), 6)) << "16 is gone and 17 is 15";
    // A null world gives false instead of being read.
    EXPECT_FALSE(HumanUtil::hasRouninnAtCastle(nullptr, 6));
}

TEST(HumanUtilListTest, NeighbourhoodSkipsRulersAndTheirChildrenButNotEveryoneWhileANationLacksARuler) {
    FixtureWorld world;
    std::vector<Human*> list;
    // Castle 2 borders castles 1, 3 and 4.
    HumanUtil::createHumanListByNeighborhoodCastleId(world.pipe(), &list, 1, 2);
    // The castle asked about and the caller's own officers at castle 1 are left out, and so is 7,
    // who rules nation 2.
    EXPECT_EQ(ids(list), (std::vector<int>{8, 9, 10, 12}));

    world.human(9)->setParentID(7);
    world.nation(3)->setHeadID(0); // a parent id of 0 must not count as a ruler's
    HumanUtil::createHumanListByNeighborhoodCastleId(world.pipe(), &list, 1, 2);
    EXPECT_EQ(ids(list), (std::vector<int>{8, 10, 12}));
}

TEST(HumanUtilQueryTest, BestOfficerByValue) {
    FixtureWorld world;
    // Turns the result into an id, with 0 standing for nobody found.
    const auto pick = [&](HumanParamType type, int nation, int castle, bool highest) {
        const Human* h = HumanUtil::getSelectHuman(world.pipe(), type, nation, castle, highest);
        return h != nullptr ? h->getHumanID() : 0;
    };
    // A castle of 0 searches the whole nation, and so does -1 below. A real castle id narrows the
    // search, which is why castle 2 gives 3 instead of 4.
    EXPECT_EQ(pick(PARAM_POWER, 1, 0, true), 4);
    EXPECT_EQ(pick(PARAM_POWER, 1, 0, false), 6); // the young child is a candidate here
    EXPECT_EQ(pick(PARAM_POWER, 1, 2, true), 3);
    EXPECT_EQ(pick(PARAM_ECONOMY, 2, -1, true), 9);
    // A busy officer is no candidate, so the next strongest, 1, moves up.
    world.human(4)->setWork(true);
    EXPECT_EQ(pick(PARAM_POWER, 1, 0, true), 1);

    world.human(2)->setIntellect(75); // lowest: the first of equals
    world.human(1)->setIntellect(20);
    world.human(5)->setIntellect(20);
    world.human(6)->setIntellect(30);
    EXPECT_EQ(pick(PARAM_INTELLECT, 1, 0, false), 1);

    for (int id : {13, 14}) {
        world.human(id)->setAllegiance(0);
    }
    // Both living officers of nation 3 have 0 here and nobody is returned: a value must be above 0
    // to win the highest.
    EXPECT_EQ(pick(PARAM_ALLEGIANCE, 3, 0, true), 0); // 0 never wins the highest

    EXPECT_EQ(HumanUtil::getMinister(nullptr, world.pipe(), 2, DIPLO_MINISTER), world.human(12));
    // Officer 9 does hold this post, but getMinister does not answer for a commander's post.
    // getCommander finds him in the next check.
    EXPECT_EQ(HumanUtil::getMinister(nullptr, world.pipe(), 2, GOV_COMMANDER), nullptr);
    EXPECT_EQ(HumanUtil::getCommander(nullptr, world.pipe(), 2, GOV_COMMANDER), world.human(9));
    // Nation 0 stands for no nation and has no commander.
    EXPECT_EQ(HumanUtil::getCommander(nullptr, world.pipe(), 0, GOV_COMMANDER), nullptr);
}

TEST(HumanUtilSortTest, TurnOrderIsByPostWithEqualPostsInDatabaseOrder) {
    FixtureWorld world;
    // A copy of the list, so that sorting leaves the database's own order alone.
    std::vector<Human*> order = *world.pipe()->getHumanDatabase()->getContainer();
    // The comparison looks at the post alone, so only a stable sort keeps officers of equal post
    // in database order.
    std::stable_sort(order.begin(), order.end(), HumanUtil::compareHumanPost);
    EXPECT_EQ(ids(order),
              (std::vector<int>{1, 7, 13, 12, 2, 4, 9, 3, 8, 5, 6, 10, 11, 14, 15, 16, 17, 18, 19, 20}));

    // Ties of the first key fall to the second one.
    Human a, b;
    a.setMilitaryPower(500);
    b.setMilitaryPower(500);
    a.setPower(10);
    b.setPower(20);
    // Soldiers are equal at 500, so power decides and the 20 of b comes before the 10 of a.
    EXPECT_TRUE(HumanUtil::compareMilitaryPower(&b, &a));
    EXPECT_FALSE(HumanUtil::compareMilitaryPower(&a, &b));
    a.setPower(20);
    b.setMilitaryPower(600);
    // Now power is equal at 20 and the soldiers decide, 600 before 500.
    EXPECT_TRUE(HumanUtil::comparePower(&b, &a));
    EXPECT_TRUE(HumanUtil::compareHumanPoint(&b, &a));
    b.setEquipment(EQUIP_1);
    // Here b has more soldiers, 600 to 500, yet comes second because the equipment is compared
    // first.
    EXPECT_TRUE(HumanUtil::compareEquipAndMilitaryPower(&a, &b)); // lower equipment first
}

// Gives each test a fresh world and short forms for its calls, so the tests read as officer
// numbers and posts.
class GrantHumanPostTest : public ::testing::Test {
protected:
    // A second officer of 0 is passed on as null, which means that no partner is named.
    void grant(int a, int b, HumanPost post) {
        HumanUtil::grantHumanPost(world.pipe(), world.human(a), b != 0 ? world.human(b) : nullptr, post);
    }
    int masterOf(int castle) { return world.castle(castle)->getCastleMasterID(); }
    HumanPost postOf(int human) { return world.human(human)->getPost(); }

    FixtureWorld world;
};

TEST_F(GrantHumanPostTest, NoneFreesTheCastleTheGuardianMastersNotTheOneHeStandsIn) {
    // His own castle is 2. It has to be found by its master's id, because clearing the castle he
    // stands in would take castle 4 away from 8.
    world.human(3)->setCastleID(4); // sent out while at war; castle 4 is guarded by 8
    grant(3, 0, NONE);
    EXPECT_EQ(masterOf(2), 0);
    EXPECT_EQ(masterOf(4), 8);
    // Taking his post away also takes him out of his nation.
    EXPECT_EQ(world.human(3)->getMasterID(), 0);
    EXPECT_EQ(postOf(3), NONE);
}

TEST_F(GrantHumanPostTest, NormalAndMasterChangeOnlyThePost) {
    // These two posts skip the castle handling that a guardian or commander goes through: officer
    // 5 stays where he is.
    grant(5, 0, MASTER);
    grant(3, 0, NORMAL);
    EXPECT_EQ(postOf(5), MASTER);
    EXPECT_EQ(postOf(3), NORMAL);
    EXPECT_EQ(masterOf(2), 3); // kept as it was: a demoted master keeps his castle's mark
    EXPECT_EQ(world.human(5)->getCastleID(), 2);
}

TEST_F(GrantHumanPostTest, GuardianReplacingAHolderTakesHisCastleAndHisOfficers) {
    // Officer 4 stood in castle 1. He moves to castle 2, the former guardian drops to NORMAL, and
    // the active officers linked to that guardian now point to 4.
    grant(4, 3, GUARDIAN);
    EXPECT_EQ(postOf(4), GUARDIAN);
    EXPECT_EQ(postOf(3), NORMAL);
    EXPECT_EQ(masterOf(2), 4);
    EXPECT_EQ(world.human(4)->getCastleID(), 2);
    EXPECT_EQ(world.human(5)->getGuardianID(), 4);
    EXPECT_EQ(world.human(6)->getGuardianID(), 0); // not active
}

TEST_F(GrantHumanPostTest, GuardianGetsAVacantCastleAndStaysAtHisWar) {
    // The war has to exist before the grant, since it is what keeps officer 5 from moving to his
    // new castle.
    world.addWar(3, 2, {5}, {7});
    grant(5, 0, GUARDIAN);
    // Castle 1 is the one castle of the nation without a master, so it is given without displacing
    // anyone.
    EXPECT_EQ(masterOf(1), 5);
    EXPECT_EQ(world.human(5)->getCastleID(), 2); // at war: the castle is his, he is not there
    EXPECT_EQ(masterOf(2), 3);
}

TEST_F(GrantHumanPostTest, GuardianWithoutVacancyReplacesTheLeastExperiencedGuardian) {
    // Fills the vacancy with someone who is not a guardian. Officer 3 is then the one guardian who
    // can be replaced.
    world.castle(1)->setCastleMasterID(2);
    grant(5, 0, GUARDIAN);
    EXPECT_EQ(masterOf(2), 5);
    EXPECT_EQ(postOf(3), NORMAL);
    EXPECT_EQ(world.human(1)->getGuardianID(), 5);

    // Guardians at the top of their merit are never replaced.
    FixtureWorld other;
    other.castle(1)->setCastleMasterID(2);
    other.human(3)->setJobExp(10000);
    HumanUtil::grantHumanPost(other.pipe(), other.human(5), nullptr, GUARDIAN);
    // He gets the post without a castle, so a guardian is not always the master of one.
    EXPECT_EQ(other.human(5)->getPost(), GUARDIAN);
    EXPECT_EQ(other.castle(2)->getCastleMasterID(), 3);
    EXPECT_EQ(other.human(3)->getPost(), GUARDIAN);
}

TEST_F(GrantHumanPostTest, CommanderHandsHisCastleToTheGivenOfficer) {
    // Officer 3 gives up castle 2 when he rises. Naming officer 5 makes him guardian there, and
    // the links of the nation's officers go from 3 to 5.
    grant(3, 5, GOV_COMMANDER);
    EXPECT_EQ(postOf(3), GOV_COMMANDER);
    EXPECT_EQ(postOf(5), GUARDIAN);
    EXPECT_EQ(masterOf(2), 5);
    EXPECT_EQ(world.human(2)->getGuardianID(), 5);
}

TEST_F(GrantHumanPostTest, CommanderSwapsWithThePresentHolderOrLeavesTheCastleEmpty) {
    // With no partner named, the present commander takes over what 3 leaves behind: both the
    // guardian's post and castle 2.
    grant(3, 0, MIL_COMMANDER); // 4 held it
    EXPECT_EQ(postOf(3), MIL_COMMANDER);
    EXPECT_EQ(postOf(4), GUARDIAN);
    EXPECT_EQ(masterOf(2), 4);
    EXPECT_EQ(world.human(4)->getCastleID(), 1); // the holder does not move

    FixtureWorld other;
    // With neither a partner nor a present holder nobody can take over, so castle 2 is left
    // without a master.
    HumanUtil::grantHumanPost(other.pipe(), other.human(3), nullptr, GOV_COMMANDER); // nobody holds it
    EXPECT_EQ(other.castle(2)->getCastleMasterID(), 0);
}

TEST_F(GrantHumanPostTest, MinisterSwapsPostsWithThePresentHolder) {
    grant(5, 0, GOV_MINISTER);
    EXPECT_EQ(postOf(5), GOV_MINISTER);
    EXPECT_EQ(postOf(2), NORMAL);
    // Builds on the grant above: 5 is minister now and receives the guardian's post from 3. Only
    // the posts are swapped, so 5 is a guardian while 3 is still the master of castle 2.
    grant(3, 0, GOV_MINISTER);
    EXPECT_EQ(postOf(5), GUARDIAN);
    EXPECT_EQ(masterOf(2), 3); // no castle changes hands
}

TEST(HumanUtilChangeTest, AppointmentDismissalAndSendingAway) {
    FixtureWorld world;
    HumanUtil::appointmentHuman(world.pipe(), 1, world.human(18));
    EXPECT_EQ(world.human(18)->getMasterID(), 1);
    EXPECT_EQ(world.human(18)->getPost(), NORMAL);

    // Officer 3 was the guardian of castle 2, so the castle has to lose its master together with
    // him.
    HumanUtil::dismissalHuman(world.pipe(), 1, world.human(3));
    EXPECT_EQ(world.human(3)->getMasterID(), 0);
    EXPECT_EQ(world.castle(2)->getCastleMasterID(), 0);

    std::vector<Human*> garrison{world.human(2), world.human(4)};
    // Castle 1 is next to castle 2 and belongs to the same nation, so the officers have somewhere
    // to go and the result is true.
    EXPECT_TRUE(HumanUtil::awayHuman(world.pipe(), 2, &garrison)); // castle 1 is the first of nation 1
    EXPECT_EQ(world.human(4)->getCastleID(), 1);

    // A merit above 0, so that the reset further down can be seen.
    world.human(14)->setJobExp(700);
    std::vector<Human*> cornered{world.human(14)};
    // With no neighbouring castle of his own nation he cannot retreat. He loses his nation, post
    // and merit but stays at castle 5, and the result is false.
    EXPECT_FALSE(HumanUtil::awayHuman(world.pipe(), 5, &cornered)); // castles 4 and 6 are foreign
    EXPECT_EQ(world.human(14)->getMasterID(), 0);
    EXPECT_EQ(world.human(14)->getPost(), NONE);
    EXPECT_EQ(world.human(14)->getJobExp(), 0);
    EXPECT_EQ(world.human(14)->getCastleID(), 5);
}

TEST(HumanUtilChangeTest, PayFollowsThePostOfEveryEnabledOfficer) {
    FixtureWorld world;
    // Neither 9 nor 8 is a pay for any post, so these two values show that both officers were
    // passed over.
    world.human(15)->setOfficialPay(9); // dead
    world.human(19)->setOfficialPay(8); // not in play
    HumanUtil::updateOfficialPay(world.pipe());
    struct Case {
        int human;
        int pay;
    };
    // From no post up to ruler: 0, 20 for NORMAL, 40 for a guardian, 70 for commanders, 150 for
    // ministers and 300 for the ruler.
    for (const Case c : {Case{16, 0}, Case{5, 20}, Case{3, 40}, Case{9, 70}, Case{4, 70}, Case{2, 150},
                         Case{12, 150}, Case{1, 300}, Case{15, 9}, Case{19, 8}}) {
        EXPECT_EQ(world.human(c.human)->getOfficialPay(), c.pay) << "officer " << c.human;
    }
}

TEST(HumanUtilChangeTest, PayTotalsCountTheYoungOfficersWhoAreNotRulersOrTheirChildren) {
    FixtureWorld world;
    // The totals add up the pay stored with each officer, so it has to be set first.
    HumanUtil::updateOfficialPay(world.pipe());
    // Nation 2: only 10 (16) and 11 (15) are 16 or younger.
    EXPECT_EQ(HumanUtil::getOfficialPayTotal(world.pipe(), 2), 40);
    EXPECT_EQ(HumanUtil::getOfficialPayTotalByCastleID(world.pipe(), 2, 4), 20);
    EXPECT_EQ(HumanUtil::getOfficialPayTotal(world.pipe(), 1), 0); // 6 is the ruler's child
}

TEST(HumanUtilRandomTest, VassalCandidateValuesAreDrawnInTheirOrder) {
    Human candidate;
    // Post and state start with other values, so the checks for NONE and STATE_NOT_IN_PLAY show
    // that the call resets them.
    candidate.setPost(MASTER);
    candidate.setState(STATE_HEALTHY);
    srand48(2024);
    HumanUtil::createRandomValueHuman(&candidate);
    // The number that follows the last draw of the call. The final check compares it to find a
    // draw too many or too few.
    const long afterwards = lrand48();

    srand48(2024);
    const auto draw = [](int n) { return static_cast<int>(lrand48() % n); };
    // Each variable in a declaration is fully initialised before the next, so the draws happen in
    // the order written. That order has to match createRandomValueHuman.
    const int power = draw(100) + 1, diplomacy = draw(100) + 1, intellect = draw(100) + 1,
              economy = draw(100) + 1;
    // The ranges that follow are 500 to 800 soldiers in steps of 100, equipment 0 to 3, level 1 to
    // 10, allegiance 70 to 89, pay 7 to 10, luck 1 to 100 and face 1 to 43.
    const int soldiers = draw(4) * 100 + 500, equipment = draw(4), level = draw(10) + 1,
              allegiance = draw(20) + 70, pay = draw(4) + 7, luck = draw(100) + 1, face = draw(43) + 1;

    EXPECT_EQ(candidate.getPower(), power);
    EXPECT_EQ(candidate.getDiplomacy(), diplomacy);
    EXPECT_EQ(candidate.getIntellect(), intellect);
    EXPECT_EQ(candidate.getEconomy(), economy);
    // This value and the life of 1000 are fixed and take no draw, which is why they are missing
    // from the replay.
    EXPECT_EQ(candidate.getGoodAndEvil(), 0);
    EXPECT_EQ(candidate.getMilitaryPower(), soldiers);
    EXPECT_EQ(candidate.getLife(), 1000);
    EXPECT_EQ(candidate.getEquipment(), equipment);
    EXPECT_EQ(candidate.getEquipmentLevel(), level);
    EXPECT_EQ(candidate.getAllegiance(), allegiance);
    EXPECT_EQ(candidate.getOfficialPay(), pay);
    EXPECT_EQ(candidate.getState(), STATE_NOT_IN_PLAY);
    EXPECT_EQ(candidate.getLuck(), luck);
    EXPECT_EQ(candidate.getPost(), NONE);
    EXPECT_EQ(candidate.getFace(), face);
    EXPECT_EQ(lrand48(), afterwards); // eleven draws, no more
}

TEST(HumanUtilRandomTest, MasterlessOfficersWanderAlongTheRoads) {
    for (long seed : {1L, 2L, 3L, 4L, 5L, 6L}) {
        FixtureWorld world;
        world.human(18)->dead(); // only 16, at castle 6 (roads to 5 and 1), wanders; 17 is too young
        srand48(seed);
        HumanUtil::shuffleRouninn(nullptr, world.pipe());
        srand48(seed);
        // One draw in five keeps him where he is. The second draw, which picks the road, is made
        // only when he moves, so the replay must not take it in advance.
        const bool moves = lrand48() % 5 != 0;
        const int expected = moves ? (lrand48() % 2 == 0 ? 5 : 1) : 6;
        EXPECT_EQ(world.human(16)->getCastleID(), expected) << seed;
        EXPECT_EQ(world.human(17)->getCastleID(), 6);
    }
}

TEST(HumanUtilRandomTest, WandererWhoMovesOnToALaterCastleMayMoveAgainThere) {
    for (long seed = 1; seed <= 12; ++seed) {
        FixtureWorld world;
        world.human(16)->dead(); // only 18, at castle 2, wanders
        srand48(seed);
        HumanUtil::shuffleRouninn(nullptr, world.pipe());

        // Castles in database order; each lists the wanderers standing there when its turn comes.
        srand48(seed);
        int at = 2;
        for (int castle = 1; castle <= 6; ++castle) {
            // The position is tested first, so a castle without the wanderer uses up no draw.
            // Where he does stand, a multiple of 5 keeps him there.
            if (at != castle || lrand48() % 5 == 0) {
                continue;
            }
            std::vector<int> roads;
            world.pipe()->getCastlePathwayDatabase()->createNeighboringCastleIDList(&roads, castle);
            // Changing the position inside the loop is what allows a second move. From castle 2 he
            // may go to 4 and be drawn again when 4 has its turn, but after going to 1 he is done,
            // since 1 has already passed.
            at = roads[static_cast<size_t>(lrand48() % static_cast<long>(roads.size()))];
        }
        EXPECT_EQ(world.human(18)->getCastleID(), at) << seed;
    }
}

TEST(HumanUtilRandomTest, UnhealthyOfficersRecoverTwoTimesInThree) {
    FixtureWorld world;
    world.human(10)->setState(STATE_UNHEALTHY);
    // A sick officer recovers by the same rule as the unhealthy ones, and without luck keeps his
    // own state.
    world.human(12)->setState(STATE_SICK);
    world.human(14)->setState(STATE_UNHEALTHY);
    srand48(31);
    HumanUtil::repairHuman(world.pipe()->getHumanDatabase());
    srand48(31);
    for (int id : {10, 12, 14}) { // one draw each, in database order
        const HumanStatus before = id == 12 ? STATE_SICK : STATE_UNHEALTHY;
        // A remainder of 1 or 2 heals and 0 does not. The healthy officers between these three
        // take no draw, or the replay would go out of step.
        EXPECT_EQ(world.human(id)->getState(), lrand48() % 3 != 0 ? STATE_HEALTHY : before) << id;
    }
    EXPECT_EQ(world.human(15)->getState(), STATE_DEAD);
}

TEST(HumanUtilChangeTest, GuardianLinksFollowTheNationsActiveOfficers) {
    FixtureWorld world;
    // Officer 8 belongs to nation 2, so that nation's active officers now point to 9, including 8
    // and 9 themselves. Officer 11 is too young to be active and 3 serves another nation, so both
    // keep 0.
    HumanUtil::changeParentGuardian(world.pipe(), 8, 9);
    for (int id : {7, 8, 9, 10, 12}) {
        EXPECT_EQ(world.human(id)->getGuardianID(), 9) << id;
    }
    EXPECT_EQ(world.human(11)->getGuardianID(), 0);
    EXPECT_EQ(world.human(3)->getGuardianID(), 0);

    PlayerAttribute* player = PlayerAttribute::create(world.pipe());
    player->setSelfHumanID(10);
    // The result is found through the player's own officer: 10 points to 9. A link of 0 means no
    // guardian and gives null.
    EXPECT_EQ(HumanUtil::getParentGuardian(player, world.pipe()), world.human(9));
    world.human(10)->setGuardianID(0);
    EXPECT_EQ(HumanUtil::getParentGuardian(player, world.pipe()), nullptr);
}

} // namespace
} // namespace Holvaren::Qel::Human
