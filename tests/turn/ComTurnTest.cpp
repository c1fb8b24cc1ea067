/*
 * Runs computer officers' turns on a small test world and checks which commands each post gives,
 * in what order, and which values the rules choose. The script tests use a recorder that notes
 * each command instead of running it, so the order is checked without its effects. The rule tests
 * bind an officer through the base class and ask a single rule directly. Random choices are
 * checked by seeding lrand48, running the turn, seeding again with the same number and repeating
 * the draw in the test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "turn/ComTurn.h"
#include "turn/TurnTestSupport.h"

namespace Holvaren::Qel::Turn {
namespace {

using TurnTests::RuleWorld;

// Records the steps a post's script takes instead of running their commands.
class RecordingComTurn : public ComTurn {
public:
    // The recorder is built directly on the stack instead of through ComTurn::create(), so it
    // calls init() itself.
    RecordingComTurn() { init(); }
    std::vector<std::string> steps;

    int executeStatusUpCommand() override { return step("training"); }
    int changeTax() override { return step("tax"); }
    int appointmentHuman() override { return step("appoint"); }
    int executeDurabilityUp() override { return step("walls"); }
    int executeBuild() override { return step("build"); }
    int changeGuardian() override { return step("guardian"); }
    int changeCommander() override { return step("commander"); }
    int changeMinister() override { return step("minister"); }
    int executeDefensePlan() override { return step("defence"); }
    int executePolicyPlan() override { return step("policy"); }
    int executeTrade() override { return step("trade"); }
    int executeAttackAdvise() override { return step("advise"); }
    int executeDiplomacy() override { return step("diplomacy"); }
    int executeAttackOrder() override { return step("attack"); }
    int executeMove() override { return step("move"); }

private:
    // Returns 0 for each command, and the scripts run on to their last step with that result.
    int step(const char* name) {
        steps.emplace_back(name);
        return 0;
    }
};

using Steps = std::vector<std::string>;

// Life starts at 900, so 350 more would make 1250; the expected 1000 is where it stops. The post
// cast from 9 has no script, yet its officer recovers all the same.
TEST(ComTurnScriptTest, EachPostRunsItsStepsInOrderThenRecovers350Life) {
    struct Row {
        Human::HumanPost post;
        Steps steps;
    };
    const Row rows[] = {
        {Human::GUARDIAN, {"appoint", "tax", "walls", "move", "build"}},
        {Human::GOV_COMMANDER, {"appoint", "guardian", "move", "policy"}},
        {Human::MIL_COMMANDER, {"appoint", "guardian", "move", "defence"}},
        {Human::GOV_MINISTER, {"appoint", "trade", "move", "commander"}},
        {Human::MIL_MINISTER, {"appoint", "advise", "move", "commander"}},
        {Human::MASTER, {"appoint", "attack", "move", "minister"}},
        {static_cast<Human::HumanPost>(9), {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.post);
        RuleWorld w;
        Human::Human* officer = w.world.human(2);
        officer->setPost(row.post);
        officer->setLife(900);
        RecordingComTurn turn;
        turn.initTurn(officer);
        EXPECT_EQ(turn.steps, row.steps);
        EXPECT_EQ(officer->getLife(), 1000);
        EXPECT_FALSE(turn.isEnd());
    }
}

// The replay holds only while the script's choice is the first lrand48 draw after seeding. A new
// draw placed before it would shift the sequence and break these expectations.
TEST(ComTurnScriptTest, PlainOfficersAndDiplomatsDrawTheirStep) {
    for (int seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        RuleWorld w;
        RecordingComTurn turn;
        for (Human::HumanPost post : {Human::NONE, Human::NORMAL}) {
            w.world.human(16)->setPost(post);
            // The same turn object is used for several officers and initTurn does not empty the
            // list, so old steps must be cleared first.
            turn.steps.clear();
            srand48(seed);
            turn.initTurn(w.world.human(16));
            srand48(seed);
            EXPECT_EQ(turn.steps, Steps{lrand48() % 2 == 0 ? "training" : "move"});
        }
        turn.steps.clear();
        srand48(seed);
        turn.initTurn(w.world.human(12));
        srand48(seed);
        const Steps expected = {"appoint", lrand48() % 6 == 0 ? "diplomacy" : "training", "move",
                                "commander"};
        EXPECT_EQ(turn.steps, expected);
    }
}

TEST(ComTurnRuleTest, TrainingFollowsTheBestValueAndDrawsAtOneHundred) {
    struct Row {
        int power, intellect, diplomacy, economy;
        int type; // 0: drawn among three, -1: drawn between intellect and diplomacy
    };
    // Equal values go to power first, then intellect, then diplomacy: 50, 60, 60 gives 50001 and
    // four times 60 gives 50000. Economy has no training type of its own, so 40 as the best value
    // leads to a draw.
    const Row rows[] = {
        {60, 50, 40, 30, 50000}, {50, 60, 60, 30, 50001}, {50, 40, 60, 60, 50002},
        {60, 60, 60, 60, 50000}, {10, 20, 30, 40, -1},    {100, 100, 0, 0, 0},
    };
    for (const Row& row : rows) {
        RuleWorld w;
        Human::Human* officer = w.world.human(16);
        officer->setPower(static_cast<uint8_t>(row.power));
        officer->setIntellect(static_cast<uint8_t>(row.intellect));
        officer->setDiplomacy(static_cast<uint8_t>(row.diplomacy));
        officer->setEconomy(static_cast<uint8_t>(row.economy));
        RecordingComTurn turn;
        // The qualified call runs Turn's own initTurn, which binds the officer without going
        // through the post's script.
        turn.Turn::initTurn(officer);
        for (int seed = 1; seed <= 4; ++seed) {
            srand48(seed);
            const int chosen = turn.choiceStatusUpType();
            srand48(seed);
            int expected = row.type;
            if (row.type == 0) {
                const long draw = lrand48() % 3;
                // The draw does not follow numeric order: 1 means 50002 and 2 means 50001.
                expected = draw == 0 ? 50000 : draw == 1 ? 50002 : 50001;
            } else if (row.type == -1) {
                expected = lrand48() % 2 == 0 ? 50002 : 50001;
            }
            EXPECT_EQ(chosen, expected) << row.power << " " << row.intellect << " seed " << seed;
        }
    }
}

TEST(ComTurnRuleTest, TheTaxRuleRateByEconomyAndCastleMoney) {
    struct Row {
        int economy, money, rate;
    };
    // Economy sets the base rate, and low castle money adds to it: 5 at 1999, 10 at 999, nothing
    // at 2000. Economy 20 with 999 gives 90 + 10 = 100.
    const Row rows[] = {{81, 5000, 30}, {80, 5000, 50}, {51, 5000, 50}, {50, 5000, 70},
                        {21, 5000, 70}, {20, 5000, 90}, {1, 5000, 90},  {0, 5000, 0},
                        {0, 1999, 5},   {0, 999, 10},   {20, 999, 100}, {20, 2000, 90}};
    for (const Row& row : rows) {
        EXPECT_EQ(ComTurn::ruleTaxRate(row.economy, row.money), row.rate) << row.economy << " " << row.money;
    }
}

TEST(ComTurnRuleTest, GovernmentPriorityFromMoneyAndSoldiersPerOfficer) {
    struct Row {
        int money;
        int soldiersEach; // of the guardian 8 and officer 11 at castle 4
        int priority;
    };
    // Both officers get the same number, so the average equals soldiersEach. Below 30 the answer
    // is 2; from 30 up, money above 30000 moves it from 1 to 3, or to 4 once the average reaches
    // 60.
    const Row rows[] = {{9999, 100, 0}, {10000, 29, 2}, {10000, 30, 1}, {30000, 30, 1},
                        {30001, 30, 3}, {30001, 59, 3}, {30001, 60, 4}};
    for (const Row& row : rows) {
        RuleWorld w;
        w.world.castle(4)->setMoney(row.money);
        w.world.human(8)->setMilitaryPower(row.soldiersEach);
        w.world.human(11)->setMilitaryPower(row.soldiersEach);
        RecordingComTurn turn;
        turn.Turn::initTurn(w.world.human(8));
        EXPECT_EQ(turn.getGovernmentPriority(), row.priority) << row.money << " " << row.soldiersEach;
    }
    RuleWorld w;
    RecordingComTurn turn;
    turn.Turn::initTurn(w.world.human(16)); // masters no castle
    EXPECT_EQ(turn.getGovernmentPriority(), 4);
    // A castle where nobody is counted has no soldiers per officer.
    w.world.castle(6)->setCastleMasterID(16);
    w.world.castle(6)->setMoney(50000);
    // Officer 16 is moved away so that he is not counted at his own castle. The average must then
    // come out as zero without a division by zero, and the shortage of soldiers outweighs the
    // 50000 money.
    w.world.human(16)->setCastleID(1);
    EXPECT_EQ(turn.getGovernmentPriority(), 2);
}

TEST(ComTurnStepTest, AGuardianWhoseTaxAlreadyMatchesLeavesItAlone) {
    RuleWorld w;
    Castle::Castle* castle = w.world.castle(4); // guardian 8, economy 40: rule rate 70
    castle->setMoney(5000);
    castle->setTaxRate(70);
    // A real ComTurn is needed here, because the recorder's changeTax would only note a step.
    auto* turn = ComTurn::create();
    turn->Turn::initTurn(w.world.human(8));
    // Life is read after initTurn, so the comparison covers changeTax alone.
    const int life = w.world.human(8)->getLife();
    turn->changeTax();
    EXPECT_EQ(castle->getTaxRate(), 70);
    EXPECT_EQ(w.world.human(8)->getLife(), life);
}

} // namespace
} // namespace Holvaren::Qel::Turn
