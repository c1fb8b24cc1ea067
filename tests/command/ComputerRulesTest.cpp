// The commands' cost check and their computer rules, run as the computer turn runs them: create, set the
// officer (and the values the turn gives), ask getError, executeAI. No turn manager and no dialog.

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "command/Build.h"
#include "command/BuildAdvise.h"
#include "command/ChangeTax.h"
#include "command/CommandWorld.h"
#include "command/CommanderPlan.h"
#include "command/DurabilityUp.h"
#include "command/Rebellion.h"
#include "command/StatusUp.h"
#include "command/Trade.h"
#include "gameevent/GameEvent.h"
#include "gameevent/GameEventDatabase.h"
#include "model/Achievement.h"
#include "model/fixtures/RunningMainScene.h"
#include "model/fixtures/TestHome.h"
#include "model/nation/NationDatabase.h"
#include "stream/Notification.h"

namespace Holvaren::Qel::Test {
namespace {

using Command::COMMAND_ERROR_LIFE;
using Command::COMMAND_ERROR_MONEY;
using Command::COMMAND_ERROR_NONE;
using Command::COMMAND_ERROR_ONE_CASTLE;

// The first seed from 1 whose first draw of random(n) satisfies wanted.
template <class Pred>
long seedWhereFirstDraw(int n, Pred wanted) {
    for (long seed = 1;; ++seed) {
        srand48(seed);
        if (wanted(static_cast<int>(lrand48() % n))) {
            return seed;
        }
    }
}

class ComputerRulesTest : public ::testing::Test {
protected:
    static constexpr int kPlayer = 3;

    ComputerRulesTest() {
        prepareCommandWorld(world);
        scene.attributes()->setSelfHumanID(kPlayer);
    }
    ~ComputerRulesTest() override { stage::ReleasePool::instance().drain(); }

    Human::Human* human(int id) { return world.human(id); }
    Castle::Castle* castle(int id) { return world.castle(id); }
    DatabasePipe* pipe() { return world.pipe(); }

    // The computer turn's call: the officer set, then getError, then (on 0) executeAI.
    template <class C>
    int runAI(C* command, int humanID) {
        command->setHuman(human(humanID));
        const int error = command->getError();
        if (error == COMMAND_ERROR_NONE) {
            command->executeAI();
        }
        return error;
    }

    Fixtures::TestHome home;
    Fixtures::FixtureWorld world;
    Fixtures::RunningMainScene scene{world.pipe()};
};

TEST_F(ComputerRulesTest, CostCheckComparesTheLifeTheEventChargesAndTheMoneyInFull) {
    // Event 50012 asks 10 money, then 100 life.
    struct Case {
        int skill;
        int life;
        int money;
        int expected;
    };
    const Case cases[] = {
        {0, 100, 500, COMMAND_ERROR_LIFE}, // the last point of life is never spent
        {0, 101, 500, COMMAND_ERROR_NONE},
        {0, 500, 10, COMMAND_ERROR_MONEY}, // nor the last coin
        {0, 50, 10, COMMAND_ERROR_MONEY},  // both short: the money comes first
        {30, 95, 500, COMMAND_ERROR_LIFE}, // the life skill charges 95 of 100
        {30, 96, 500, COMMAND_ERROR_NONE},
        {31, 100, 500, COMMAND_ERROR_LIFE}, // another skill of value 20 lessens nothing
        {31, 101, 500, COMMAND_ERROR_NONE},
        {32, 500, 10, COMMAND_ERROR_MONEY}, // nor does the analysis skill lessen this money
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "skill " << c.skill << " life " << c.life << " money " << c.money);
        Human::Human* officer = human(kPlayer);
        officer->setSkill(c.skill);
        officer->setLife(c.life);
        officer->setMoney(c.money);
        Command::ChangeTax* command = Command::ChangeTax::create();
        command->setHuman(officer);
        EXPECT_EQ(command->getError(), c.expected);
        EXPECT_EQ(officer->getLife(), c.life); // the check changes nothing
    }

