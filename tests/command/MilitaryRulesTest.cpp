// The computer rules of the attack advice, the attack order and the move, run as the computer turn runs
// them (create, set the officer, getError, executeAI) on the fixture world with a running main screen.
//
// Nation 1 holds castles 1 and 2 on its border and 7 inside. Castle 1 borders the unowned castle 6; castle 2
// borders castles 3 and 4 of nation 2, in that road order.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "command/AttackAdvise.h"
#include "command/AttackOrder.h"
#include "command/Move.h"
#include "command/RulesWorld.h"
#include "gameevent/GameEventDatabase.h"
#include "gameevent/GameEventReader.h"
#include "model/DatabasePipe.h"
#include "model/castlepathway/CastlePathway.h"
#include "model/castlepathway/CastlePathwayDatabase.h"
#include "model/fixtures/TestHome.h"
#include "stream/Notification.h"

namespace Holvaren::Qel::Test {
namespace {

using Command::COMMAND_ERROR_NONE;

// Holds one world at a time. Tests that run several cases call reset() before each, so no case
// sees the soldiers, wars or targets left by the one before.
class MilitaryRulesTest : public ::testing::Test {
protected:
    // The body runs before the members are destroyed, so the world goes first and the pool is
    // drained while home still exists.
    ~MilitaryRulesTest() override {
        w.reset();
        stage::ReleasePool::instance().drain();
    }
    // The old world is dropped and the pool drained before the new one is built. A plain
    // assignment would build the second world while the first still lives. Pointers taken from the
    // old world are dangling after this call.
    void reset() {
        w.reset();
        stage::ReleasePool::instance().drain();
        w = std::make_unique<RulesWorld>();
    }
    War::WarDatabase* wars() { return w->pipe()->getWarDatabase(); }
    // Gives the castle ids in the order of the nation's target list, so comparisons with it also
    // check which entries were dropped and that the rest kept their order.
    std::vector<int> targetCastles(int nation) {
        std::vector<int> ids;
        for (const auto& target : *w->nation(nation)->getTargetContainer()) {
            ids.push_back(target.castleID);
        }
        return ids;
    }

