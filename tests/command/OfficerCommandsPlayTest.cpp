// The military, move, personnel and diplomatic commands on the player's path, played through the main
// screen's dialogs with the test kit, as the menu starts them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "command/Aliance.h"
#include "command/AppointmentAndDismissal.h"
#include "command/AttackAdvise.h"
#include "command/AttackOrder.h"
#include "command/ChangeMaster.h"
#include "command/ChangeVassal.h"
#include "command/Diplomacy.h"
#include "command/Move.h"
#include "command/PlayerScreen.h"
#include "model/diplomacy/DiplomacyDatabase.h"
#include "model/nation/Nation.h"
#include "model/war/WarDatabase.h"
#include "stream/Notification.h"

namespace Holvaren::Qel::Test {
namespace {

using OfficerCommandsPlayTest = PlayerScreenTest;

// Plays each command the way a user would: start() hands it to the screen and returns its error
// code, taps on dialog paths make the choice, settle() lets the screen catch up, and closeEvent()
// ends the event shown. The checks stand on both sides of these steps, because some effects belong
// to the pick in the dialog and others, such as the life cost, to the closing of the event. World,
// driver and screen come from the fixture, so loops inside a test carry changes from one round to
// the next. A cancelled or empty choice leaves the command running, with nothing charged or saved.
constexpr const char* kCastleRows = "SelectCastle/Panel/Background/ListView/#";
// This prefix ends in a slash and takes a child's name, while the one above ends in # and takes a
// row number. Both are plain character pointers, so one side of a + must be a std::string.
constexpr const char* kReserve = "WarReserve/Panel/Background/";

// The names of a list view's rows, in order.
std::vector<std::string> rowNames(stage::testkit::Driver& driver, const std::string& list) {
    std::vector<std::string> names;
    // Rows are numbered from 0 without gaps, so the first missing number ends the list. An empty
    // or closed list gives an empty vector rather than a failure.
    for (int i = 0; driver.exists(list + std::to_string(i)); ++i) {
        names.push_back(driver.text(list + std::to_string(i) + "/Panel/Panel/NameText"));
    }
    return names;
}

// Runs the command twice in one world: the cancelled run must leave no target behind, or the size
// of 1 expected after the second run would not hold.
TEST_F(OfficerCommandsPlayTest, AttackAdviceOffersNoAllyNamesAnUnownedCastlesNationAndRecordsTheTarget) {
    // The alliance takes nation 2's castles out of the choice. Without it Cinderfell is offered
    // too, as the attack order tests below show.
    world.pipe()->getDiplomacyDatabase()->setState(1, 2, Diplomacy::DIPLOMACY_STATE_ALIANCE);
    Command::AttackAdvise* cancelled = Command::AttackAdvise::create();
    ASSERT_EQ(start(cancelled), 0);
    ASSERT_TRUE(driver.isShown("SelectCastle"));
    EXPECT_EQ(rowNames(driver, kCastleRows), std::vector<std::string>{"Fallow"});
    // Fallow belongs to no nation, so the dialog shows a dash in place of a nation's name.
    EXPECT_EQ(driver.text("SelectCastle/Panel/Background/NationNameBack/Text"), "-");
    ASSERT_TRUE(driver.tap("SelectCastle/Panel/CancelButton"));
    driver.settle();
    // Cancel closes the dialog only. The command stays in the screen, and neither the target list,
    // the life nor the save has changed.
    EXPECT_TRUE(running(cancelled));
    EXPECT_TRUE(world.nation(1)->getTargetContainer()->empty());
    EXPECT_EQ(player()->getLife(), 800);
    EXPECT_FALSE(saved());

    Command::AttackAdvise* command = Command::AttackAdvise::create();
    ASSERT_EQ(start(command), 0);
    // No row is tapped first: the dialog opens with its first row chosen, so Submit is already
    // enabled and picks Fallow, castle 6.
    ASSERT_TRUE(driver.tap("SelectCastle/Panel/SubmitButton"));
    driver.settle();
    // Recorded at the pick, before the event closes.
    ASSERT_EQ(world.nation(1)->getTargetContainer()->size(), 1U);
    EXPECT_EQ(world.nation(1)->getTargetContainer()->at(0).castleID, 6);
    EXPECT_EQ(world.nation(1)->getTargetContainer()->at(0).value, 6);
    EXPECT_TRUE(showing("Plans of attack."));
    // The target is in the world by now, but the save and the charge of 100 life wait for the
    // event to close.
    EXPECT_FALSE(saved());
    closeEvent();
    EXPECT_EQ(player()->getLife(), 700);
    EXPECT_FALSE(running(command));
    EXPECT_TRUE(saved());
    EXPECT_EQ(screen->getPlayerAttr()->getNotification(Stream::NOTIFICATION_TYPE_ATTACK_ADVICE).type,
              Stream::NOTIFICATION_TYPE_NONE); // the player does not rule
}

// Follows one order from the castle choice through the four places of the reserve dialog to the
// war, and checks that the order of the places becomes the order of the attackers.
TEST_F(OfficerCommandsPlayTest, AttackOrderSendsThePlacesInOrderAndOpensTheWarAfterTheCommit) {
    // Three more officers at castle 2 make five candidates for four places, so one of them is
    // listed without being preset.
    for (int id : {21, 22, 23}) {
        world.addHuman(id, "Extra" + std::to_string(id), 1, 2, Human::NORMAL, 170, 40, 40, 40, 40, 40, 100);
    }
    world.addWar(5, 4, {9}, {13}); // war 1; defender 9 of castle 3 fights there
    world.nation(1)->addTarget(2, 3, 6);
    // The same target is stored a second time. The empty() check at the end therefore proves that
    // opening the war removes every copy, not just the first.
    world.nation(1)->addTarget(2, 3, 6);
    Command::AttackOrder* command = Command::AttackOrder::create();
    ASSERT_EQ(start(command), 0);
    const std::vector<std::string> castles = rowNames(driver, kCastleRows);
    // The row is looked up by name, so the test does not depend on where Cinderfell stands in the
    // list. The assertion below must come before the index is computed, since end() would give the
    // number of a row that does not exist.
    const auto at = std::find(castles.begin(), castles.end(), "Cinderfell");
    ASSERT_NE(at, castles.end());
    ASSERT_TRUE(driver.tap(kCastleRows + std::to_string(at - castles.begin()) + "/Panel/Panel"));
    ASSERT_TRUE(driver.tap("SelectCastle/Panel/SubmitButton"));
    driver.settle();

    // Cato, Edo, Extra21, Extra22 preset; Extra23 listed only.
    ASSERT_TRUE(driver.isShown("WarReserve"));
    EXPECT_EQ(rowNames(driver, std::string(kReserve) + "ListView/#"),
              (std::vector<std::string>{"Cato", "Edo", "Extra21", "Extra22", "Extra23"}));
    EXPECT_EQ(driver.text(std::string(kReserve) + "HumanPanel3/Panel/NameText"), "Extra21");
    // Tapping a place makes it the one that the next tapped row fills. Here Extra23, row 4, takes
    // place 2 from Edo.
    ASSERT_TRUE(driver.tap(std::string(kReserve) + "HumanPanel2/Panel"));
    ASSERT_TRUE(driver.tap(std::string(kReserve) + "ListView/#4/Panel/Panel"));
    EXPECT_EQ(driver.text(std::string(kReserve) + "HumanPanel2/Panel/NameText"), "Extra23");
    // The places now read Cato, Extra23, empty, Extra22. The gap is skipped and the order kept,
    // which gives the attackers 3, 23, 22 expected below.
    ASSERT_TRUE(driver.tap(std::string(kReserve) + "HumanPanel3/Panel/ClearButton"));
    ASSERT_TRUE(driver.tap("WarReserve/Panel/SubmitButton"));
    driver.settle();

    ASSERT_TRUE(showing("Plans of attack."));
    // The one war counted is the one added at the start of the test. The picks so far live only in
    // the command.
    EXPECT_EQ(world.pipe()->getWarDatabase()->getCount(), 1); // not before the event closes
    closeEvent();
    // War 1 already exists, so the new war gets number 2. The null check has to stop the test
    // here, because the lines below use the pointer.
    War::War* war = world.pipe()->getWarDatabase()->getWarByID(2);
    ASSERT_NE(war, nullptr);
    EXPECT_EQ(war->getCastleID(), 3);
    EXPECT_EQ(war->getSrcCastleID(), 2);
    EXPECT_EQ(*war->getAttacker(), (std::vector<int32_t>{3, 23, 22}));
    // Officer 9 is missing from the defenders because he already fights in war 1.
    EXPECT_EQ(*war->getDefender(), (std::vector<int32_t>{7, 12, 10}));
    // The player is among the attackers, so he gets a notice whose first parameter is the number
    // of the new war, and his count of joined battles rises.
    EXPECT_EQ(screen->getPlayerAttr()->getNotification(Stream::NOTIFICATION_TYPE_WAR_JOINED).param1, 2);
    EXPECT_EQ(screen->getPlayerAttr()->getCount(PlayerAttribute::JOIN_BATTLE_COUNT), 1);
    EXPECT_TRUE(world.nation(1)->getTargetContainer()->empty());
    EXPECT_EQ(player()->getLife(), 700);
    EXPECT_FALSE(running(command));
    EXPECT_TRUE(saved());
}

// Covers a submitted but empty reserve: it has to behave like a cancel and must not open a war
// without attackers.
TEST_F(OfficerCommandsPlayTest, AttackOrderWithFourEmptyPlacesOnlyClosesAndKeepsWaiting) {
    Command::AttackOrder* command = Command::AttackOrder::create();
    ASSERT_EQ(start(command), 0);
    const std::vector<std::string> castles = rowNames(driver, kCastleRows);
    const auto at = std::find(castles.begin(), castles.end(), "Cinderfell");
    ASSERT_NE(at, castles.end());
    ASSERT_TRUE(driver.tap(kCastleRows + std::to_string(at - castles.begin()) + "/Panel/Panel"));
    ASSERT_TRUE(driver.tap("SelectCastle/Panel/SubmitButton"));
    driver.settle();
    // Without the extra officers of the test above, only places 1 and 2 are preset. Clearing these
    // two leaves all four empty.
    for (int place : {1, 2}) { // Cato and Edo
        ASSERT_TRUE(
            driver.tap(std::string(kReserve) + "HumanPanel" + std::to_string(place) + "/Panel/ClearButton"));
    }
    ASSERT_TRUE(driver.tap("WarReserve/Panel/SubmitButton"));
    driver.settle();
    EXPECT_FALSE(driver.isShown("WarReserve"));
    EXPECT_FALSE(eventShown());
    // The command waits on, as after Cancel, and no war, charge or save has come of the submit.
    EXPECT_TRUE(running(command));
    EXPECT_EQ(world.pipe()->getWarDatabase()->getCount(), 0);
    EXPECT_EQ(player()->getLife(), 800);
    EXPECT_FALSE(saved());
}

// Checks both sources of the castle list in turn. The second half builds on the first, since the
// officer stands at castle 7 by then.
TEST_F(OfficerCommandsPlayTest, MoveOffersTheNationsCastlesOrEveryCastleWithoutAPostAndMovesAtTheClose) {
    Command::Move* command = Command::Move::create();
    ASSERT_EQ(start(command), 0);
    // An officer with a post sees the castles of his nation except the one he is in, so
    // Brightwater, castle 2, is missing.
    EXPECT_EQ(rowNames(driver, kCastleRows), (std::vector<std::string>{"Ardholm", "Greywall"}));
    ASSERT_TRUE(driver.tap(std::string(kCastleRows) + "1/Panel/Panel"));
    ASSERT_TRUE(driver.tap("SelectCastle/Panel/SubmitButton"));
    driver.settle();
    EXPECT_TRUE(showing("On the road."));
    // The event is already on the screen, yet the officer is still at castle 2. The move and its
    // cost of 50 life come with the close.
    EXPECT_EQ(player()->getCastleID(), 2);
    closeEvent();
    EXPECT_EQ(player()->getCastleID(), 7);
    EXPECT_EQ(player()->getLife(), 750);
    EXPECT_FALSE(running(command));

    // Without a post the nation no longer limits the list. It now holds every castle but Greywall,
    // where the first move took him.
    player()->setPost(Human::NONE);
    Command::Move* wanderer = Command::Move::create();
    ASSERT_EQ(start(wanderer), 0);
    EXPECT_EQ(rowNames(driver, kCastleRows), (std::vector<std::string>{"Ardholm", "Brightwater", "Cinderfell",
                                                                       "Dunmoor", "Eastreach", "Fallow"}));
}

// Each refusal must put its own text in the message bar and leave the command outside the screen,
// with life and save untouched.
TEST_F(OfficerCommandsPlayTest, RefusalsShowTheirTextAndChangeNothing) {
    // One refusal: setUp spoils a single condition, make creates the command only after that, and
    // code and text are what start() and the message bar must give.
    struct Case {
        const char* what;
        std::function<void()> setUp;
        std::function<Command::Command*()> make;
        int code;
        const char* text;
    };
    // The order of the cases matters, because only life and money are restored between them. By
    // the last case the nation has lost castles 1 and 7, so Move has nowhere to go either, and the
    // war error shows that the war is tested first. A move costs 50 life, and having exactly 50 is
    // refused. Likewise a relation of 79 is one short of what an alliance needs.
    const Case cases[] = {
        {"money", [this] { player()->setMoney(30); }, [] { return Command::Diplomacy::create(); },
         Command::COMMAND_ERROR_MONEY, "Not enough money."},
        {"life", [this] { player()->setLife(50); }, [] { return Command::Move::create(); },
         Command::COMMAND_ERROR_LIFE, "Not enough life. Rest first."},
        {"nobody", [this] { human(18)->setCastleID(6); },
         [] {
             return Command::AppointmentAndDismissal::create(
                 Command::AppointmentAndDismissalType::APPOINTMENT);
         },
         Command::COMMAND_ERROR_NOBODY_TO_APPOINT, "There is nobody to appoint or dismiss here."},
        {"no ally", [this] { world.pipe()->getDiplomacyDatabase()->setValue(1, 2, 79); },
         [] { return Command::Aliance::create(); }, Command::COMMAND_ERROR_NO_ALLY,
         "No realm is friendly enough for an alliance."},
        {"nowhere",
         [this] {
             // These are the nation's castles other than castle 2, where the player stands, so
             // nothing is left for Move to offer.
             castle(1)->setNationID(2);
             castle(7)->setNationID(2);
         },
         [] { return Command::Move::create(); }, Command::COMMAND_ERROR_NO_CASTLE_TO_MOVE,
         "There is no castle to move to."},
        {"at war", [this] { world.addWar(3, 2, {3}, {7}); }, [] { return Command::Move::create(); },
         Command::COMMAND_ERROR_IN_WAR, "You cannot leave while you fight in a war."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player()->setLife(800);
        player()->setMoney(300);
        c.setUp();
        // Read after setUp, because the life case lowers it to 50 and the check below compares
        // with that value.
        const int life = player()->getLife();
        Command::Command* command = c.make();
        EXPECT_EQ(start(command), c.code);
        EXPECT_EQ(driver.text("Main/MessageBar/Text"), c.text);
        // A refused command never gets a parent, so it cannot run its phases.
        EXPECT_EQ(command->parent(), nullptr);
        EXPECT_EQ(player()->getLife(), life);
        EXPECT_FALSE(saved());
    }
}

// The officer's name is put into the event text at the pick, while his master and post change only
// when the event closes.
TEST_F(OfficerCommandsPlayTest, AppointmentNamesTheChosenOfficerInTheEvent) {
    Command::AppointmentAndDismissal* command =
        Command::AppointmentAndDismissal::create(Command::AppointmentAndDismissalType::APPOINTMENT);
    ASSERT_EQ(start(command), 0);
    ASSERT_TRUE(driver.isShown("SelectHuman"));
    EXPECT_EQ(rowNames(driver, "SelectHuman/Panel/Background/ListView/#"), std::vector<std::string>{"Rho"});
    // Rho is the only candidate and is chosen already, so Submit works without a tap on his row.
    ASSERT_TRUE(driver.tap("SelectHuman/Panel/SubmitButton"));
    driver.settle();
    EXPECT_TRUE(showing("Rho joins us."));
    EXPECT_EQ(human(18)->getMasterID(), 0);
    closeEvent();
    EXPECT_EQ(human(18)->getMasterID(), 1);
    EXPECT_EQ(human(18)->getPost(), Human::NORMAL);
    EXPECT_EQ(player()->getLife(), 740);
    EXPECT_TRUE(saved());
}

// One command serves several offices. Its type and the posts of the player and of Edo decide whose
// name is shown as holder and which event follows.
TEST_F(OfficerCommandsPlayTest, ChangeOfMasterTakesHolderCandidatesAndEventFromThePosts) {
    // One combination of posts. An empty holder means that the office is vacant and the dialog
    // shows no name.
    struct Case {
        const char* what;
        Command::ChangeMasterType type;
        Human::HumanPost playerPost;
        Human::HumanPost edoPost;
        const char* holder;
        const char* event;
    };
    // At castle 2: Cato (the player, its master) and Edo; Dara is the military commander at castle 1.
    const Case cases[] = {
        {"castle master", Command::ChangeMasterType::CASTLE_MASTER, Human::GUARDIAN, Human::NORMAL, "Cato",
         "Edo holds the castle."},
        {"military commander", Command::ChangeMasterType::COMMANDER, Human::MIL_MINISTER, Human::GUARDIAN,
         "Dara", "Edo commands."},
        {"vacant government commander", Command::ChangeMasterType::COMMANDER, Human::DIPLO_MINISTER,
         Human::GUARDIAN, "", "Edo governs."},
        {"government side minister", Command::ChangeMasterType::MINISTER, Human::GOV_MINISTER,
         Human::GOV_COMMANDER, "Extra21", "Edo commands."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Extra21 is added for the last case only. Were he there earlier, the vacant government
        // commander case would find a holder.
        if (c.type == Command::ChangeMasterType::MINISTER) {
            // The last government commander of the nation is the holder shown.
            world.addHuman(21, "Extra21", 1, 1, Human::GOV_COMMANDER, 170, 40, 40, 40, 40, 40, 100);
        }
        // The events of earlier rounds change posts and the castle's master, so each round sets
        // them all again. The first case, for example, leaves Edo as master of castle 2.
        player()->setPost(c.playerPost);
        player()->setCastleID(2);
        castle(2)->setCastleMasterID(kPlayer);
        human(4)->setPost(Human::MIL_COMMANDER);
        human(4)->setCastleID(1);
        human(5)->setPost(c.edoPost);
        human(5)->setCastleID(2);
        Command::ChangeMaster* command = Command::ChangeMaster::create(c.type);
        ASSERT_EQ(start(command), 0);
        // Unlike Move, this list includes the castle the player is in. Row 1, Brightwater, is
        // castle 2, where Edo waits as the only candidate.
        EXPECT_EQ(rowNames(driver, kCastleRows),
                  (std::vector<std::string>{"Ardholm", "Brightwater", "Greywall"}));
        ASSERT_TRUE(driver.tap(std::string(kCastleRows) + "1/Panel/Panel"));
        ASSERT_TRUE(driver.tap("SelectCastle/Panel/SubmitButton"));
        driver.settle();
        ASSERT_TRUE(driver.isShown("ChangeHuman"));
        EXPECT_EQ(driver.text("ChangeHuman/Panel/Background/HumanPanel/NameText"), c.holder);
        EXPECT_EQ(rowNames(driver, "ChangeHuman/Panel/Background/ListView/#"),
                  std::vector<std::string>{"Edo"});
        // tap() returns false for a button that cannot be pressed. This dialog has no officer
        // chosen at the start, unlike the castle dialog before it.
        EXPECT_FALSE(driver.tap("ChangeHuman/Panel/SubmitButton")); // nobody touched yet
        ASSERT_TRUE(driver.tap("ChangeHuman/Panel/Background/ListView/#0/Panel/Panel"));
        EXPECT_EQ(driver.text("ChangeHuman/Panel/Background/HumanPanel2/NameText"), "Edo");
        ASSERT_TRUE(driver.tap("ChangeHuman/Panel/SubmitButton"));
        driver.settle();
        EXPECT_TRUE(showing(c.event));
        closeEvent();
        EXPECT_FALSE(running(command));
    }
    // The castle master's event made Edo master of castle 2 and charged him.
    EXPECT_EQ(human(5)->getLife(), 800 - 80 - 80 - 70 - 80);
}

// Moves a vassal from one place to the other through the dialog and checks that he ends up in one
// place only.
TEST_F(OfficerCommandsPlayTest, ChangeOfVassalsThroughTheDialogNeverSeatsOneOfficerTwice) {
    // The list offers officers whose master is the player, so both get him as master before they
    // are seated.
    for (int id : {19, 20}) {
        human(id)->setMasterID(kPlayer);
    }
    player()->setFirstVassal(19);
    player()->setSecondVassal(20);
    Command::ChangeVassal* command = Command::ChangeVassal::create();
    ASSERT_EQ(start(command), 0);
    const std::string back = "SelectVassal/Panel/Background/";
    ASSERT_TRUE(driver.isShown("SelectVassal"));
    EXPECT_EQ(rowNames(driver, back + "ListView/#"), (std::vector<std::string>{"Sia", "Tam"}));
    // The first panel shows the player himself and cannot be cleared. The vassals' places are
    // therefore panels 2 and 3, one higher than their rank.
    EXPECT_EQ(driver.text(back + "HumanPanel1/Panel/NameText"), "Cato");
    EXPECT_FALSE(driver.isShown(back + "HumanPanel1/Panel/ClearButton"));
    // Sia leaves the first place and goes into the second.
    ASSERT_TRUE(driver.tap(back + "HumanPanel2/Panel/ClearButton"));
    // Panel 3 is made the place to fill, and Sia then replaces Tam in it. The emptied first place
    // is stored as 0 and the second as 19, Sia's number.
    ASSERT_TRUE(driver.tap(back + "HumanPanel3/Panel"));
    ASSERT_TRUE(driver.tap(back + "ListView/#0/Panel/Panel"));
    EXPECT_EQ(driver.text(back + "HumanPanel3/Panel/NameText"), "Sia");
    ASSERT_TRUE(driver.tap("SelectVassal/Panel/SubmitButton"));
    driver.settle();
    // This command has no event: Submit stores the places, saves and ends the command, and no life
    // is charged.
    EXPECT_FALSE(eventShown());
    EXPECT_EQ(player()->getFirstVassal(), 0);
    EXPECT_EQ(player()->getSecondVassal(), 19);
    EXPECT_FALSE(running(command));
    EXPECT_TRUE(saved());
    EXPECT_EQ(player()->getLife(), 800);
}

// The relation rises at the pick, before the event is closed, while life and money are charged at
// the end.
TEST_F(OfficerCommandsPlayTest, DiplomacyRaisesTheRelationAtThePickWithTheSeededLuckDraw) {
    player()->setLuck(50);
    Command::Diplomacy* command = Command::Diplomacy::create();
    ASSERT_EQ(start(command), 0);
    const std::string rows = "SelectNation/Panel/Background/ListView/#";
    EXPECT_EQ(rowNames(driver, rows), (std::vector<std::string>{"Gal", "Mor"}));
    ASSERT_TRUE(driver.tap(rows + "1/Panel/Panel"));
    EXPECT_EQ(driver.text("SelectNation/Panel/Background/NationNameText"), "Corland");
    // The first draw is read ahead and the generator then seeded again, so the command gets the
    // same number. Nothing may draw between the second seeding and Submit, or the two would
    // differ.
    srand48(11);
    const int draw = static_cast<int>(lrand48() % 100);
    srand48(11);
    ASSERT_TRUE(driver.tap("SelectNation/Panel/SubmitButton"));
    driver.settle();
    // Diplomacy 30 and intellect 40 add 5 + 1 + 1.
    EXPECT_EQ(world.pipe()->getDiplomacyDatabase()->getRelationValue(1, 3), 57 + (draw < 50 ? 2 : 0));
    EXPECT_TRUE(showing("Gifts abroad."));
    closeEvent();
    EXPECT_EQ(player()->getLife(), 700);
    EXPECT_EQ(player()->getMoney(), 270);
}

// The alliance is made at the pick, so neither answer to the event undoes it. The answer decides
// only whether life is charged.
TEST_F(OfficerCommandsPlayTest, AllianceHoldsFromThePickEndsTheAllysSiegesAndItsFirstOptionChargesNothing) {
    Diplomacy::DiplomacyDatabase* relations = world.pipe()->getDiplomacyDatabase();
    // The two relations lie on either side of the limit: 80 is enough for nation 2 to be offered,
    // and 79 keeps nation 3 out.
    relations->setValue(1, 2, 80);
    relations->setValue(1, 3, 79);
    world.addWar(4, 5, {13}, {8}); // nation 3 besieges Brevia's castle 4
    // The player's own siege of castle 6 has to outlast the alliance, which ends the siege of the
    // ally's castle 4.
    War::War* own = world.addWar(6, 2, {kPlayer}, {});
    Stream::Notification notice;
    notice.type = Stream::NOTIFICATION_TYPE_WAR_JOINED;
    notice.param1 = own->getWarID();
    screen->getPlayerAttr()->addNotification(notice);

    for (const char* option : {"EventMessage/Panel/Selector1", "EventMessage/Panel/Selector2"}) {
        SCOPED_TRACE(option);
        // The first round leaves the alliance in place. Without this reset the check after the
        // second pick would pass even if that pick did nothing.
        relations->setState(1, 2, Diplomacy::DIPLOMACY_STATE_NORMAL);
        const int life = player()->getLife();
        Command::Aliance* command = Command::Aliance::create();
        ASSERT_EQ(start(command), 0);
        EXPECT_EQ(rowNames(driver, "SelectNation/Panel/Background/ListView/#"),
                  std::vector<std::string>{"Gal"});
        ASSERT_TRUE(driver.tap("SelectNation/Panel/SubmitButton"));
        driver.settle();
        EXPECT_TRUE(relations->isAliance(1, 2));
        EXPECT_FALSE(world.pipe()->getWarDatabase()->isNowWar(4));
        EXPECT_TRUE(world.pipe()->getWarDatabase()->isNowWar(6));
        EXPECT_EQ(screen->getPlayerAttr()->getNotification(Stream::NOTIFICATION_TYPE_WAR_JOINED).type,
                  Stream::NOTIFICATION_TYPE_NONE);
        // The options appear only on a later page, so the event is tapped forward until the wanted
        // one is shown. The limit of five taps keeps a missing option from looping forever, and
        // the assertion below then fails.
        for (int taps = 0; taps < 5 && !driver.isShown(option); ++taps) {
            driver.tap("EventMessage/Panel");
            driver.settle();
        }
        ASSERT_TRUE(driver.tap(option));
        driver.settle();
        closeEvent();
        EXPECT_TRUE(relations->isAliance(1, 2));
        // The last character of the path tells the options apart: Selector1 is free and Selector2
        // costs 150 life.
        EXPECT_EQ(player()->getLife(), std::string(option).back() == '1' ? life : life - 150);
        EXPECT_FALSE(running(command));
    }
}

} // namespace
} // namespace Holvaren::Qel::Test
