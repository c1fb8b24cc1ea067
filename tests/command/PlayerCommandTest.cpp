// The commands on the player's path, played through the main screen's dialogs with the test kit.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "command/Build.h"
#include "command/BuildAdvise.h"
#include "command/ChangeTax.h"
#include "command/CommanderPlan.h"
#include "command/DurabilityUp.h"
#include "command/Move.h"
#include "command/PlayerScreen.h"
#include "command/Rebellion.h"
#include "command/StatusUp.h"
#include "command/Trade.h"
#include "model/Achievement.h"
#include "model/nation/Nation.h"
#include "model/nation/NationDatabase.h"
#include "stage/widgets/ScrollBox.h"
#include "stage/widgets/TextLabel.h"
#include "stream/Notification.h"
#include "util/MapScroller.h"

namespace Holvaren::Qel::Test {
namespace {

// Drives the player's commands through their dialogs and checks what is stored at Submit, what
// waits for the event to close, and when the game is saved. The usual path is start(), taps or a
// slide, settle() and closeEvent(), and a start() that returns 0 means that the command was
// accepted. Life is the main measure, since a finished command lowers it by a fixed cost and a
// waiting or refused one leaves it alone. Tests that depend on luck seed the generator just before
// the command draws from it.
constexpr const char* kTax = "TaxSetting/Panel/Background/TaxBack/";
// Row and icon names are appended to this prefix, with the row's number at the end of the label's
// name, as in LvText2.
constexpr const char* kBuild = "CastleBuild/Panel/Background/BuildBack/";

using PlayerCommandTest = PlayerScreenTest;

// The rate passes through three states: shown in the dialog, stored in the castle at Submit, and
// saved once the event is closed.
TEST_F(PlayerCommandTest, TaxDialogSetsTheRateOnlyAfterTheSliderMovedAndCommitsTheEvent) {
    castle(2)->setTaxRate(30);
    Command::ChangeTax* command = Command::ChangeTax::create();
    ASSERT_EQ(start(command), 0);
    ASSERT_TRUE(driver.isShown("TaxSetting"));
    EXPECT_EQ(driver.text(std::string(kTax) + "NowTaxRateText"), "30%");
    EXPECT_EQ(driver.text(std::string(kTax) + "TaxRateText"), "30%");
    // While the slider has not moved there is nothing to set, so Submit cannot be pressed and
    // tap() returns false.
    EXPECT_FALSE(driver.tap("TaxSetting/Panel/SubmitButton"));

    // Sliding changes the new rate and the unrest preview but not the label of the current rate.
    // The castle itself keeps 30 until Submit.
    ASSERT_TRUE(driver.slide(std::string(kTax) + "TaxBar", 75));
    EXPECT_EQ(driver.text(std::string(kTax) + "TaxRateText"), "75%");
    EXPECT_EQ(driver.text(std::string(kTax) + "NowTaxRateText"), "30%");
    EXPECT_EQ(driver.text(std::string(kTax) + "UpdateDissatisfactionText"), "+2");
    EXPECT_EQ(castle(2)->getTaxRate(), 30);
    ASSERT_TRUE(driver.tap("TaxSetting/Panel/SubmitButton"));
    driver.settle();
    EXPECT_EQ(castle(2)->getTaxRate(), 75);
    // The castle already has its new rate, but the save waits for the event, whose close also
    // charges the player.
    EXPECT_FALSE(saved());

    ASSERT_TRUE(eventShown());
    EXPECT_TRUE(showing("Taxes."));
    closeEvent();
    EXPECT_EQ(player()->getMoney(), 290);
    EXPECT_EQ(player()->getLife(), 700);
    EXPECT_FALSE(running(command));
    EXPECT_TRUE(saved());
}

// Checks that the preview depends on the nation's officers and that Cancel throws the slider's
// value away.
TEST_F(PlayerCommandTest, CancelledTaxDialogLeavesTheCommandWaitingAndTheWorldAsItWas) {
    castle(2)->setTaxRate(30);
    // A government commander of economy 40 in the castle's nation turns the unrest preview.
    human(5)->setPost(Human::GOV_COMMANDER);
    // With this commander the same slide from 30 to 75 previews -2, where the test above without
    // him shows +2.
    human(5)->setEconomy(40);
    Command::ChangeTax* command = Command::ChangeTax::create();
    ASSERT_EQ(start(command), 0);
    ASSERT_TRUE(driver.slide(std::string(kTax) + "TaxBar", 75));
    EXPECT_EQ(driver.text(std::string(kTax) + "UpdateDissatisfactionText"), "-2");
    ASSERT_TRUE(driver.tap("TaxSetting/Panel/CancelButton"));
    driver.settle();
    EXPECT_FALSE(driver.isShown("TaxSetting"));
    EXPECT_FALSE(eventShown());
    // A cancelled command is not removed. It stays in the screen and waits, with nothing charged.
    EXPECT_TRUE(running(command));
    EXPECT_EQ(castle(2)->getTaxRate(), 30);
    EXPECT_EQ(player()->getLife(), 800);
    EXPECT_FALSE(saved());
}

TEST_F(PlayerCommandTest, ARefusedCommandShowsItsErrorTextAndIsNotAdded) {
    // Life equal to the cost is not enough: the officer would have none left after paying, so 100
    // is refused for a cost of 100.
    player()->setLife(100); // the tax event costs 100 life
    Command::ChangeTax* command = Command::ChangeTax::create();
    EXPECT_EQ(start(command), Command::COMMAND_ERROR_LIFE);
    EXPECT_EQ(driver.text("Main/MessageBar/Text"), "Not enough life. Rest first.");
    EXPECT_EQ(command->parent(), nullptr);
    EXPECT_FALSE(driver.isShown("TaxSetting"));
    EXPECT_EQ(player()->getLife(), 100);
}

// Such an officer is not refused: start() returns 0, and the command then ends by itself without a
// dialog, an event or a charge.
TEST_F(PlayerCommandTest, CastleCommandsOfAnOfficerWithoutACastleLeaveUnsavedWithoutShowingAnything) {
    // Enough life for each of the three commands, so that a lack of life cannot be what stops
    // them.
    human(5)->setLife(800);
    using Make = Command::Command* (*)();
    // The lambdas name their return type because each create() gives a pointer to a different
    // class, and a function pointer needs the common one. They capture nothing, which lets them
    // convert to it.
    const Make makers[] = {[]() -> Command::Command* { return Command::ChangeTax::create(); },
                           []() -> Command::Command* { return Command::Build::create(); },
                           []() -> Command::Command* { return Command::DurabilityUp::create(); }};
    for (Make make : makers) {
        Command::Command* command = make();
        ASSERT_EQ(start(command, 5), 0);
        EXPECT_FALSE(running(command));
        EXPECT_FALSE(eventShown());
        EXPECT_FALSE(driver.isShown("TaxSetting"));
        EXPECT_FALSE(driver.isShown("CastleBuild"));
    }
    EXPECT_EQ(human(5)->getLife(), 800);
    EXPECT_FALSE(saved());
}

// Replaces the building in the second row and leaves the first alone, with less money in the
// castle than the change costs.
TEST_F(PlayerCommandTest, BuildDialogChangesARowAtItsPriceAndLowersItsLevel) {
    castle(2)->setTown(Castle::TOWN_MARKET);
    castle(2)->setTown1Level(2);
    castle(2)->setTown2(Castle::TOWN_COMMERCE);
    castle(2)->setTown2Level(3);
    castle(2)->setMoney(30);
    Command::Build* command = Command::Build::create();
    ASSERT_EQ(start(command), 0);
    ASSERT_TRUE(driver.isShown("CastleBuild"));
    EXPECT_EQ(driver.text(std::string(kBuild) + "LvText2"), "Lv.3");

    // This icon belongs to the second row. Choosing another building costs that row one level,
    // from 3 to 2, and the label turns red to show the loss.
    ASSERT_TRUE(driver.tap(std::string(kBuild) + "BuildIcon7/Panel"));
    EXPECT_EQ(driver.text(std::string(kBuild) + "LvText2"), "Lv.2");
    const stage::Rgb red = driver.get<stage::TextLabel>(std::string(kBuild) + "LvText2")->getColor();
    EXPECT_EQ(red.r, 255);
    EXPECT_EQ(red.g, 0);
    EXPECT_EQ(driver.text(std::string(kBuild) + "LvText1"), "Lv.2");
    ASSERT_TRUE(driver.tap("CastleBuild/Panel/SubmitButton"));
    driver.settle();
    // Only the second row is written with its new type and lowered level. The first keeps both its
    // type and its level.
    EXPECT_EQ(castle(2)->getTown2(), Castle::TOWN_MILITARY);
    EXPECT_EQ(castle(2)->getTown2Level(), 2);
    EXPECT_EQ(castle(2)->getTown(), Castle::TOWN_MARKET);
    EXPECT_EQ(castle(2)->getTown1Level(), 2);
    // The price may exceed what the castle has. The money then stops at 0 instead of going
    // negative, and the building is changed all the same.
    EXPECT_EQ(castle(2)->getMoney(), 0); // 150 asked of 30
    closeEvent();
    EXPECT_EQ(player()->getLife(), 720);
    EXPECT_FALSE(running(command));
}

// The castle pays for changed rows only, while the officer's own life and money are charged
// whether or not a row was touched.
TEST_F(PlayerCommandTest, BuildSubmittedAtOnceTakesNoCastleMoneyAndStillCommits) {
    castle(2)->setMoney(400);
    Command::Build* command = Command::Build::create();
    ASSERT_EQ(start(command), 0);
    ASSERT_TRUE(driver.tap("CastleBuild/Panel/SubmitButton"));
    driver.settle();
    closeEvent();
    EXPECT_EQ(castle(2)->getMoney(), 400);
    EXPECT_EQ(player()->getLife(), 720);
    EXPECT_EQ(player()->getMoney(), 280);
    EXPECT_TRUE(saved());
}

// Choices are gathered per castle in the dialog and written together at Submit, so a castle that
// was not touched keeps its old policy.
TEST_F(PlayerCommandTest, PolicyDialogStoresExactlyThePoliciesTouched) {
    // Nation 1's castles in the dialog: Ardholm (1), Brightwater (2), Greywall (7).
    for (int id : {1, 2, 7}) {
        // All three castles start with the same policy, so any difference found later comes from
        // the dialog.
        castle(id)->setCommand1(Castle::GOVERNMENT_POLICY1);
    }
    Command::BuildAdvise* command = Command::BuildAdvise::create();
    ASSERT_EQ(start(command), 0);
    ASSERT_TRUE(driver.isShown("Government"));
    const std::string back = "Government/Panel/Background/";
    // No row has been tapped yet, so this choice goes to the first one, Ardholm.
    ASSERT_TRUE(driver.tap(back + "PolicyBack/Image3"));
    // Changing the row moves the arrow to the stored policy of Brightwater, the first one, and not
    // to the one just picked for Ardholm.
    ASSERT_TRUE(driver.tap(back + "ListView/#1/Panel/Panel"));
    EXPECT_TRUE(driver.isShown(back + "PolicyBack/Image1/Arrow"));
    ASSERT_TRUE(driver.tap(back + "PolicyBack/Image2"));
    EXPECT_EQ(castle(1)->getCommand1(), Castle::GOVERNMENT_POLICY1); // nothing before Submit
    ASSERT_TRUE(driver.tap("Government/Panel/SubmitButton"));
    driver.settle();
    EXPECT_EQ(castle(1)->getCommand1(), Castle::GOVERNMENT_POLICY3);
    EXPECT_EQ(castle(2)->getCommand1(), Castle::GOVERNMENT_POLICY2);
    EXPECT_EQ(castle(7)->getCommand1(), Castle::GOVERNMENT_POLICY1);
    EXPECT_TRUE(showing("Policies."));
    closeEvent();
    EXPECT_EQ(player()->getLife(), 740);
    EXPECT_FALSE(running(command));

    // An untouched Submit changes no castle and still commits.
    Command::BuildAdvise* again = Command::BuildAdvise::create();
    ASSERT_EQ(start(again), 0);
    ASSERT_TRUE(driver.tap("Government/Panel/SubmitButton"));
    driver.settle();
    closeEvent();
    EXPECT_EQ(castle(1)->getCommand1(), Castle::GOVERNMENT_POLICY3);
    EXPECT_EQ(castle(2)->getCommand1(), Castle::GOVERNMENT_POLICY2);
    EXPECT_EQ(player()->getLife(), 680);
}

// The event first raises the officer's economy by 10, and the repair then counts with the raised
// value. The walls stay at 500 until the event is closed.
TEST_F(PlayerCommandTest, WallsAreRepairedWithTheOfficersValuesAfterTheCommit) {
    player()->setEconomy(45);
    player()->setIntellect(60);
    player()->setLuck(30);
    castle(2)->setDurability(500);
    Command::DurabilityUp* command = Command::DurabilityUp::create();
    ASSERT_EQ(start(command), 0);
    ASSERT_TRUE(eventShown());
    EXPECT_EQ(castle(2)->getDurability(), 500);
    closeEvent();
    EXPECT_EQ(player()->getEconomy(), 55);
    // Whole-number division gives 5 + 5 + 3 + 1 = 14. With the economy of 45 from before the event
    // the second term would be 4 and the walls 513, so this also checks the order of the two
    // steps.
    EXPECT_EQ(castle(2)->getDurability(), 514); // 5 + 55 / 10 + 60 / 20 + 30 / 25
    EXPECT_FALSE(running(command));
}

// These commands have no dialog: the event is shown straight after the start, and the cost is
// taken when it closes.
TEST_F(PlayerCommandTest, PlansAndTrainingsShowTheirOwnEvents) {
    // One command with the page its event must show and the life it costs.
    struct Case {
        Command::Command* (*make)();
        const char* page;
        int cost;
    };
    const Case cases[] = {
        {[]() -> Command::Command* {
             return Command::CommanderPlan::create(Command::CommanderPlanType::DEFENSE);
         },
         "A plan for the defence.", 300},
        {[]() -> Command::Command* {
             return Command::CommanderPlan::create(Command::CommanderPlanType::POLICY);
         },
         "A plan for the realm.", 70},
        {[]() -> Command::Command* { return Command::StatusUp::create(Command::StatusUpType::INTELLECT); },
         "Study.", 100},
        {[]() -> Command::Command* { return Command::StatusUp::create(Command::StatusUpType::POWER); },
         "Sword drill.", 120},
        {[]() -> Command::Command* { return Command::StatusUp::create(Command::StatusUpType::DIPLOMACY); },
         "Rhetoric.", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        // Life is restored for each round, so that every cost is measured alone and the dear
        // defence plan cannot starve the later ones.
        player()->setLife(900);
        Command::Command* command = c.make();
        ASSERT_EQ(start(command), 0);
        ASSERT_TRUE(eventShown());
        EXPECT_TRUE(showing(c.page));
        EXPECT_EQ(player()->getLife(), 900);
        closeEvent();
        EXPECT_EQ(player()->getLife(), 900 - c.cost);
        EXPECT_FALSE(running(command));
    }
}

// The dialog opens on the castle of the officer, and every label follows the row that is tapped.
TEST_F(PlayerCommandTest, TradeDialogStartsOnTheOfficersCastleAndSetsTheChosenOne) {
    castle(7)->setTradeRate(12);
    castle(7)->setTradeItemCount(30);
    Command::Trade* command = Command::Trade::create();
    ASSERT_EQ(start(command), 0);
    const std::string back = "Trade/Panel/Background/";
    ASSERT_TRUE(driver.isShown("Trade"));
    EXPECT_EQ(driver.text(back + "NameBack/Text"), "Brightwater");
    // The frame marks the chosen row. Row 1 is Brightwater, the player's castle, so the first row
    // must not have it.
    EXPECT_FALSE(driver.isShown(back + "ListView/#0/Panel/Panel/Frame"));
    EXPECT_TRUE(driver.isShown(back + "ListView/#1/Panel/Panel/Frame"));

    ASSERT_TRUE(driver.tap(back + "ListView/#2/Panel/Panel"));
    EXPECT_EQ(driver.text(back + "NameBack/Text"), "Greywall");
    EXPECT_EQ(driver.text(back + "ItemBack/Text"), "30");
    EXPECT_EQ(driver.text(back + "LabelBack/Text"), "Trade rate: 12");
    // The value is the trade rate times ten, 12 * 10 = 120. The 30 goods in the castle play no
    // part in it.
    EXPECT_EQ(driver.text(back + "FrameBack/Text"), "Value of ten goods: 120");
    ASSERT_TRUE(driver.tap("Trade/Panel/SubmitButton"));
    driver.settle();
    // The nation's trade castle is set at Submit. Only the charge of 40 life waits for the close.
    EXPECT_EQ(world.nation(1)->getTradeCastleID(), 7);
    closeEvent();
    EXPECT_EQ(player()->getLife(), 760);
    EXPECT_FALSE(running(command));
}

// An officer without a castle gives the dialog nothing to start on, and Submit with no choice has
// to act like Cancel.
TEST_F(PlayerCommandTest, TradeOfAMinisterWithoutACastleWaitsWhenSubmittedWithNoChoice) {
    world.nation(1)->setTradeCastleID(0);
    Command::Trade* command = Command::Trade::create();
    ASSERT_EQ(start(command, 2), 0); // the government minister masters no castle
    // With no castle to begin with, the name stays empty. Submit can still be pressed here, unlike
    // in the tax dialog.
    EXPECT_EQ(driver.text("Trade/Panel/Background/NameBack/Text"), "");
    ASSERT_TRUE(driver.tap("Trade/Panel/SubmitButton"));
    driver.settle();
    EXPECT_FALSE(driver.isShown("Trade"));
    EXPECT_FALSE(eventShown());
    EXPECT_TRUE(running(command));
    EXPECT_EQ(world.nation(1)->getTradeCastleID(), 0);
    EXPECT_FALSE(saved());
}

// Here a castle is chosen, but there is no nation in which to store it, so the submit ends in
// waiting and not in an event.
TEST_F(PlayerCommandTest, TradeForACastleWithoutANationRecordWaitsAsAfterCancel) {
    // A masterless officer who guards the castle of no nation: its "nation" 0 has no record.
    castle(6)->setCastleMasterID(16);
    Command::Trade* command = Command::Trade::create();
    ASSERT_EQ(start(command, 16), 0);
    // The dialog can show the castle without a nation. The missing record matters only once the
    // choice is to be stored.
    EXPECT_EQ(driver.text("Trade/Panel/Background/NameBack/Text"), "Fallow");
    ASSERT_TRUE(driver.tap("Trade/Panel/SubmitButton"));
    driver.settle();
    EXPECT_FALSE(eventShown());
    EXPECT_TRUE(running(command));
    EXPECT_FALSE(saved());
}

// A commit made by a computer officer can end the player's game. The test checks that this is
// shown and saved once, even if another such commit follows.
TEST_F(PlayerCommandTest, AComputerPlanThatSpendsThePlayersLastLifeShowsTheGameOverOnce) {
    // Exactly the cost of a defence plan, so the first one brings the player down to 0.
    player()->setLife(300);
    // Gives officer 4 fresh life, so that he can pay for the plan each time, and runs it without
    // the screen. The assertion inside leaves only the lambda if it fails, and the test itself
    // goes on.
    auto plan = [this] {
        human(4)->setLife(800);
        Command::CommanderPlan* command = Command::CommanderPlan::create(Command::CommanderPlanType::DEFENSE);
        command->setHuman(human(4));
        ASSERT_EQ(command->getError(), 0);
        command->executeAI();
    };
    plan();
    driver.settle();
    ASSERT_TRUE(eventShown());
    EXPECT_TRUE(showing("Spent."));
    ASSERT_TRUE(saved());
    const std::string path = Stream::SaveData::getAutoSaveFullFilename();
    // Size and write time of the save are kept here, so that a second save after the game over
    // would show as a change.
    const auto size = std::filesystem::file_size(path);
    const auto written = std::filesystem::last_write_time(path);

    // A second such commit while the game over is shown: it changes the world, nothing more.
    plan();
    // The second plan did take effect: officer 4 was set to 800 again and paid 300.
    EXPECT_EQ(human(4)->getLife(), 500);
    closeEvent();
    // One close is enough. A game over queued by the second plan would appear here instead.
    EXPECT_FALSE(eventShown());
    EXPECT_EQ(std::filesystem::file_size(path), size);
    EXPECT_EQ(std::filesystem::last_write_time(path), written);
    EXPECT_EQ(screen->getNextScene(), Scene::NEXT_SCENE_TITLE);
}

// The first seed from 1 whose first draw of random(100) is below the threshold.
long successSeed(int threshold) {
    // The loop has no upper limit, so the threshold must be above 0: no draw is below 0. The
    // search leaves the generator one draw past the seed it returns, so the caller has to seed it
    // again.
    for (long seed = 1;; ++seed) {
        srand48(seed);
        if (lrand48() % 100 < threshold) {
            return seed;
        }
    }
}

// Separates what a successful rebellion does before its event is shown, such as the new nation and
// the save, from what is left for the close: the notices and the map.
TEST_F(PlayerCommandTest, SuccessfulRebellionIsSavedBeforeItIsShownAndTidiesUpWhenClosed) {
    // With intellect and luck at 0 the test relies on a draw below 10, for which the seed is
    // chosen further down.
    player()->setIntellect(0);
    player()->setLuck(0);
    player()->setMoney(1000);
    // Three notices of different types: the close must remove the first two and leave the attack
    // advice.
    Stream::Notification war;
    war.type = Stream::NOTIFICATION_TYPE_WAR_JOINED;
    Stream::Notification mission;
    mission.type = Stream::NOTIFICATION_TYPE_MISSION;
    Stream::Notification advice;
    advice.type = Stream::NOTIFICATION_TYPE_ATTACK_ADVICE;
    for (const Stream::Notification& notice : {war, mission, advice}) {
        screen->getPlayerAttr()->addNotification(notice);
    }
    auto* scroll = driver.get<stage::ScrollBox>("MapLayer/ScrollView");
    ASSERT_NE(scroll, nullptr);
    // The map is centred on castle 2 once to learn which position that gives, as the close has to
    // bring it back there.
    Util::MapScroller::jumpToCastle(2);
    const float centredH = scroll->horizontalPercent();
    const float centredV = scroll->verticalPercent();
    // The map is then sent to the edge farther from that position: 60 goes to 0, and 40 goes to
    // 100. Otherwise the final check could pass without the close moving anything.
    scroll->jumpToHorizontalPercent(centredH > 50.0f ? 0.0f : 100.0f);
    scroll->jumpToVerticalPercent(centredV > 50.0f ? 0.0f : 100.0f);

    const int nations = world.pipe()->getNationDatabase()->getCount();
    // The search has used up draws, so its seed is set afresh, right before the command is made
    // and started.
    srand48(successSeed(10));
    Command::Rebellion* command = Command::Rebellion::create();
    ASSERT_EQ(start(command), 0);
    ASSERT_TRUE(eventShown());
    EXPECT_EQ(world.pipe()->getNationDatabase()->getCount(), nations + 1);
    // The save is already written while the event is still open, unlike with the commands above,
    // which save at the close.
    EXPECT_TRUE(saved());
    EXPECT_TRUE(Achievement::isFlag(Achievement::FIRST_REBELLION));
    EXPECT_EQ(player()->getPost(), Human::MASTER);
    EXPECT_EQ(screen->getPlayerAttr()->getCount(PlayerAttribute::REBELLION_COUNT), 1);
    // The notice is still there at this point. Removing it is part of the close.
    EXPECT_NE(screen->getPlayerAttr()->getNotification(Stream::NOTIFICATION_TYPE_WAR_JOINED).type,
              Stream::NOTIFICATION_TYPE_NONE);

    closeEvent();
    EXPECT_FALSE(running(command));
    PlayerAttribute* attr = screen->getPlayerAttr();
    EXPECT_EQ(attr->getNotification(Stream::NOTIFICATION_TYPE_WAR_JOINED).type,
              Stream::NOTIFICATION_TYPE_NONE);
    EXPECT_EQ(attr->getNotification(Stream::NOTIFICATION_TYPE_MISSION).type, Stream::NOTIFICATION_TYPE_NONE);
    EXPECT_EQ(attr->getNotification(Stream::NOTIFICATION_TYPE_ATTACK_ADVICE).type,
              Stream::NOTIFICATION_TYPE_ATTACK_ADVICE);
    EXPECT_FLOAT_EQ(scroll->horizontalPercent(), centredH);
    EXPECT_FLOAT_EQ(scroll->verticalPercent(), centredV);
    EXPECT_EQ(player()->getLife(), 600);
    // Closing the event does not count the rebellion a second time.
    EXPECT_EQ(attr->getCount(PlayerAttribute::REBELLION_COUNT), 1);
}

// A command's phases run once it is in the screen's tree, not while the menu still holds it loose, and never
// after a clean-up that came before it entered.
TEST_F(PlayerCommandTest, ACommandsPhasesStartWhenItEntersTheScreenAndStayStoppedAfterAnEarlyCleanUp) {
    Command::Move* loose = Command::Move::create();
    // The command has no parent yet, so the test keeps it in this list while it is loose.
    kept.pushBack(loose);
    loose->setHuman(player());
    ASSERT_EQ(loose->getError(), 0);
    // Passing time alone must not start it: without a parent it stays in its first phase and opens
    // no dialog.
    driver.settle();
    EXPECT_EQ(loose->getPhase(), Command::PHASE_FIRST);
    EXPECT_FALSE(driver.isShown("SelectCastle"));
    screen->attach(loose);
    driver.settle();
    // Once attached, it opens its dialog and waits there for the player's choice.
    EXPECT_EQ(loose->getPhase(), Command::PHASE_WAIT);
    EXPECT_TRUE(driver.isShown("SelectCastle"));
    // The first command leaves the screen before the second is tried, so that the two do not run
    // side by side.
    loose->detach();
    driver.settle();

    Command::Move* stopped = Command::Move::create();
    kept.pushBack(stopped);
    stopped->setHuman(player());
    // The clean-up comes before the command enters the screen. Attaching it afterwards must not
    // start its updates again, so it stays in the first phase.
    stopped->cleanUp();
    screen->attach(stopped);
    driver.settle();
    EXPECT_EQ(stopped->getPhase(), Command::PHASE_FIRST);
    EXPECT_FALSE(stopped->isUpdating());
}

} // namespace
} // namespace Holvaren::Qel::Test
