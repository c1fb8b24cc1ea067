/*
 * Checks the steps of a month's end one at a time: income and pay, upkeep, recruiting, alliances,
 * trade, town growth, sharing of money, deaths and guardian missions. Each case builds a fresh
 * RuleWorld, sets the few fields its rule reads, calls one method of the manager and compares
 * castles, nations and officers afterwards. Where the outcome is drawn, the test seeds lrand48
 * before the call, then seeds it again and repeats the draws in the order the manager makes them.
 * Such tests therefore depend on who is in play and on the order in which officers are handled.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "model/castle/CastleUtil.h"
#include "model/diplomacy/Diplomacy.h"
#include "model/human/HumanUtil.h"
#include "model/skill/Skill.h"
#include "model/skill/SkillDatabase.h"
#include "turn/TurnTestSupport.h"

namespace Holvaren::Qel::Turn {
namespace {

using TurnTests::RuleWorld;

// Takes officers out of play so that they neither draw pay nor disturb the sums and random draws
// of the officers under test.
void disable(RuleWorld& w, std::initializer_list<int> ids) {
    for (int id : ids) {
        w.world.human(id)->setState(Human::STATE_NOT_IN_PLAY);
    }
}

// The third is cut to a whole number before it is doubled: 100 / 3 is 33, so the castle gets 66,
// the nation 33, and 1 is lost. An income of 2 gives a third of 0 and so adds nothing.
TEST(MonthEndIncomeTest, TwoThirdsToTheCastleAThirdToItsNationAndNothingForNoNation) {
    RuleWorld w;
    disable(w, {13, 14}); // nation 3 pays nobody
    Castle::Castle* rich = w.world.castle(5);
    Castle::Castle* poor = w.world.castle(6);
    for (Castle::Castle* castle : {rich, poor}) {
        castle->setTaxRate(100);
        castle->setMoney(0);
    }
    // The smallest populations that bring in 100 and 2.
    for (int people = 0;
         Castle::CastleUtil::getIncomeCastle(w.world.pipe(), w.attributes(), rich, -1.0f) < 100;
         people += 10) {
        rich->setPopulation(people);
    }
    for (int people = 0; Castle::CastleUtil::getIncomeCastle(w.world.pipe(), w.attributes(), poor, -1.0f) < 2;
         people += 10) {
        poor->setPopulation(people);
    }
    // The loops stop at the first income that reaches the target, climbing 10 people at a time,
    // and could step past it. The sums below need exactly 100 and 2.
    ASSERT_EQ(Castle::CastleUtil::getIncomeCastle(w.world.pipe(), w.attributes(), rich, -1.0f), 100);
    ASSERT_EQ(Castle::CastleUtil::getIncomeCastle(w.world.pipe(), w.attributes(), poor, -1.0f), 2);
    // Starting from zero makes the nation's balance equal to its share of this month's income.
    w.world.nation(3)->setMoney(0);

    w.manager->incomeAndPaymentCastle();
    EXPECT_EQ(rich->getMoney(), 66);
    EXPECT_EQ(w.world.nation(3)->getMoney(), 33);
    EXPECT_EQ(poor->getMoney(), 0);
    EXPECT_EQ(rich->getDissatisfaction(), 5); // (100 - 50) / 10
}

TEST(MonthEndIncomeTest, PayComesFromTheGuardiansCastleThenTheNationElseAllegianceFalls) {
    struct Row {
        const char* what;
        int castleMoney; // castle 2, mastered by guardian 3
        int nationMoney; // nation 1
        int officerGain; // officer 5's money
        int castleLoss;
        bool allegianceDrawn;
    };
    // Castle 2 has no income (no people); officer 5 (NORMAL, pay 20) reports to guardian 3 (pay 40).
    const Row rows[] = {
        {"castle pays both", 1000, 0, 20, 60, false},
        {"castle short, nation pays", 30, 5000, 20, 0, false},
        {"neither can", 10, 10, 0, 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RuleWorld w;
        disable(w, {1, 2, 4, 6});
        w.world.human(5)->setGuardianID(3);
        w.world.castle(2)->setPopulation(0);
        w.world.castle(2)->setMoney(row.castleMoney);
        // The other castles get no people either, so no income reaches the nations and their money
        // stays at what the row sets.
        for (int id : {1, 3, 4}) {
            w.world.castle(id)->setPopulation(0);
        }
        w.world.nation(1)->setMoney(row.nationMoney);
        const int money = w.world.human(5)->getMoney();
        srand48(5);
        w.manager->incomeAndPaymentCastle();
        EXPECT_EQ(w.world.human(5)->getMoney(), money + row.officerGain);
        if (row.castleLoss > 0) {
            EXPECT_EQ(w.world.castle(2)->getMoney(), row.castleMoney - row.castleLoss);
        }
        if (row.allegianceDrawn) {
            srand48(5);
            // The guardian's draw comes before his officer's. Each loss lies between 10 and 6: a
            // draw of 3 gives 3 - 10 = -7, which takes 80 down to 73.
            const int guardianLoss = static_cast<int>(lrand48() % 5) - 10;
            const int officerLoss = static_cast<int>(lrand48() % 5) - 10;
            EXPECT_EQ(w.world.human(3)->getAllegiance(), 80 + guardianLoss);
            EXPECT_EQ(w.world.human(5)->getAllegiance(), 80 + officerLoss);
        } else {
            // An officer who is paid gains 3 allegiance, from 80 to 83.
            EXPECT_EQ(w.world.human(5)->getAllegiance(), 83);
        }
    }
}

TEST(MonthEndIncomeTest, AGuardianOfTwoCastlesIsPaidByTheFirstInListOrder) {
    RuleWorld w;
    disable(w, {1, 2, 4, 6});
    w.world.human(5)->setGuardianID(3);
    for (int id : {1, 2, 3, 4}) {
        w.world.castle(id)->setPopulation(0);
        w.world.castle(id)->setMoney(1000);
    }
    w.world.castle(4)->setCastleMasterID(3); // a damaged save: castle 2's guardian masters castle 4 too
    // Worked out after the master and population are changed and before the month end runs, so it
    // uses the same castle state as the manager will.
    const int income =
        Castle::CastleUtil::getIncomeCastle(w.world.pipe(), w.attributes(), w.world.castle(4), -1.0f);
    w.manager->incomeAndPaymentCastle();
    // Castle 2 carries the whole 60, the guardian's 40 and his officer's 20. Castle 4 only gains
    // its share of income, so a second payment would show up there.
    EXPECT_EQ(w.world.castle(2)->getMoney(), 1000 - 60);
    EXPECT_EQ(w.world.castle(4)->getMoney(), 1000 + (income / 3) * 2);
}

TEST(MonthEndIncomeTest, ACommanderIsPaidOnlyByTheNationAndNoGuardianMeansNoCastle) {
    RuleWorld w;
    // Nation 2 cannot pay; castle 3 has money but no master, which must not make it anyone's payer.
    w.world.nation(2)->setMoney(0);
    w.world.human(9)->setEconomy(0); // the commander brings in nothing either
    for (int id : {3, 4}) {
        w.world.castle(id)->setPopulation(0);
        // Both castles hold ample money, so an officer wrongly matched to one of them would be
        // paid and the checks on his money would fail.
        w.world.castle(id)->setMoney(5000);
    }
    const int commander = w.world.human(9)->getMoney();
    const int normal = w.world.human(10)->getMoney(); // NORMAL without a guardian
    w.manager->incomeAndPaymentCastle();
    EXPECT_EQ(w.world.human(9)->getMoney(), commander);
    EXPECT_EQ(w.world.human(10)->getMoney(), normal);
    EXPECT_EQ(w.world.castle(3)->getMoney(), 5000);
    EXPECT_LT(w.world.human(9)->getAllegiance(), 75);
}

// Upkeep is a cost to the castle and not a wage, so the officer's own money stays at 1300. A
// castle with 5 against a pay of 20 is emptied to 0 rather than going negative, and his allegiance
// drops to 70. Exactly 20 is enough and counts as paid.
TEST(MonthEndUpkeepTest, StationedOfficersCostTheirCastleTheirPay) {
    struct Row {
        int money;
        int allegiance;
    };
    for (const Row& row : {Row{5, 70}, Row{20, 83}}) {
        RuleWorld w;
        disable(w, {14});
        w.world.human(13)->setOfficialPay(20);
        w.world.castle(5)->setMoney(row.money);
        w.manager->payHumanCost();
        EXPECT_EQ(w.world.castle(5)->getMoney(), 0);
        EXPECT_EQ(w.world.human(13)->getAllegiance(), row.allegiance);
        EXPECT_EQ(w.world.human(13)->getMoney(), 1300);
    }
    RuleWorld w;
    auto* skill = new Skill::Skill();
    skill->setID(4);
    skill->setSkillTarget(Skill::ALLEGIANCE_UP);
    skill->setValue(7);
    // The officer carries only the skill's number, so the skill must be in the database under that
    // same 4 when upkeep looks it up.
    w.world.pipe()->getSkillDatabase()->add(skill);
    w.world.human(13)->setSkill(4);
    w.world.human(13)->setOfficialPay(0);
    w.manager->payHumanCost();
    // A pay of 0 counts as met, which gives the 83 of the paid case above, and the skill's value
    // of 7 comes on top.
    EXPECT_EQ(w.world.human(13)->getAllegiance(), 90);
}

TEST(MonthEndRecruitTest, RestlessCastlesRecruitHalfAndWarriorsNone) {
    struct Row {
        int dissatisfaction;
        int recruits;
    };
    // The level is judged before recruiting raises it: 85 still brings the full 50 and ends at 86,
    // while a castle that starts at 86 brings 25.
    for (const Row& row : {Row{85, 50}, Row{86, 25}}) {
        SCOPED_TRACE(row.dissatisfaction);
        RuleWorld w;
        disable(w, {14});
        w.world.castle(5)->setDissatisfaction(static_cast<uint8_t>(row.dissatisfaction));
        const int soldiers = w.world.human(13)->getMilitaryPower();
        w.manager->plusSoldier();
        EXPECT_EQ(w.world.human(13)->getMilitaryPower(), soldiers + row.recruits);
        EXPECT_EQ(w.world.castle(5)->getDissatisfaction(), std::min(100, row.dissatisfaction + 1));
    }
    RuleWorld w;
    // Officer 13 takes part in a war here, which stops his recruiting whatever his castle's mood.
    w.world.addWar(4, 5, {13}, {8});
    const int soldiers = w.world.human(13)->getMilitaryPower();
    w.manager->plusSoldier();
    EXPECT_EQ(w.world.human(13)->getMilitaryPower(), soldiers);
}

TEST(MonthEndAllianceTest, TheLimitCountsDownToZeroThenStaysAtMinusOne) {
    RuleWorld w;
    Diplomacy::DiplomacyDatabase* relations = w.world.pipe()->getDiplomacyDatabase();
    // Making the alliance is what sets its limit to 36 months; the test does not set it itself.
    relations->setState(1, 3, Diplomacy::DIPLOMACY_STATE_ALIANCE);
    Diplomacy::Diplomacy* alliance = relations->getDiplomacyByBothID(1, 3);
    ASSERT_EQ(alliance->getLimit(), 36);
    Diplomacy::Diplomacy* plain = relations->getDiplomacyByBothID(1, 2);
    plain->setDiplomacyState(Diplomacy::DIPLOMACY_STATE_NORMAL);
    // A relation that is not an alliance keeps its limit, so this 5 must come through all the
    // calls unchanged.
    plain->setLimit(5);
    for (int month = 0; month < 36; ++month) {
        w.manager->decAlianceLimit();
    }
    EXPECT_EQ(alliance->getLimit(), 0);
    // The first of these two calls takes the limit from 0 to -1, and the second shows that it goes
    // no lower.
    w.manager->decAlianceLimit();
    w.manager->decAlianceLimit();
    EXPECT_EQ(alliance->getLimit(), -1);
    EXPECT_EQ(plain->getLimit(), 5);
}

TEST(MonthEndTradeTest, TenGoodsPayRateTimesFiveToCastleAndNation) {
    struct Row {
        const char* what;
        int tradeCastle;
        int goods;
        int castleNation;
        int castleGain;
        int nationGain;
        int goodsLeft;
    };
    // A trade needs at least ten goods and a trade castle that still belongs to the nation. Rate 7
    // times 5 gives 35, paid in full to both castle and nation rather than split. When a condition
    // fails, the goods stay in the castle for later.
    const Row rows[] = {
        {"ten goods", 2, 10, 1, 35, 35, 0},
        {"nine goods", 2, 9, 1, 0, 0, 9},
        {"castle taken by another nation", 2, 10, 2, 0, 0, 10},
        {"no such castle", 99, 10, 1, 0, 0, 10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RuleWorld w;
        Castle::Castle* castle = w.world.castle(2);
        w.world.nation(1)->setTradeCastleID(row.tradeCastle);
        castle->setTradeItemCount(static_cast<uint8_t>(row.goods));
        castle->setTradeRate(7);
        castle->setNationID(row.castleNation);
        w.manager->incomeTrade();
        EXPECT_EQ(castle->getMoney(), 1000 + row.castleGain);
        EXPECT_EQ(w.world.nation(1)->getMoney(), 5000 + row.nationGain);
        EXPECT_EQ(castle->getTradeItemCount(), row.goodsLeft);
    }
}

// Dissatisfaction of 70 already stops growth, so castle 1 stays at level 1. At 69 each town rises
// by one, 7 to 8, except one that has reached 100.
TEST(MonthEndGrowthTest, TownsGrowBelowSeventyUpToOneHundred) {
    RuleWorld w;
    w.world.castle(1)->setDissatisfaction(70);
    w.world.castle(2)->setDissatisfaction(69);
    w.world.castle(2)->setTown1Level(100);
    w.world.castle(2)->setTown2Level(7);
    w.manager->updateBuildLevel();
    EXPECT_EQ(w.world.castle(1)->getTown1Level(), 1);
    EXPECT_EQ(w.world.castle(2)->getTown1Level(), 100);
    EXPECT_EQ(w.world.castle(2)->getTown2Level(), 8);
}

// Castles 3 and 4 hold 10 + 11 = 21, and half of that in whole numbers is 10 each, so 1
// disappears. Castles 1 and 2 pool 1999998, more than either holds, and must both come back to
// 999999.
TEST(MonthEndReallocationTest, CastlesShareTheirNationsMoneyAndTheRemainderIsLost) {
    RuleWorld w;
    w.world.castle(3)->setMoney(10);
    w.world.castle(4)->setMoney(11);
    w.world.castle(1)->setMoney(999999);
    w.world.castle(2)->setMoney(999999);
    w.world.castle(6)->setMoney(77);
    w.manager->reallocationMoney();
    EXPECT_EQ(w.world.castle(3)->getMoney(), 10);
    EXPECT_EQ(w.world.castle(4)->getMoney(), 10);
    EXPECT_EQ(w.world.castle(1)->getMoney(), 999999);
    EXPECT_EQ(w.world.castle(6)->getMoney(), 77); // no nation
}

TEST(MonthEndDeathTest, OldOfficersDieTwiceInThreeAndThePlayerIsLeftToTheCalendar) {
    RuleWorld w(10);
    for (int id : {9, 10, 11, 12}) {
        w.world.human(id)->setDeath(Fixtures::FixtureWorld::kYear);
    }
    w.world.human(12)->setDeath(Fixtures::FixtureWorld::kYear + 1); // not yet
    srand48(21);
    w.manager->executeHumanDeath();
    srand48(21);
    // Only officers 9 and 11 use up a draw. The player's officer and the one due next year must be
    // passed over before drawing, or officer 11 would be judged by the wrong number.
    for (int id : {9, 11}) {
        const bool survives = lrand48() % 3 == 0;
        EXPECT_EQ(w.world.human(id)->isDead(), !survives) << id;
        if (!survives) {
            // Death also removes the officer from his master's service and strips his post.
            EXPECT_EQ(w.world.human(id)->getMasterID(), 0);
            EXPECT_EQ(w.world.human(id)->getPost(), Human::NONE);
        }
    }
    EXPECT_FALSE(w.world.human(10)->isDead()); // the player's officer
    EXPECT_EQ(w.world.human(10)->getMasterID(), 2);
    EXPECT_FALSE(w.world.human(12)->isDead());
}

TEST(MonthEndDeathTest, ADeadRulerIsSucceededAndOneWithoutNationJustDies) {
    // Finds a seed whose first draw means death, since a draw divisible by 3 lets the officer
    // live. Officer 13 takes that first draw in both worlds below.
    int seed = 1;
    for (;; ++seed) {
        srand48(seed);
        if (lrand48() % 3 != 0) {
            break;
        }
    }
    RuleWorld w;
    w.world.human(13)->setDeath(Fixtures::FixtureWorld::kYear);
    srand48(seed);
    w.manager->executeHumanDeath();
    EXPECT_TRUE(w.world.human(13)->isDead());
    EXPECT_EQ(w.world.nation(3)->getHeadID(), 14);

    RuleWorld lost;
    lost.world.human(13)->setDeath(Fixtures::FixtureWorld::kYear);
    // Without its nation the ruler has nothing to hand on, so the search for a successor must cope
    // with finding none and still let him die.
    lost.world.pipe()->getNationDatabase()->remove(3);
    srand48(seed);
    lost.manager->executeHumanDeath();
    EXPECT_TRUE(lost.world.human(13)->isDead());
}

TEST(MonthEndMissionTest, AGuardiansMissionIsJudgedByHisCastle) {
    struct Row {
        const char* what;
        const char* key; // null: no notice
        int tax;
        Castle::TownType town1;
        Castle::TownType town2;
        int group;
    };
    // Group 0 means the mission was kept and 1 that it was not. Economy allows a tax of up to 50
    // and no military town; military asks for at least 80 and two military towns. With no mission
    // notice the result is 1 even though the castle would pass the economy test.
    const Row rows[] = {
        {"economy kept", "MISSION_GUARDIAN_ECONOMY", 50, Castle::TOWN_COMMERCE, Castle::TOWN_MARKET, 0},
        {"economy, tax too high", "MISSION_GUARDIAN_ECONOMY", 51, Castle::TOWN_COMMERCE, Castle::TOWN_MARKET,
         1},
        {"economy, a military town", "MISSION_GUARDIAN_ECONOMY", 50, Castle::TOWN_COMMERCE,
         Castle::TOWN_MILITARY, 1},
        {"military kept", "MISSION_GUARDIAN_MILITARY", 80, Castle::TOWN_MILITARY, Castle::TOWN_MILITARY, 0},
        {"military, tax too low", "MISSION_GUARDIAN_MILITARY", 79, Castle::TOWN_MILITARY,
         Castle::TOWN_MILITARY, 1},
        {"no mission", nullptr, 50, Castle::TOWN_COMMERCE, Castle::TOWN_COMMERCE, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RuleWorld w(3); // the guardian of castle 2
        GameEvent::GameEvent* event =
            TurnTests::addEvent(w.world.pipe(), 700, GameEvent::GameEventType::TURN, "GUARDIAN_MISSION");
        event->addResultAction({});
        if (row.key != nullptr) {
            Stream::Notification notice;
            notice.type = Stream::NOTIFICATION_TYPE_MISSION;
            notice.text1 = row.key;
            w.attributes()->addNotification(notice);
        }
        Castle::Castle* castle = w.world.castle(2);
        castle->setTaxRate(static_cast<uint8_t>(row.tax));
        castle->setTown(row.town1);
        castle->setTown2(row.town2);
        w.manager->executeTurnEventSpecial(event);
        EXPECT_EQ(event->getExecuteResultIndex(), row.group);
        // A kept mission is closed, while a failed one stays open. With no notice there was none
        // to begin with, so group 1 alone does not mean a mission is still running.
        EXPECT_EQ(w.attributes()->isMissionNow(), row.key != nullptr && row.group == 1);
    }
}

} // namespace
} // namespace Holvaren::Qel::Turn