    // Declared before w, so it is set up before the first world is built and outlives the last
    // one.
    Fixtures::TestHome home;
    std::unique_ptr<RulesWorld> w = std::make_unique<RulesWorld>();
};

// The rule works in two steps: it picks the nation's border castle with the most soldiers, then
// the weakest foreign castle next to it, and adds that to the ruler's target list.
TEST_F(MilitaryRulesTest, AttackAdviceNamesTheWeakestNeighbourOfTheStrongestBorderCastle) {
    // Castle 1 is the strongest (6500): its one foreign neighbour is the unowned castle 6.
    w->human(RulesWorld::kPlayer)->setPost(Human::MASTER);
    ASSERT_EQ(w->runAI(Command::AttackAdvise::create(), 1), COMMAND_ERROR_NONE);
    const auto* targets = w->nation(1)->getTargetContainer();
    ASSERT_EQ(targets->size(), 1U);
    EXPECT_EQ(targets->at(0).nationID, 0);
    EXPECT_EQ(targets->at(0).castleID, 6);
    EXPECT_EQ(targets->at(0).value, 6);
    // Giving advice costs the ruler 100 of his 800 life.
    EXPECT_EQ(w->human(1)->getLife(), 700);
    // A ruling player hears of any nation's advice.
    EXPECT_EQ(w->attributes()->getNotification(Stream::NOTIFICATION_TYPE_ATTACK_ADVICE).type,
              Stream::NOTIFICATION_TYPE_ATTACK_ADVICE);

    // Castle 2 strongest; castles 3 and 4 equal: the later in road order.
    w->setSoldiers({{1, 0}, {2, 0}, {4, 0}, {7, 400}, {9, 0}, {10, 0}, {12, 0}, {8, 400}, {11, 0}});
    ASSERT_EQ(w->runAI(Command::AttackAdvise::create(), 1), COMMAND_ERROR_NONE);
    // The second advice is appended, and the entry for castle 6 stays in front of it.
    ASSERT_EQ(targets->size(), 2U);
    EXPECT_EQ(targets->at(1).castleID, 4);
    EXPECT_EQ(targets->at(1).nationID, 2);
}

// An advice that finds no castle is not an error. The command still returns COMMAND_ERROR_NONE,
// but the target list, the ruler's life and the notification stay untouched.
TEST_F(MilitaryRulesTest, AttackAdviceWithoutAUsableCastleGivesNothingAndCostsNothing) {
    struct Case {
        const char* what;
        std::function<void(RulesWorld&)> setUp;
    };
    const Case cases[] = {
        {"no soldiers on the border",
         [](RulesWorld& r) {
             r.setSoldiers({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}});
         }},
        {"every neighbour stronger",
         [](RulesWorld& r) {
             // The player's 100 soldiers make castle 2 the strongest border castle, so it is
             // chosen, but both of its neighbours hold more.
             r.setSoldiers({{1, 0}, {2, 0}, {4, 0}, {3, 100}, {5, 0}});
         }},
        {"every neighbour allied",
         [](RulesWorld& r) {
             // Emptying castle 1 matters here: otherwise it would be chosen and its unowned
             // neighbour, castle 6, would be a valid target in spite of the alliance.
             r.setSoldiers({{1, 0}, {2, 0}, {4, 0}});
             r.pipe()->getDiplomacyDatabase()->setState(1, 2, Diplomacy::DIPLOMACY_STATE_ALIANCE);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        w->human(RulesWorld::kPlayer)->setPost(Human::MASTER);
        c.setUp(*w);
        ASSERT_EQ(w->runAI(Command::AttackAdvise::create(), 1), COMMAND_ERROR_NONE);
        EXPECT_TRUE(w->nation(1)->getTargetContainer()->empty());
        EXPECT_EQ(w->human(1)->getLife(), 800);
        EXPECT_EQ(w->attributes()->getNotification(Stream::NOTIFICATION_TYPE_ATTACK_ADVICE).type,
                  Stream::NOTIFICATION_TYPE_NONE);
    }
}

// The two runs lie on both sides of the limit. The four strongest bring 500 + 300 + 200 + 100 =
// 1100; against 1400 they need 1120 and are refused, against 1375 they need exactly 1100 and may
// attack.
TEST_F(MilitaryRulesTest, AttackOrderNeedsFourFifthsOfTheCastlesSoldiersFromItsFourStrongest) {
    for (int defending : {1400, 1375}) {
        SCOPED_TRACE(defending);
        reset();
        // Candidates at castle 2 against castle 3: 500, 300 (the player), 200, 100 and 90 soldiers.
        w->addOfficer(21, 1, 2, 200);
        w->addOfficer(22, 1, 2, 100);
        // The fifth candidate must not count: with his 90 the sum would be 1190 and the attack on
        // 1400 would go through.
        w->addOfficer(23, 1, 2, 90);
        // The other defenders of castle 3 get zero, so officer 7 alone brings the castle's whole
        // strength.
        w->setSoldiers({{5, 500}, {3, 300}, {7, defending}, {9, 0}, {10, 0}, {12, 0}});
        // A fifth defender of lowest rank, and defender 9 already fighting elsewhere.
        w->world.addHuman(24, "Low", 2, 3, Human::NORMAL, 170, 10, 10, 10, 10, 10, 0);
        w->world.addWar(5, 4, {9}, {13});
        w->nation(1)->addTarget(2, 3, 6);

        ASSERT_EQ(w->runAI(Command::AttackOrder::create(), 1), COMMAND_ERROR_NONE);
        EXPECT_EQ(w->human(1)->getLife(), 700); // committed, war or not
        if (defending == 1400) {
            // 1100 is below 1120.
            EXPECT_FALSE(wars()->isNowWar(3));
            // A target that was too strong stays on the list for a later order.
            EXPECT_EQ(targetCastles(1), std::vector<int>{3});
            EXPECT_EQ(w->attributes()->getCount(PlayerAttribute::JOIN_BATTLE_COUNT), 0);
            continue;
        }
        // The war added in the setup has id 1, so the one opened by the order is number 2.
        War::War* war = wars()->getWarByID(2);
        ASSERT_NE(war, nullptr);
        EXPECT_EQ(war->getCastleID(), 3);
        EXPECT_EQ(war->getSrcCastleID(), 2);
        EXPECT_EQ(war->getAttackerNationID(), 1);
        EXPECT_EQ(war->getDefenderNationID(), 2);
        // Attackers are stored from the most soldiers to the fewest, and officer 23 is left out as
        // the fifth.
        EXPECT_EQ(*war->getAttacker(), (std::vector<int32_t>{5, 3, 21, 22}));
        // By (power + intellect) x 100 + soldiers: 7, 9, 12, 10, 24; 9 is at war and 24 does not step up.
        EXPECT_EQ(*war->getDefender(), (std::vector<int32_t>{7, 12, 10}));
        EXPECT_TRUE(targetCastles(1).empty());
        EXPECT_EQ(w->attributes()->getNotification(Stream::NOTIFICATION_TYPE_WAR_JOINED).param1, 2);
        // The player is officer 3, one of the attackers, so the battle is counted for him.
        EXPECT_EQ(w->attributes()->getCount(PlayerAttribute::JOIN_BATTLE_COUNT), 1);
    }
}

// One order works through the whole list. Each usable entry opens a war with the free officers of
// a border castle next to it, so castle 1 serves castle 6 and castle 2 serves castle 3.
TEST_F(MilitaryRulesTest, AttackOrderOpensAWarOnEveryListedTargetWithOfficersNotYetAtWar) {
    // Castle 6 (no soldiers) and a weakened castle 3; a gone castle, an own, an allied-to-be and a besieged
    // castle in the list as well.
    w->setSoldiers({{7, 100}, {9, 100}, {10, 100}, {12, 100}});
    w->nation(1)->addTarget(0, 99, 6);
    w->nation(1)->addTarget(1, 2, 6);
    w->nation(1)->addTarget(0, 6, 6);
    w->nation(1)->addTarget(2, 3, 6);
    w->nation(1)->addTarget(3, 5, 6);
    // This war puts castle 5 under siege before the order runs, so its entry is passed over but
    // kept.
    w->world.addWar(5, 4, {8}, {13});
    ASSERT_EQ(w->runAI(Command::AttackOrder::create(), 1), COMMAND_ERROR_NONE);

    std::vector<War::War*> onSix;
    wars()->getWarByCastleID(6, &onSix);
    ASSERT_EQ(onSix.size(), 1U);
    EXPECT_EQ(*onSix[0]->getAttacker(), (std::vector<int32_t>{1, 4, 2}));
    EXPECT_EQ(onSix[0]->getSrcCastleID(), 1);
    EXPECT_EQ(onSix[0]->getDefenderNationID(), 0);
    // An unowned castle without soldiers can be attacked too; the war then has nation 0 and no
    // defenders.
    EXPECT_TRUE(onSix[0]->getDefender()->empty());
    std::vector<War::War*> onThree;
    wars()->getWarByCastleID(3, &onThree);
    ASSERT_EQ(onThree.size(), 1U);
    // The four defenders have 400 soldiers together, so 320 are enough, and castle 2 brings far
    // more.
    EXPECT_EQ(*onThree[0]->getAttacker(), (std::vector<int32_t>{3, 5}));
    // Both opened targets gone, the gone castle dropped, the others kept.
    EXPECT_EQ(targetCastles(1), (std::vector<int>{2, 5}));

    // An allied castle stays listed and is not attacked.
    reset();
    w->pipe()->getDiplomacyDatabase()->setState(1, 2, Diplomacy::DIPLOMACY_STATE_ALIANCE);
    // With no soldiers in castle 3, strength cannot be what holds the attack back; the alliance is
    // the one remaining reason.
    w->setSoldiers({{7, 0}, {9, 0}, {10, 0}, {12, 0}});
    w->nation(1)->addTarget(2, 3, 6);
    ASSERT_EQ(w->runAI(Command::AttackOrder::create(), 1), COMMAND_ERROR_NONE);
    // Castle 6 is not attacked either. A list with an entry, even one that cannot be used now,
    // keeps the order from turning to the neighbours of the border as it does with an empty list.
    EXPECT_EQ(wars()->getCount(), 0);
    EXPECT_EQ(targetCastles(1), std::vector<int>{3});
}

// The same four fifths apply without a list: castle 3 would need 4000 soldiers against the 2800 of
// castle 2, castle 4 needs 1440.
TEST_F(MilitaryRulesTest, AttackOrderWithoutTargetsTriesEveryNeighbourOfTheBorder) {
    // From castle 1: castle 6 with the officers of castle 1. From castle 2: castle 3 (5000) is too strong for
    // castle 2's 2800, castle 4 (1800) is not.
    ASSERT_EQ(w->runAI(Command::AttackOrder::create(), 1), COMMAND_ERROR_NONE);
    ASSERT_EQ(wars()->getCount(), 2);
    std::vector<War::War*> onSix;
    wars()->getWarByCastleID(6, &onSix);
    std::vector<War::War*> onFour;
    wars()->getWarByCastleID(4, &onFour);
    ASSERT_EQ(onSix.size(), 1U);
    ASSERT_EQ(onFour.size(), 1U);
    EXPECT_EQ(*onSix[0]->getAttacker(), (std::vector<int32_t>{1, 4, 2}));
    EXPECT_EQ(*onFour[0]->getAttacker(), (std::vector<int32_t>{3, 5}));
    EXPECT_EQ(*onFour[0]->getDefender(), (std::vector<int32_t>{8}));
    // The sum leaves open which of the two wars was opened first.
    EXPECT_EQ(onSix[0]->getWarID() + onFour[0]->getWarID(), 3); // ids 1 and 2
    // The order is paid once, 100 life, however many wars it opens.
    EXPECT_EQ(w->human(1)->getLife(), 700);
}

// Calls beginWar directly with lists that have gaps. The first officer who is present decides the
// source castle, and the gaps do not reach the war's attacker list.
TEST_F(MilitaryRulesTest, BeginWarPassesOverEmptyPlacesAndNeedsAnOfficer) {
    Command::AttackOrder* order = Command::AttackOrder::create();
    order->setHuman(w->human(1));
    const std::vector<Human::Human*> none(4, nullptr);
    order->beginWar(3, &none);
    EXPECT_EQ(wars()->getCount(), 0);

    const std::vector<Human::Human*> places{nullptr, w->human(4), nullptr, w->human(5)};
    order->beginWar(3, &places);
    ASSERT_EQ(wars()->getCount(), 1);
    EXPECT_EQ(wars()->getWar(0)->getSrcCastleID(), 1); // officer 4's castle, not officer 5's
    EXPECT_EQ(*wars()->getWar(0)->getAttacker(), (std::vector<int32_t>{4, 5}));

    // Officer 2 is free to fight, so it is the castle id 42, which the world does not have, that
    // keeps the war from opening.
    const std::vector<Human::Human*> toNowhere{w->human(2)};
    order->beginWar(42, &toNowhere);
    EXPECT_EQ(wars()->getCount(), 1);
}

// Some cases break two rules at once to fix which error is reported: lack of life comes before
// being at war, and being at war comes before having no castle to go to.
TEST_F(MilitaryRulesTest, MoveRefusesAnOfficerAtWarAndAPlayerWithNowhereToGo) {
    struct Case {
        const char* what;
        int officer;
        std::function<void(RulesWorld&)> setUp;
        int expected;
    };
    const Case cases[] = {
        {"at war, able to pay", 1, [](RulesWorld& r) { r.world.addWar(3, 1, {1}, {7}); },
         Command::COMMAND_ERROR_IN_WAR},
        {"at war and short of life", 1,
         [](RulesWorld& r) {
             r.world.addWar(3, 1, {1}, {7});
             // 50 is exactly what a move costs, and it is already too little: life has to be above
             // the price.
             r.human(1)->setLife(50);
         },
         Command::COMMAND_ERROR_LIFE},
        {"the player in his nation's only castle", RulesWorld::kPlayer,
         [](RulesWorld& r) {
             // With castles 1 and 7 given away, castle 2, where the player stands, is the last one
             // of nation 1.
             r.castle(1)->setNationID(2);
             r.castle(7)->setNationID(2);
         },
         Command::COMMAND_ERROR_NO_CASTLE_TO_MOVE},
        {"the player there and at war", RulesWorld::kPlayer,
         [](RulesWorld& r) {
             r.castle(1)->setNationID(2);
             r.castle(7)->setNationID(2);
             r.world.addWar(3, 2, {3}, {7});
         },
         Command::COMMAND_ERROR_IN_WAR},
        {"a computer officer alone in his nation's castle", 13, [](RulesWorld&) {}, COMMAND_ERROR_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        c.setUp(*w);
        Command::Move* move = Command::Move::create();
        move->setHuman(w->human(c.officer));
        EXPECT_EQ(move->getError(), c.expected);
    }

    // Where the player may go: his nation's castles, or every castle without a post; never his own.
    reset();
    auto castlesFor = [this](int officer) {
        // The list of castles is a matter for the player, so each officer is made the player
        // before he is asked.
        w->attributes()->setSelfHumanID(officer);
        Command::Move* move = Command::Move::create();
        move->setHuman(w->human(officer));
        EXPECT_EQ(move->getError(), COMMAND_ERROR_NONE);
        std::vector<int> ids;
        for (const Castle::Castle* castle : move->getCanMoveCastles()) {
            ids.push_back(castle->getCastleID());
        }
        return ids;
    };
    // Officer 3 belongs to nation 1 and stands in castle 2, which leaves 1 and 7 of its three
    // castles. Officer 18 is offered all seven except castle 2.
    EXPECT_EQ(castlesFor(3), (std::vector<int>{1, 7}));
    EXPECT_EQ(castlesFor(18), (std::vector<int>{1, 3, 4, 5, 6, 7}));
}

// Each post has its own rule for the destination, and some of them draw a random number. The rows
// fix the draws, so every branch is reached on purpose and not by luck.
TEST_F(MilitaryRulesTest, ComputerMoveFollowsThePostsRule) {
    struct Case {
        const char* what;
        int officer;
        std::function<void(RulesWorld&)> setUp;
        // The predicate must ask for the same ranges in the same order as the rule does. A draw
        // added to or removed from the move changes which seed fits, and the row then tests
        // another branch.
        std::function<bool()> draws; // what the seed's first draws must be
        int castle;                  // where he stands afterwards
        // Tells whether the move was paid for. It is true even when the chosen castle is the one
        // he already stands in.
        bool moved;
    };
    // The rows differ in how far chance goes: a NORMAL officer draws from 3 to choose between the
    // weakest castle and the border, a ruler moves on a 0 out of 100, while the minister and the
    // GUARDIAN go to a fixed place.
    const Case cases[] = {
        {"masterless: a random neighbour", 16, [](RulesWorld&) {}, [] { return drawOf(2) == 1; }, 1, true},
        {"NORMAL, draw 1 or 2: a reachable border castle", 5, [](RulesWorld&) {},
         [] { return drawOf(3) != 0 && drawOf(1) == 0; }, 1, true},
        {"NORMAL, draw 0: the weakest castle, even his own", 5,
         [](RulesWorld& r) {
             // Officer 4 makes castle 7 hold more than the 100 left in castle 2, so the weakest
             // castle is officer 5's own. He stays there and still pays.
             r.human(4)->setCastleID(7);
             r.setSoldiers({{5, 0}, {3, 100}});
         },
         [] { return drawOf(3) == 0; }, 2, true},
        {"GUARDIAN away from his castle", 8, [](RulesWorld& r) { r.human(8)->setCastleID(3); },
         [] { return true; }, 4, true},
        {"minister: to the ruler", 2, [](RulesWorld& r) { r.human(1)->setCastleID(2); }, [] { return true; },
         2, true},
        {"minister beside the ruler", 2, [](RulesWorld&) {}, [] { return true; }, 1, false},
        {"MIL_COMMANDER: a reachable border castle", 4, [](RulesWorld&) {}, [] { return drawOf(1) == 0; }, 2,
         true},
        // From castle 7 both border castles 2 and 1 are in reach; the draw picks in the border list's order.
        {"MIL_COMMANDER behind the border, draw 0", 4, [](RulesWorld& r) { r.human(4)->setCastleID(7); },
         [] { return drawOf(2) == 0; }, 2, true},
        {"MIL_COMMANDER behind the border, draw 1", 4, [](RulesWorld& r) { r.human(4)->setCastleID(7); },
         [] { return drawOf(2) == 1; }, 1, true},
        {"MIL_COMMANDER with no border castle in reach", 4,
         [](RulesWorld& r) {
             r.human(4)->setCastleID(7);
             // Raising the cost of this one pathway to 11 is enough to put both border castles out
             // of reach, so he stays in castle 7 and pays nothing.
             r.pipe()->getCastlePathwayDatabase()->getCastlePathwayByID(8)->setCost(11);
         },
         [] { return true; }, 7, false},
        {"ruler, draw 0", 1, [](RulesWorld&) {}, [] { return drawOf(100) == 0 && drawOf(1) == 0; }, 2, true},
        {"ruler, any other draw", 1, [](RulesWorld&) {}, [] { return drawOf(100) != 0; }, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        c.setUp(*w);
        // The seed is searched for after the setup and handed to runAI, which starts the move from
        // it, so the move sees the same first draws as the predicate.
        const long seed = seedWhere(c.draws);
        ASSERT_EQ(w->runAI(Command::Move::create(), c.officer, seed), COMMAND_ERROR_NONE);
        EXPECT_EQ(w->human(c.officer)->getCastleID(), c.castle);
        // A move costs 50 life, 800 to 750; an officer who has nowhere to go keeps all of it.
        EXPECT_EQ(w->human(c.officer)->getLife(), c.moved ? 750 : 800);
    }
    // The weakest castle's master becomes his guardian.
    reset();
    w->human(4)->setCastleID(7);
    w->setSoldiers({{5, 0}, {3, 100}});
    w->runAI(Command::Move::create(), 5, seedWhere([] { return drawOf(3) == 0; }));
    // Castle 2 is the weakest again, and its master is officer 3, the player.
    EXPECT_EQ(w->human(5)->getGuardianID(), 3);
}

// Each case adds soldiers to castle 7 and reads from officer 5's destination whether they were
// counted. 2500 + 10000 makes castle 2 with 2800 the weaker one, so an answer of 7 means the
// newcomer was ignored.
TEST_F(MilitaryRulesTest, ComputerMoveWeighsCastlesByTheSoldiersThatCount) {
    // Castle 7 holds officer 4 (2500), castle 2 officers 3 and 5 (2800), castle 1 the rest (4100): officer 5
    // goes to 7 unless what stands there with him outweighs castle 2. Soldiers count for grown, living
    // officers in play of any nation.
    struct Case {
        const char* what;
        std::function<void(RulesWorld&)> setUp;
        int castle;
    };
    const Case cases[] = {
        {"masterless", [](RulesWorld& r) { r.addOfficer(40, 0, 7, 10000); }, 7},
        {"dead", [](RulesWorld& r) { r.addOfficer(40, 1, 7, 10000)->setState(Human::STATE_DEAD); }, 7},
        {"not in play",
         [](RulesWorld& r) { r.addOfficer(40, 1, 7, 10000)->setState(Human::STATE_NOT_IN_PLAY); }, 7},
        {"aged 15",
         [](RulesWorld& r) { r.addOfficer(40, 1, 7, 10000)->setBorn(Fixtures::FixtureWorld::kYear - 15); },
         7},
        {"aged 16",
         [](RulesWorld& r) { r.addOfficer(40, 1, 7, 10000)->setBorn(Fixtures::FixtureWorld::kYear - 16); },
         2},
        {"of another nation", [](RulesWorld& r) { r.addOfficer(40, 2, 7, 10000); }, 2},
        {"two whose sum passes the 32-bit range",
         [](RulesWorld& r) {
             // The sum has to be kept in more than 32 bits. Wrapped round, twice INT32_MAX is -2,
             // castle 7 would seem to hold 2498, less than the 2800 of castle 2, and he would go
             // there.
             r.addOfficer(40, 1, 7, INT32_MAX);
             r.addOfficer(41, 2, 7, INT32_MAX);
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        w->human(4)->setCastleID(7);
        c.setUp(*w);
        // Draw 0 selects the rule that looks for the weakest castle; with 1 or 2 he would go to
        // the border and the weights would not matter.
        w->runAI(Command::Move::create(), 5, seedWhere([] { return drawOf(3) == 0; }));
        EXPECT_EQ(w->human(5)->getCastleID(), c.castle);
    }
}

// The move itself and its price are separate: the castle is changed by the command, the life is
// taken by the event's result, and that is applied when the event's conditions hold.
TEST_F(MilitaryRulesTest, ComputerMoveChargesNothingWhenTheEventsConditionsFailOrHeIsAtWar) {
    GameEvent::GameEventDatabase* events = w->pipe()->getGameEventDatabase();
    // The existing event is taken out first, so the one parsed next is the entry found under
    // 50008. Its condition asks for officer 999, whom the world does not have.
    events->removeByGameEventID(50008);
    ASSERT_TRUE(GameEvent::GameEventReader::parse(
        events,
        R"({"root": [{"ID": 50008, "Type": "COMMAND", "Happen": [{"LiveHuman": 999}],
            "Message": [{"Type": "MESSAGE", "Name": "", "Value": "Road.", "Face": -1}],
            "Result": [[{"EffectType": "HP", "Value": -50, "Template": "Life -%d"}]]}]})",
        true, "failing move"));
    // Officer 8 is a GUARDIAN away from his castle, so he goes back to castle 4 without any draw.
    w->human(8)->setCastleID(3);
    ASSERT_EQ(w->runAI(Command::Move::create(), 8), COMMAND_ERROR_NONE);
    EXPECT_EQ(w->human(8)->getCastleID(), 4);
    EXPECT_EQ(w->human(8)->getLife(), 800);

    // At war executeAI itself stays put.
    reset();
    w->human(8)->setCastleID(3);
    w->world.addWar(1, 3, {8}, {1});
    Command::Move* move = Command::Move::create();
    move->setHuman(w->human(8));
    // Called without getError, which would already have refused him, so the check inside executeAI
    // is the one under test.
    move->executeAI();
    EXPECT_EQ(w->human(8)->getCastleID(), 3);
    EXPECT_EQ(w->human(8)->getLife(), 800);
}

} // namespace
} // namespace Holvaren::Qel::Test
