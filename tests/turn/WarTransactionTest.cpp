/*
 * Checks how one pass over the wars plays a round of each: strikes on walls or defenders, the fall
 * of a castle, the ten-round limit, and what becomes of officers and nations afterwards. The rule
 * tests run WarTransaction directly on a RuleWorld, while the message tests use a PlayedWorld
 * without a turn manager, so that frames can show dialogs without playing turns. Where chance
 * matters, a test seeds the generator, runs the code, seeds it again and replays the same draws by
 * hand. Such replays hold only while the code draws its numbers in the same order, so an added or
 * moved draw breaks them.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "model/Achievement.h"
#include "model/human/HumanCombat.h"
#include "turn/TurnTestSupport.h"
#include "turn/WarTransaction.h"

namespace Holvaren::Qel::Turn {
namespace {

using TurnTests::PlayedWorld;
using TurnTests::RuleWorld;

// Wars that are settled or dropped leave the database during the pass, so this is the number still
// being fought.
int warCount(RuleWorld& w) {
    return w.world.pipe()->getWarDatabase()->getCount();
}

TEST(WarSiegeTest, UndefendedWallsFallByPowerAndTheLuckyAddATenthOfLuck) {
    struct Row {
        int luck;
        int bonus;
    };
    // The luck draw gives 1 to 100 and succeeds when it is not above the officer's luck, so 0
    // never succeeds and 100 always does; no seed is needed. With a power of 80 the walls end at
    // 420 or at 410.
    for (const Row& row : {Row{0, 0}, Row{100, 10}}) {
        RuleWorld w;
        w.world.human(1)->setLuck(static_cast<uint8_t>(row.luck));
        w.world.addWar(5, 2, {1}, {});
        w.world.castle(5)->setDurability(500);
        WarTransaction().execute();
        EXPECT_EQ(w.world.castle(5)->getDurability(), 500 - 80 - row.bonus);
        EXPECT_EQ(w.world.pipe()->getWarDatabase()->getWar(0)->getTurnCount(), 1);
    }
}

TEST(WarSiegeTest, TheCastleFallsInTheRoundItsWallsReachZeroAndItsNationBreaksUp) {
    RuleWorld w;
    w.world.castle(5)->setDurability(100);
    w.world.addWar(5, 2, {1, 4, 2}, {});
    // The same seed is set again before the replay, so both sides see the same numbers.
    srand48(3);
    WarTransaction().execute();
    // Replay: attackers 1 and 4 strike; 2 finds nothing left to do.
    srand48(3);
    // Officer 1 takes 80 off the 100, leaving 20 or a little less with luck, and officer 4 brings
    // the walls down. One draw is made for each strike, in the attackers' order.
    int durability = 100;
    for (int id : {1, 4}) {
        const Human::Human* h = w.world.human(id);
        int damage = h->getPower();
        if (static_cast<int>(lrand48() % 100) + 1 <= h->getLuck()) {
            damage += h->getLuck() / 10;
        }
        durability -= damage;
    }
    // The replay may go below zero, whereas the castle's own durability stops at 0. If this fails,
    // the fixture's numbers no longer bring the walls down with two strikes.
    ASSERT_LE(durability, 0);
    EXPECT_EQ(w.world.castle(5)->getDurability(), 0);
    EXPECT_EQ(w.world.castle(5)->getNationID(), 1);
    EXPECT_EQ(w.world.castle(5)->getCastleMasterID(), 0);
    // Castle 5 was the last one nation 3 held, so the nation goes with it.
    EXPECT_EQ(w.world.nation(3), nullptr);
    for (int id : {13, 14}) { // no road to a castle of their own: masterless
        EXPECT_EQ(w.world.human(id)->getMasterID(), 0) << id;
    }
    // All the attackers move in, including officer 2, who never had to strike.
    for (int id : {1, 4, 2}) {
        EXPECT_EQ(w.world.human(id)->getCastleID(), 5) << id;
    }
    EXPECT_EQ(warCount(w), 0);
}

TEST(WarRoundTest, TheTenthRoundEndsTheWarEvenWhenTheCastleFellInIt) {
    RuleWorld w;
    w.world.castle(5)->setDurability(1);
    War::War* war = w.world.addWar(5, 2, {1}, {});
    // The pass adds one to the count, so this is the tenth and last round. The single point of
    // wall falls to the first strike, yet the limit wins: the castle stays with nation 3 and the
    // attacker is back in castle 1.
    war->setTurnCount(9);
    WarTransaction().execute();
    EXPECT_EQ(w.world.castle(5)->getNationID(), 3);
    EXPECT_EQ(w.world.human(1)->getCastleID(), 1);
    EXPECT_EQ(warCount(w), 0);
}

TEST(WarRoundTest, TwoWarsSettleInOnePassAndAWarInProgressStays) {
    RuleWorld w;
    // The wars that end stand on both sides of the one that goes on, so taking the first out
    // during the pass must not make the loop skip the next or touch the wrong one. The middle war
    // just moves from round 2 to round 3.
    w.world.addWar(5, 2, {1}, {})->setTurnCount(9);
    w.world.addWar(3, 2, {4}, {7})->setTurnCount(2);
    w.world.addWar(6, 2, {2}, {})->setTurnCount(9);
    WarTransaction().execute();
    ASSERT_EQ(warCount(w), 1);
    EXPECT_EQ(w.world.pipe()->getWarDatabase()->getWar(0)->getCastleID(), 3);
    EXPECT_EQ(w.world.pipe()->getWarDatabase()->getWar(0)->getTurnCount(), 3);
}

TEST(WarRoundTest, AWarWithoutAttackersEndsAtItsFirstDefenderWithoutADraw) {
    RuleWorld w;
    w.world.human(4)->dead();
    w.world.addWar(3, 2, {4, 15}, {7, 9}); // 15 is dead too
    const int life = w.world.human(7)->getLife();
    srand48(8);
    WarTransaction().execute();
    // If the pass had drawn even one number, this would be the second of the seed's sequence and
    // would differ from the first one drawn after seeding again.
    const long next = lrand48();
    srand48(8);
    EXPECT_EQ(next, lrand48());
    EXPECT_EQ(w.world.human(7)->getLife(), life);
    EXPECT_EQ(warCount(w), 0);
}

TEST(WarRoundTest, BrokenWarsAreDroppedAndAWarOfAVanishedAttackerEndsAtOnce) {
    RuleWorld w;
    w.world.addWar(6, 2, {1}, {})->setCastleID(99);                            // no castle
    // A war already marked as taken is removed without handing the castle over a second time, so
    // castle 5 is still nation 3's at the end.
    w.world.addWar(5, 2, {1}, {})->setWarStatus(War::WAR_STATUS_CASTLE_TAKEN); // settled in a file
    War::War* orphan = w.world.addWar(4, 5, {13}, {8});                        // nation 3 goes
    w.world.pipe()->getNationDatabase()->remove(3);
    const int soldiers = w.world.human(8)->getMilitaryPower();
    WarTransaction().execute();
    EXPECT_EQ(warCount(w), 0);
    EXPECT_EQ(w.world.castle(5)->getNationID(), 3);
    // Unchanged soldiers show that no exchange was fought before the war of the vanished nation
    // was closed.
    EXPECT_EQ(w.world.human(8)->getMilitaryPower(), soldiers);
    EXPECT_EQ(orphan->getWarStatus(), War::WAR_STATUS_FAILED);
}

TEST(WarRoundTest, ARulerSentAwayWithHisCastleIsSucceeded) {
    RuleWorld w;
    // Nation 2 keeps castle 6 but nothing joined to castle 3 by a road: its officers there go masterless.
    w.world.castle(4)->setNationID(3);
    w.world.castle(6)->setNationID(2);
    // Walls that are already at 0 still need a war's round to change hands.
    w.world.castle(3)->setDurability(0);
    w.world.addWar(3, 2, {1}, {});
    WarTransaction().execute();
    EXPECT_EQ(w.world.castle(3)->getNationID(), 1);
    EXPECT_EQ(w.world.human(7)->getMasterID(), 0);
    // The nation lives on through castle 6 although its ruler, officer 7, has lost his master, so
    // a new head must be named.
    ASSERT_NE(w.world.nation(2), nullptr);
    EXPECT_EQ(w.world.nation(2)->getHeadID(), 8);
}

// One exchange of the player's officer 16 (attacking) against officer 8, replayed: the strike, the
// experience, the wound.
TEST(WarExchangeTest, ThePlayersPolicyChoosesHisStrike) {
    struct Row {
        int policy;
        const char* what;
    };
    // Policy 7 matches none of the four strikes: no blow is struck, but the experience and the
    // wound are still drawn.
    for (const Row& row :
         {Row{0, "attack"}, Row{1, "assault"}, Row{2, "trap"}, Row{3, "talk"}, Row{7, "none"}}) {
        SCOPED_TRACE(row.what);
        RuleWorld w;
        w.attributes()->setAttackPolicy(row.policy);
        Human::Human* player = w.world.human(16);
        Human::Human* target = w.world.human(8);
        War::War* war = w.world.addWar(4, 2, {16}, {8});
        // The copies must be made before the exchange, since it changes the real officers; the
        // replay then starts from the same values.
        Human::Human playerCopy(*player);
        Human::Human targetCopy(*target);
        std::vector<Human::Human*> side = {target};
        // A trap is given the whole side as well as its target, so the replay needs a list of
        // copies to keep its effects off the real officers.
        std::vector<Human::Human*> sideCopy = {&targetCopy};
        srand48(40);
        WarTransaction().executeAttack(war, player, target, &side);
        srand48(40);
        switch (row.policy) {
        case 0:
            Human::HumanCombat::executeDamage(w.world.pipe(), &playerCopy, &targetCopy);
            break;
        case 1:
            Human::HumanCombat::executeAssult(w.world.pipe(), &playerCopy, &targetCopy);
            break;
        case 2:
            Human::HumanCombat::executeTrap(w.world.pipe(), &playerCopy, &targetCopy, &sideCopy);
            break;
        case 3:
            Human::HumanCombat::executeTalk(w.world.pipe(), &playerCopy, &targetCopy);
            break;
        default:
            break;
        }
        // The gain is 3 to 12: a draw of 47, for example, gives 7 + 3 = 10. This draw comes after
        // those of the strike and before that of the wound.
        playerCopy.addExp(static_cast<int>(lrand48() % 10) + 3);
        // Luck lowers the chance of a wound: at luck 50 it is 30 - 5 = 25 in 100, at luck 100 it
        // is 20. The wound costs twice the attacker's power, so 160 life at a power of 80.
        if (lrand48() % 100 < 30 - targetCopy.getLuck() / 10) {
            targetCopy.addLife(-2 * playerCopy.getPower(), false);
        }
        EXPECT_EQ(player->getMilitaryPower(), playerCopy.getMilitaryPower());
        EXPECT_EQ(player->getLife(), playerCopy.getLife());
        EXPECT_EQ(player->getEquipmentExp(), playerCopy.getEquipmentExp());
        EXPECT_EQ(target->getMilitaryPower(), targetCopy.getMilitaryPower());
        EXPECT_EQ(target->getLife(), targetCopy.getLife());
    }
}

TEST(WarExchangeTest, RoutsCountTowardsAchievementsAtExactlyOneTenAndFifty) {
    struct Row {
        int before;
        int granted; // -1 none
    };
    // The rout fought below is added to the count before it is compared: 0 becomes the first, 9
    // the tenth and 49 the fiftieth. 10 becomes the eleventh, which grants nothing.
    for (const Row& row : {Row{0, 0}, Row{9, 1}, Row{49, 2}, Row{10, -1}}) {
        SCOPED_TRACE(row.before);
        RuleWorld w;
        for (int i = 0; i < row.before; ++i) {
            w.attributes()->addCount(PlayerAttribute::QUEST_ROUT_COUNT);
        }
        Human::Human* target = w.world.human(8);
        // With a single soldier left, the target is routed by the exchange.
        target->setMilitaryPower(1);
        War::War* war = w.world.addWar(4, 2, {16}, {8});
        std::vector<Human::Human*> side = {target};
        WarTransaction().executeAttack(war, w.world.human(16), target, &side);
        // A routed officer leaves both the caller's list and the war, so he cannot be struck again
        // in the same round.
        EXPECT_TRUE(side.empty());
        EXPECT_FALSE(war->isJoin(8));
        EXPECT_EQ(w.attributes()->getCount(PlayerAttribute::QUEST_ROUT_COUNT), row.before + 1);
        // The other flags must be unset too, so what an earlier row was granted may not carry over
        // into this one.
        for (int a = 0; a < 3; ++a) {
            EXPECT_EQ(Achievement::isFlag(static_cast<Achievement::Type>(a)), a == row.granted) << a;
        }
    }
}

TEST(WarExchangeTest, ThePlayerFallingInAnExchangeEndsTheGameAndTheWarGoesOn) {
    RuleWorld w;
    Human::Human* player = w.world.human(16);
    // With his life already at 0 he falls whatever the draws are, so no seed is set.
    player->setLife(0);
    War::War* war = w.world.addWar(6, 4, {8}, {16});
    std::vector<Human::Human*> side = {player};
    WarTransaction().executeAttack(war, w.world.human(8), player, &side);
    EXPECT_TRUE(w.screen()->isGameOver());
    EXPECT_EQ(w.screen()->getGameOverEventID(), 5001);
    EXPECT_FALSE(war->isJoin(16));
}

TEST(WarMessageTest, TheNationsFallComesBeforeTheCaptureAndOnlyThePlayersWarsAreTold) {
    PlayedWorld p(false, 13); // the ruler of nation 3
    // All three messages exist, so one shown by mistake would turn up in the list of closed
    // events.
    for (int id : {30050, 30051, 30052}) {
        TurnTests::addEvent(p.world.pipe(), id);
    }
    p.world.castle(5)->setDurability(0);
    p.world.addWar(5, 2, {1}, {});                  // nation 3's last castle falls
    p.world.addWar(3, 2, {4}, {})->setTurnCount(9); // not his war: untold
    p.world.addWar(2, 4, {8}, {})->setTurnCount(9); // not his war either
    WarTransaction().execute();
    // The ids come back in the order they were shown, so this checks the order as well as the
    // silence about the other two wars, which both end in their tenth round.
    EXPECT_EQ(p.closeEvents(), (std::vector<int>{30052, 30050}));
}

TEST(WarMessageTest, AFailedAttackOfHisNationIsToldAndHisWarNoticesGo) {
    PlayedWorld p(false, 4);
    for (int id : {30050, 30051, 30052}) {
        TurnTests::addEvent(p.world.pipe(), id);
    }
    War::War* war = p.world.addWar(3, 2, {4}, {});
    war->setTurnCount(9);
    // Walls this strong outlast the round, so the war ends at the limit as a failure and not as a
    // capture.
    p.world.castle(3)->setDurability(5000);
    Stream::Notification notice;
    notice.type = Stream::NOTIFICATION_TYPE_WAR_JOINED;
    // The war's id ties the notice to this war; once the war is over, looking for the notice gives
    // one of type NONE.
    notice.param1 = war->getWarID();
    p.attributes()->addNotification(notice);
    WarTransaction().execute();
    EXPECT_EQ(p.attributes()->getNotification(Stream::NOTIFICATION_TYPE_WAR_JOINED).type,
              Stream::NOTIFICATION_TYPE_NONE);
    EXPECT_EQ(p.closeEvents(), (std::vector<int>{30051}));
}

} // namespace
} // namespace Holvaren::Qel::Turn
