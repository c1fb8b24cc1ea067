/*
 * Runs the Analysis command against the fixture's world, partly by direct calls and partly by
 * tapping through the pick list, the message and the officer's sheet as a player would. SetUp
 * registers an event that costs 300 money and makes the target known; start() attaches the command
 * and waits for the pick list, and pick() chooses a row. The tests then compare money, candidates
 * and the bytes of the save. The command leaves the screen once it is done, so it is held through
 * a Watch that then reads null.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "command/Analysis.h"
#include "command/Search.h"
#include "dialog/HumanDetailDialog.h"
#include "skirmish/fixtures/MainStage.h"
#include "stage/scene/Watch.h"

namespace Holvaren::Qel::Test {
namespace {

using Command::Analysis;
using GameEvent::EventEffectType;
using GameEvent::GameEventType;

class AnalysisTest : public MainStage {
protected:
    void SetUp() override {
        MainStage::SetUp();
        // Two effects share one event: the cost falls on the player's money, while the relation
        // effect is aimed at the picked officer through TARGET.
        GameEvent::EVENT_RESULT_ACTION cost = action(EventEffectType::MONEY, -300, "Money -%d");
        cost.selectType = GameEvent::EventResultSelectType::SELECT1;
        GameEvent::EVENT_RESULT_ACTION learn = action(EventEffectType::HUMAN_RELATION, 1);
        learn.effectRange = GameEvent::EventEffectRange::TARGET;
        addEvent(Analysis::kEventID, GameEventType::COMMAND, "ALL", {"Wren watches closely."},
                 {group({cost, learn})});
    }
    std::vector<int> candidateIDs() const {
        std::vector<Human::Human*> list;
        // Asks the command for its candidates without any dialog, and sorts the ids so that the
        // tests do not depend on the order in which they are gathered.
        Analysis::createCandidates(world.pipe(), player(), &list);
        std::vector<int> ids;
        for (const Human::Human* human : list) {
            ids.push_back(human->getHumanID());
        }
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // As the menu starts it, then its first phase, which opens the officer pick list.
    stage::Watch<Analysis> start() {
        Analysis* analysis = Analysis::create();
        analysis->setHuman(player());
        // The error check comes before the attach, and an EXPECT is used because this helper
        // returns a value, which an ASSERT would not allow.
        EXPECT_EQ(analysis->getError(), 0);
        screen->attach(analysis);
        stage::Watch<Analysis> watch(analysis);
        driver.step();
        driver.settle();
        EXPECT_TRUE(driver.isShown("SelectHuman"));
        return watch;
    }
    static std::string row(int n) {
        return "SelectHuman/Panel/Background/ListView/#" + std::to_string(n) + "/Panel/Panel";
    }
    // The names of the pick list's rows, sorted.
    std::vector<std::string> offered() const {
        std::vector<std::string> names;
        // Rows are probed from #0 until one is missing, so an empty list gives an empty result.
        for (int n = 0; driver.exists(row(n)); ++n) {
            names.push_back(driver.text(row(n) + "/NameText"));
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    ::testing::AssertionResult pick(const std::string& name) {
        // Finds the row by its name, since its index depends on the list's order, and reports a
        // failure when nobody of that name is offered.
        for (int n = 0; driver.exists(row(n)); ++n) {
            if (driver.text(row(n) + "/NameText") == name) {
                return driver.tap(row(n));
            }
        }
        return ::testing::AssertionFailure() << name << " is not offered";
    }
};

TEST_F(AnalysisTest, PickListOffersTheHiddenOfficersOfTheCastleAndItsNeighbours) {
    // Any relation above 0 makes an officer known: Edo with 40 drops out of the expected ids, Cato
    // with 0 stays in.
    player()->addHumanRelation(5, 40);                                        // Edo's details are known
    player()->addHumanRelation(3, 0);                                         // Cato's are still hidden
    world.addHuman(24, "Ulf", 0, 3, Human::NONE, 170, 40, 40, 40, 40, 40, 0); // masterless next door
    // Castle 2 holds Cato, Edo, Yara and Zed besides Wren; its neighbours 1, 3 and 4 their serving adults who
    // are neither rulers (1, 7) nor their children (6), and not Kai, who is 15.
    EXPECT_EQ(candidateIDs(), (std::vector<int>{2, 3, 4, 8, 9, 10, 12, 22, 23}));
    start();
    EXPECT_EQ(offered(),
              (std::vector<std::string>{"Bel", "Cato", "Dara", "Hest", "Ivo", "Jor", "Lys", "Yara", "Zed"}));
}

TEST_F(AnalysisTest, AnalysisSkillLowersTheCostAndTheCheckAgrees) {
    struct Case {
        int skill;
        int money;
        int booked; // for -300
        int error;
    };
    // Skill 106 takes a fifth off, so 300 becomes 240. Money equal to the cost is still an error:
    // 300 fails and 301 passes, 240 fails and 241 passes.
    const Case cases[] = {{0, 300, -300, Command::COMMAND_ERROR_MONEY},
                          {0, 301, -300, Command::COMMAND_ERROR_NONE},
                          {106, 240, -240, Command::COMMAND_ERROR_MONEY},
                          {106, 241, -240, Command::COMMAND_ERROR_NONE},
                          {110, 300, -300, Command::COMMAND_ERROR_MONEY}}; // a skill of another target
    for (const Case& c : cases) {
        // Packs both inputs into one number for the failure message, for example 106240 for skill
        // 106 and money 240.
        SCOPED_TRACE(c.skill * 1000 + c.money);
        player()->setSkill(c.skill);
        player()->setMoney(c.money);
        EXPECT_EQ(Analysis::getBookedMoney(world.pipe(), player(), -300), c.booked);
        Analysis* analysis = Analysis::create();
        analysis->setHuman(player());
        EXPECT_EQ(analysis->getError(), c.error);
    }
    // A gain grows by the skill's value.
    player()->setSkill(106);
    // The same fifth is added to a gain: 100 becomes 120.
    EXPECT_EQ(Analysis::getBookedMoney(world.pipe(), player(), 100), 120);
}

TEST_F(AnalysisTest, CancelLeavesTheAnalysisWaitingAndChangesNothing) {
    // Saving first gives the later comparisons real contents to hold against the file.
    screen->save();
    const std::vector<uint8_t> before = saveBytes();
    stage::Watch<Analysis> analysis = start();
    ASSERT_TRUE(driver.tap("SelectHuman/Panel/CancelButton"));
    driver.settle();
    EXPECT_FALSE(driver.isShown("SelectHuman"));
    // A cancelled command is still attached and waits in its second phase, unlike a finished one,
    // whose Watch reads null.
    ASSERT_NE(analysis.get(), nullptr);
    EXPECT_EQ(analysis->getPhase(), Command::PHASE_SECOND);
    EXPECT_EQ(analysis->parent(), screen);
    EXPECT_FALSE(driver.isShown("EventMessage"));
    EXPECT_EQ(saveBytes(), before);
    EXPECT_EQ(player()->getMoney(), 1000);

    // Nobody to pick: Submit is Cancel.
    for (Human::Human* officer : {human(2), human(3), human(4), human(8), human(9), human(10), human(12),
                                  human(kVassal1), human(kVassal2), human(5)}) {
        // A relation of 1 is enough to make an officer known, so nobody is left to offer. This
        // changes memory only, which is why the save can still equal the earlier bytes below.
        player()->addHumanRelation(officer->getHumanID(), 1);
    }
    stage::Watch<Analysis> empty = start();
    EXPECT_TRUE(offered().empty());
    ASSERT_TRUE(driver.tap("SelectHuman/Panel/SubmitButton"));
    driver.settle();
    ASSERT_NE(empty.get(), nullptr);
    EXPECT_EQ(empty->getPhase(), Command::PHASE_SECOND);
    EXPECT_EQ(saveBytes(), before);
}

TEST_F(AnalysisTest, PickedOfficerIsAnalysedOnceAndTheMoneyBookedOnce) {
    // Each round starts from 1000 money and ends at 700 without the skill or at 760 with it, as
    // 300 or 240 is booked once.
    for (const int skill : {0, 106}) {
        SCOPED_TRACE(skill);
        player()->setSkill(skill);
        player()->setMoney(1000);
        Human::Human* target = human(8);
        const std::vector<uint8_t> before = saveBytes();
        stage::Watch<Analysis> analysis = start();
        ASSERT_TRUE(pick("Hest"));
        ASSERT_TRUE(driver.tap("SelectHuman/Panel/SubmitButton"));
        driver.step();
        driver.settle();
        ASSERT_EQ(driver.text("EventMessage/Panel/MessageBox/Text"), "Wren watches closely.");
        closeEventDialog();
        EXPECT_EQ(player()->getMoney(), skill == 0 ? 700 : 760);
        EXPECT_EQ(analysis.get(), nullptr);
        EXPECT_NE(saveBytes(), before);
        // Once analysed, the officer is no longer hidden, so he must also be gone from the
        // candidates.
        EXPECT_FALSE(player()->isHumanBlind(target));
        const std::vector<int> ids = candidateIDs();
        EXPECT_EQ(std::find(ids.begin(), ids.end(), 8), ids.end());

        Dialog::HumanDetailDialog::showOnRunningScreen(target);
        driver.settle();
        // The sheet now shows the real number where a hidden officer would have a question mark.
        EXPECT_EQ(driver.text("HumanDetail/Panel/Background/PowerText"), "60");
        EXPECT_EQ(driver.text("HumanDetail/Panel/Background/PaymentText"), "0");
        ASSERT_TRUE(driver.tap("HumanDetail/Panel/CloseButton"));
        driver.settle();
        // Hides Hest again, or the second round would not find him in the list.
        player()->addHumanRelation(8, 0);
    }
}

TEST_F(AnalysisTest, ComputerPathOfTheSearchAndTheAnalysisTouchesNothing) {
    screen->save();
    const std::vector<uint8_t> before = saveBytes();
    const long seed = 3;
    driver.seed(seed);
    // The replay starts from the same seed as the game's generator. If the computer's path drew
    // even one number, the two would be out of step at the last check.
    Replay replay(seed);
    Human::Human* officer = human(2);
    const int money = officer->getMoney();
    for (int i = 0; i < 2; ++i) {
        Command::Command* command = i == 0 ? static_cast<Command::Command*>(Analysis::create())
                                           : Command::Search::create(Command::SearchType::ROBBER);
        command->setHuman(officer);
        command->getError();
        command->executeAI();
    }
    // Gives work put off to a later frame the chance to run before the save and the money are
    // compared.
    driver.frames(2);
    EXPECT_EQ(saveBytes(), before);
    EXPECT_EQ(officer->getMoney(), money);
    EXPECT_EQ(Util::Utility::random(1000), replay(1000));
}

} // namespace
} // namespace Holvaren::Qel::Test