    // What passes with the life skill is charged as checked: 96 - 95 leaves 1.
    human(kPlayer)->setSkill(30);
    human(kPlayer)->setLife(96);
    human(kPlayer)->setMoney(500);
    Command::ChangeTax* command = Command::ChangeTax::create();
    ASSERT_EQ(runAI(command, kPlayer), COMMAND_ERROR_NONE);
    EXPECT_EQ(human(kPlayer)->getLife(), 1);
    EXPECT_EQ(human(kPlayer)->getMoney(), 490);
}

// A cost of the lowest int, as only a damaged event file could give, is more than any officer has.
TEST_F(ComputerRulesTest, ACostOfTheLowestIntIsRefusedWhateverTheOfficerHas) {
    struct Case {
        GameEvent::EventEffectType effect;
        int expected;
    };
    const Case cases[] = {
        {GameEvent::EventEffectType::HP, COMMAND_ERROR_LIFE},
        {GameEvent::EventEffectType::MONEY, COMMAND_ERROR_MONEY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.effect));
        GameEvent::GameEventDatabase* events = world.pipe()->getGameEventDatabase();
        events->removeByGameEventID(50012);
        auto* tax = new GameEvent::GameEvent();
        tax->setGameEventID(50012);
        GameEvent::EVENT_RESULT_ACTION cost;
        cost.effectType = c.effect;
        cost.value = std::numeric_limits<int32_t>::min();
        tax->addResultAction(GameEvent::EVENT_RESULT_ACTIONS{{cost}, 1});
        events->add(tax);
        Human::Human* officer = human(kPlayer);
        officer->setSkill(0);
        officer->setLife(std::numeric_limits<int32_t>::max());
        officer->setMoney(std::numeric_limits<int32_t>::max());
        Command::ChangeTax* command = Command::ChangeTax::create();
        command->setHuman(officer);
        EXPECT_EQ(command->getError(), c.expected);
    }
}

TEST_F(ComputerRulesTest, EachCommandDrawsItsEventGroupOnceAndCommitsThatGroup) {
    // Training 50000 has groups weighted 4, 2 and 1 giving power +2, +1 and +4.
    const int powerOfGroup[] = {2, 2, 2, 2, 1, 1, 4};
    for (long seed : {3L, 11L, 42L}) {
        SCOPED_TRACE(seed);
        srand48(seed);
        const int expectedGroupDraw = static_cast<int>(lrand48() % 7);
        const long afterOneDraw = lrand48();

        human(kPlayer)->setPower(50);
        human(kPlayer)->setLife(800);
        srand48(seed);
        Command::StatusUp* command = Command::StatusUp::create(Command::StatusUpType::POWER);
        command->setHuman(human(kPlayer));
        ASSERT_EQ(command->getError(), COMMAND_ERROR_NONE);
        ASSERT_EQ(command->getError(), COMMAND_ERROR_NONE);
        command->executeAI();
        EXPECT_EQ(lrand48(), afterOneDraw);
        EXPECT_EQ(human(kPlayer)->getPower(), 50 + powerOfGroup[expectedGroupDraw]);
        EXPECT_EQ(human(kPlayer)->getLife(), 680);
    }

    // Two command objects draw twice.
    srand48(5);
    lrand48();
    lrand48();
    const long afterTwoDraws = lrand48();
    srand48(5);
    Command::StatusUp::create(Command::StatusUpType::POWER)->getError();
    Command::StatusUp::create(Command::StatusUpType::POWER)->getError();
    EXPECT_EQ(lrand48(), afterTwoDraws);
}

TEST_F(ComputerRulesTest, TaxRuleFollowsEconomyAndDissatisfaction) {
    struct Case {
        int economy;
        int dissatisfaction;
        int rate;
    };
    const Case cases[] = {{100, 90, 10}, {0, 10, 80}, {55, 50, 45}, {90, 0, 0}, {0, 0, 0}, {40, 70, 26}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.economy << " " << c.dissatisfaction);
        human(kPlayer)->setEconomy(static_cast<uint8_t>(c.economy));
        human(kPlayer)->setLife(800);
        castle(2)->setDissatisfaction(static_cast<uint8_t>(c.dissatisfaction));
        ASSERT_EQ(runAI(Command::ChangeTax::create(), kPlayer), COMMAND_ERROR_NONE);
        EXPECT_EQ(castle(2)->getTaxRate(), c.rate);
        EXPECT_EQ(human(kPlayer)->getLife(), 700); // committed
    }

    // An officer without a castle changes and commits nothing.
    human(5)->setLife(800);
    ASSERT_EQ(runAI(Command::ChangeTax::create(), 5), COMMAND_ERROR_NONE);
    EXPECT_EQ(human(5)->getLife(), 800);
}

TEST_F(ComputerRulesTest, TaxSliderPercentIsClampedBeforeItBecomesAByte) {
    EXPECT_EQ(Command::ChangeTax::toTaxRate(75.0f), 75);
    EXPECT_EQ(Command::ChangeTax::toTaxRate(100.0f), 100);
    EXPECT_EQ(Command::ChangeTax::toTaxRate(250.0f), 100);
    EXPECT_EQ(Command::ChangeTax::toTaxRate(-3.0f), 0);
    EXPECT_EQ(Command::ChangeTax::toTaxRate(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST_F(ComputerRulesTest, BuildRuleBuysTheWantedFacilitiesAndKeepsTheLevels) {
    Castle::Castle* seat = castle(2);
    seat->setTown(Castle::TOWN_COMMERCE);
    seat->setTown1Level(3);
    seat->setTown2(Castle::TOWN_MARKET);
    seat->setTown2Level(2);
    seat->setMoney(1000);

    Command::Build* command = Command::Build::create();
    command->setTown1(Castle::TOWN_MILITARY);
    command->setTown2(Castle::TOWN_MARKET);
    ASSERT_EQ(runAI(command, kPlayer), COMMAND_ERROR_NONE);
    EXPECT_EQ(seat->getTown(), Castle::TOWN_MILITARY);
    EXPECT_EQ(seat->getTown2(), Castle::TOWN_MARKET);
    EXPECT_EQ(seat->getTown1Level(), 3);
    EXPECT_EQ(seat->getTown2Level(), 2);
    EXPECT_EQ(seat->getMoney(), 850); // only the changed row is paid
    EXPECT_EQ(human(kPlayer)->getLife(), 720);
    EXPECT_EQ(human(kPlayer)->getMoney(), 280);

    // Both rows, from a castle that cannot pay in full: the money stops at 0, the facilities come.
    seat->setMoney(120);
    command = Command::Build::create();
    command->setTown1(Castle::TOWN_COMMERCE);
    command->setTown2(Castle::TOWN_OTHER);
    ASSERT_EQ(runAI(command, kPlayer), COMMAND_ERROR_NONE);
    EXPECT_EQ(seat->getTown(), Castle::TOWN_COMMERCE);
    EXPECT_EQ(seat->getTown2(), Castle::TOWN_OTHER);
    EXPECT_EQ(seat->getMoney(), 0);

    // No castle: nothing committed.
    human(5)->setLife(800);
    ASSERT_EQ(runAI(Command::Build::create(), 5), COMMAND_ERROR_NONE);
    EXPECT_EQ(human(5)->getLife(), 800);
}

TEST_F(ComputerRulesTest, PolicyRuleSetsBorderCastlesToZeroAndDrawsForTheInteriorOnes) {
    // Nation 1 holds castles 1 and 2 on its border and Greywall (7) inside.
    const long redraw = seedWhereFirstDraw(5, [](int r) { return r == 0; });
    const long keep = seedWhereFirstDraw(5, [](int r) { return r != 0; });
    for (long seed : {redraw, keep}) {
        SCOPED_TRACE(seed);
        srand48(seed);
        const bool drawn = lrand48() % 5 == 0;
        const Castle::GovernmentType expected =
            !drawn ? Castle::GOVERNMENT_POLICY3
                   : (lrand48() % 2 == 0 ? Castle::GOVERNMENT_POLICY2 : Castle::GOVERNMENT_POLICY3);
        const long next = lrand48();
        for (int id : {1, 2, 3, 7}) {
            castle(id)->setCommand1(Castle::GOVERNMENT_POLICY3);
        }
        human(1)->setLife(800);
        Command::BuildAdvise* command = Command::BuildAdvise::create();
        command->setHuman(human(1));
        ASSERT_EQ(command->getError(), COMMAND_ERROR_NONE);
        srand48(seed);
        command->executeAI();
        EXPECT_EQ(lrand48(), next);
        EXPECT_EQ(castle(1)->getCommand1(), Castle::GOVERNMENT_POLICY1);
        EXPECT_EQ(castle(2)->getCommand1(), Castle::GOVERNMENT_POLICY1);
        EXPECT_EQ(castle(7)->getCommand1(), expected);
        EXPECT_EQ(castle(3)->getCommand1(), Castle::GOVERNMENT_POLICY3); // another nation's
        EXPECT_EQ(human(1)->getLife(), 740);
    }
}

TEST_F(ComputerRulesTest, RepairRuleAddsItsValueUpToTheMaximumBeforeTheCommit) {
    struct Case {
        int economy;
        int intellect;
        int luck;
        int start;
        int expected;
    };
    const Case cases[] = {
        {0, 0, 0, 500, 505},
        {100, 100, 100, 500, 524},
        {45, 60, 30, 500, 513}, // the event's economy +10 comes after the repair
        {100, 100, 100, 795, 800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start + c.economy);
        Human::Human* officer = human(kPlayer);
        officer->setEconomy(static_cast<uint8_t>(c.economy));
        officer->setIntellect(static_cast<uint8_t>(c.intellect));
        officer->setLuck(static_cast<uint8_t>(c.luck));
        officer->setLife(800);
        castle(2)->setDurability(c.start);
        ASSERT_EQ(runAI(Command::DurabilityUp::create(), kPlayer), COMMAND_ERROR_NONE);
        EXPECT_EQ(castle(2)->getDurability(), c.expected);
        EXPECT_EQ(officer->getLife(), 750);
        EXPECT_EQ(officer->getEconomy(), std::min(c.economy + 10, 100));
    }
    human(5)->setLife(800);
    ASSERT_EQ(runAI(Command::DurabilityUp::create(), 5), COMMAND_ERROR_NONE);
    EXPECT_EQ(human(5)->getLife(), 800);
}

TEST_F(ComputerRulesTest, TradeRulePicksTheBestValueAndCommitsOnlyAChange) {
    Nation::Nation* aldmark = world.nation(1);
    auto trade = [&](int rate1, int items1, int rate2, int items2) {
        castle(1)->setTradeRate(rate1);
        castle(1)->setTradeItemCount(static_cast<uint8_t>(items1));
        castle(2)->setTradeRate(rate2);
        castle(2)->setTradeItemCount(static_cast<uint8_t>(items2));
        human(1)->setLife(800);
        runAI(Command::Trade::create(), 1);
        return human(1)->getLife() != 800; // committed
    };

    aldmark->setTradeCastleID(0);
    EXPECT_TRUE(trade(10, 30, 30, 10)); // 300 against 300: the first castle
    EXPECT_EQ(aldmark->getTradeCastleID(), 1);
    EXPECT_FALSE(trade(10, 30, 5, 10)); // castle 1 is already the trade castle
    EXPECT_EQ(aldmark->getTradeCastleID(), 1);
    EXPECT_TRUE(trade(1, 1, 20, 100));
    EXPECT_EQ(aldmark->getTradeCastleID(), 2);
    EXPECT_FALSE(trade(50, 0, 70, 0)); // no goods anywhere
    EXPECT_EQ(aldmark->getTradeCastleID(), 2);
    // A rate a save may hold: the product does not wrap to a negative value.
    EXPECT_TRUE(trade(INT32_MAX, 100, 1, 1));
    EXPECT_EQ(aldmark->getTradeCastleID(), 1);
}

TEST_F(ComputerRulesTest, PlansAndTrainingsCommitTheirEventsAtOnce) {
    human(9)->setLife(800);
    Command::CommanderPlan* plan = Command::CommanderPlan::create(Command::CommanderPlanType::POLICY);
    ASSERT_EQ(runAI(plan, 9), COMMAND_ERROR_NONE);
    EXPECT_EQ(human(9)->getLife(), 730);

    struct Case {
        Command::StatusUpType type;
        int power;
        int intellect;
        int diplomacy;
    };
    // The single-group trainings; power's three groups are checked with their draws above.
    const Case cases[] = {{Command::StatusUpType::INTELLECT, 0, 2, 0},
                          {Command::StatusUpType::DIPLOMACY, 0, 0, 2}};
    for (const Case& c : cases) {
        Human::Human* officer = human(10);
        const int power = officer->getPower();
        const int intellect = officer->getIntellect();
        const int diplomacy = officer->getDiplomacy();
        officer->setLife(800);
        ASSERT_EQ(runAI(Command::StatusUp::create(c.type), 10), COMMAND_ERROR_NONE);
        EXPECT_EQ(officer->getPower(), power + c.power);
        EXPECT_EQ(officer->getIntellect(), intellect + c.intellect);
        EXPECT_EQ(officer->getDiplomacy(), diplomacy + c.diplomacy);
        EXPECT_EQ(officer->getLife(), 700);
    }
}

TEST_F(ComputerRulesTest, MissingCommandEventLetsTheCommandMakeItsOwnChangesOnly) {
    pipe()->getGameEventDatabase()->clear();
    human(kPlayer)->setLife(800);
    human(kPlayer)->setEconomy(55);
    castle(2)->setDissatisfaction(50);
    Command::ChangeTax* tax = Command::ChangeTax::create();
    ASSERT_EQ(runAI(tax, kPlayer), COMMAND_ERROR_NONE);
    EXPECT_EQ(castle(2)->getTaxRate(), 45);
    EXPECT_EQ(human(kPlayer)->getLife(), 800);

    // The rebellion without its event draws nothing and changes nothing.
    srand48(9);
    const long next = lrand48();
    srand48(9);
    Command::Rebellion* rebellion = Command::Rebellion::create();
    ASSERT_EQ(runAI(rebellion, kPlayer), COMMAND_ERROR_NONE);
    EXPECT_EQ(lrand48(), next);
    EXPECT_EQ(human(kPlayer)->getMasterID(), 1);
    EXPECT_EQ(human(kPlayer)->getPost(), Human::GUARDIAN);
}

TEST_F(ComputerRulesTest, RebellionCheckRefusesASingleCastleAndReadsTheSuccessGroup) {
    struct Case {
        int officer;
        int expected;
    };
    // Nation 3 holds one castle; the masterless count the one castle of no nation (6); nation 2 holds two.
    const Case cases[] = {
        {14, COMMAND_ERROR_ONE_CASTLE}, {16, COMMAND_ERROR_ONE_CASTLE}, {8, COMMAND_ERROR_NONE}};
    for (const Case& c : cases) {
        Command::Rebellion* command = Command::Rebellion::create();
        command->setHuman(human(c.officer));
        EXPECT_EQ(command->getError(), c.expected) << c.officer;
    }

    // After a failure left group 1 (life 900, money 9000) set, the check still reads group 0 (200, 300), and
    // a cost equal to the life or money passes.
    Command::Rebellion* command = Command::Rebellion::create();
    command->setHuman(human(kPlayer));
    command->getCommandEvent()->setExecuteResultIndex(1);
    human(kPlayer)->setLife(200);
    human(kPlayer)->setMoney(300);
    EXPECT_EQ(command->getError(), COMMAND_ERROR_NONE);
    human(kPlayer)->setLife(199);
    EXPECT_EQ(command->getError(), COMMAND_ERROR_LIFE);
    human(kPlayer)->setLife(200);
    human(kPlayer)->setMoney(299);
    EXPECT_EQ(command->getError(), COMMAND_ERROR_MONEY);
    // The life skill lessens the life cost as the event charges it: 190 of 200.
    human(kPlayer)->setMoney(300);
    human(kPlayer)->setSkill(30);
    human(kPlayer)->setLife(190);
    EXPECT_EQ(command->getError(), COMMAND_ERROR_NONE);
}

TEST_F(ComputerRulesTest, RebellionDrawDecidesBetweenANewNationAndExile) {
    // Intellect 40 and luck 50 give a threshold of 10 + 2 + 2 = 14.
    Human::Human* rebel = human(kPlayer);
    rebel->setIntellect(40);
    rebel->setLuck(50);
    const int nations = pipe()->getNationDatabase()->getCount();

    const long fail = seedWhereFirstDraw(100, [](int r) { return r >= 14; });
    srand48(fail);
    lrand48();
    const int landing = static_cast<int>(lrand48() % pipe()->getCastleDatabase()->getCount());
    srand48(fail);
    ASSERT_EQ(runAI(Command::Rebellion::create(), kPlayer), COMMAND_ERROR_NONE);
    EXPECT_EQ(rebel->getMasterID(), 0);
    EXPECT_EQ(rebel->getPost(), Human::NONE);
    EXPECT_EQ(rebel->getCastleID(), pipe()->getCastleDatabase()->getCastle(landing)->getCastleID());
    EXPECT_EQ(castle(2)->getCastleMasterID(), 0);
    EXPECT_EQ(rebel->getLife(), 800); // a failure charges nothing
    EXPECT_EQ(rebel->getMoney(), 300);
    EXPECT_EQ(pipe()->getNationDatabase()->getCount(), nations);
    EXPECT_EQ(scene.attributes()->getCount(PlayerAttribute::REBELLION_COUNT), 0);
}

TEST_F(ComputerRulesTest, SuccessfulRebellionsCountAndGrantOnlyWhenANationIsFounded) {
    const long success = seedWhereFirstDraw(100, [](int r) { return r < 10; });
    auto rebelOnce = [&](int officerID) {
        Human::Human* rebel = human(officerID);
        rebel->setIntellect(0);
        rebel->setLuck(0);
        rebel->setLife(800);
        rebel->setMoney(1000);
        srand48(success);
        Command::Rebellion* command = Command::Rebellion::create();
        command->setHuman(rebel);
        command->executeAI();
    };

    // The player, guardian of castle 2, founds Newmark there and pays the success's costs.
    rebelOnce(kPlayer);
    Human::Human* rebel = human(kPlayer);
    EXPECT_EQ(rebel->getPost(), Human::MASTER);
    EXPECT_EQ(castle(2)->getNationID(), rebel->getMasterID());
    EXPECT_EQ(pipe()->getNationDatabase()->getNationByID(rebel->getMasterID())->getName(), "Newmark");
    EXPECT_EQ(rebel->getLife(), 600);
    EXPECT_EQ(rebel->getMoney(), 700);
    EXPECT_EQ(scene.attributes()->getCount(PlayerAttribute::REBELLION_COUNT), 1);
    EXPECT_TRUE(Achievement::isFlag(Achievement::FIRST_REBELLION));
    EXPECT_FALSE(Achievement::isFlag(Achievement::REBELLION_3));

    EXPECT_EQ(scene.attributes()->getNotification(Stream::NOTIFICATION_TYPE_ACHIEVEMENT).param1,
              Achievement::FIRST_REBELLION);

    // An officer whose rebellion finds no usable castle (nation 3's one castle is its ruler's) founds
    // nothing, so nothing is counted.
    scene.attributes()->setSelfHumanID(14);
    rebelOnce(14);
    EXPECT_EQ(human(14)->getMasterID(), 3);
    EXPECT_EQ(scene.attributes()->getCount(PlayerAttribute::REBELLION_COUNT), 1);

    // A computer officer's success counts nothing for the player.
    rebelOnce(8);
    EXPECT_EQ(human(8)->getPost(), Human::MASTER);
    EXPECT_EQ(scene.attributes()->getCount(PlayerAttribute::REBELLION_COUNT), 1);

    // After a second success, the third grants 9.
    scene.attributes()->setSelfHumanID(4);
    scene.attributes()->addCount(PlayerAttribute::REBELLION_COUNT);
    EXPECT_FALSE(Achievement::isFlag(Achievement::REBELLION_3));
    rebelOnce(4);
    EXPECT_EQ(human(4)->getPost(), Human::MASTER);
    EXPECT_EQ(scene.attributes()->getCount(PlayerAttribute::REBELLION_COUNT), 3);
    EXPECT_TRUE(Achievement::isFlag(Achievement::REBELLION_3));
    EXPECT_EQ(scene.attributes()->getNotification(Stream::NOTIFICATION_TYPE_ACHIEVEMENT).param1,
              Achievement::REBELLION_3);
}

} // namespace
} // namespace Holvaren::Qel::Test
