/*
 * Checks the player's menu from two sides. The command factory and the rest formula are called
 * directly, while the play tests tap, press and release widgets of a running game and then read
 * back its texts, the player's life and the turn phase. Every test starts from a fresh
 * ShippedGame, and the play tests bring it to the player's turn before they use a menu button. The
 * settle and step calls between an input and a check advance the game, so they belong to the
 * sequence being tested.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/Aliance.h"
#include "command/Analysis.h"
#include "command/AppointmentAndDismissal.h"
#include "command/AttackAdvise.h"
#include "command/AttackOrder.h"
#include "command/Build.h"
#include "command/BuildAdvise.h"
#include "command/ChangeMaster.h"
#include "command/ChangeTax.h"
#include "command/ChangeVassal.h"
#include "command/Command.h"
#include "command/CommanderPlan.h"
#include "command/Diplomacy.h"
#include "command/DurabilityUp.h"
#include "command/Menu.h"
#include "command/Move.h"
#include "command/Rebellion.h"
#include "command/Search.h"
#include "command/StatusUp.h"
#include "command/Trade.h"
#include "gameevent/GameEvent.h"
#include "model/skill/Skill.h"
#include "model/skill/SkillDatabase.h"
#include "turn/PlayerTurn.h"
#include "turn/ShippedGame.h"
#include "ui/SubMenuIcon.h"

namespace Holvaren::Qel::Command {
namespace {

using TurnTests::ShippedGame;

// The ids the four sub-menu buttons hold now.
std::vector<int> shownIds(Menu* menu) {
    std::vector<int> ids;
    for (Icon::SubMenuIcon* icon : menu->getSubMenuIcons()) {
        ids.push_back(icon->getSubMenuID());
    }
    return ids;
}

// A button's user data is one flat comma list with four ids for each post, so post 2 owns entries
// 8 to 11. at() and stoi() throw on a list that is too short or not numeric, which fails the test
// instead of comparing wrong ids.
std::vector<int> listAt(const std::string& ids, int post) {
    std::vector<std::string> entries;
    Util::Utility::split(&entries, ids, ",");
    std::vector<int> four;
    for (int i = post * 4; i < post * 4 + 4; ++i) {
        four.push_back(std::stoi(entries.at(static_cast<size_t>(i))));
    }
    return four;
}

// A null command gives false, so a row's kind check also covers an id for which nothing was
// created. As a plain function template it can be stored in the table as a function pointer.
template <class C>
bool is(Command* command) {
    return dynamic_cast<C*>(command) != nullptr;
}

// Walks every id from 1 to 25, then looks at the constructor arguments that tell apart ids sharing
// one class, and last at ids outside the range.
TEST(MenuCommandTest, EachSubMenuIdStartsItsCommand) {
    ShippedGame game(1);
    struct Row {
        int id;
        bool (*kind)(Command*);
        int event; // the command's event where its argument chooses it; 0 when not asked
    };
    // The first three ids do not follow the order of their events: id 1 starts 50001 and id 2
    // starts 50000. Sorting either column would break the pairing.
    const Row rows[] = {
        {1, is<StatusUp>, 50001},
        {2, is<StatusUp>, 50000},
        {3, is<StatusUp>, 50002},
        {4, is<Analysis>, 0},
        {5, is<Search>, 0},
        {6, is<Search>, 0},
        {7, is<Rebellion>, 50007},
        {8, is<Move>, 0},
        {9, is<Build>, 50009},
        {10, is<Trade>, 0},
        {11, is<AttackAdvise>, 0},
        {12, is<ChangeTax>, 50012},
        {13, is<Diplomacy>, 0},
        {14, is<AttackOrder>, 0},
        {15, is<BuildAdvise>, 0},
        {16, is<Aliance>, 0},
        {17, is<DurabilityUp>, 50017},
        {18, is<CommanderPlan>, 50018},
        {19, is<CommanderPlan>, 50019},
        {20, is<AppointmentAndDismissal>, 0},
        {21, is<AppointmentAndDismissal>, 0},
        {22, is<ChangeMaster>, 0},
        {23, is<ChangeMaster>, 0},
        {24, is<ChangeMaster>, 0},
        {25, is<ChangeVassal>, 0},
    };
    for (const Row& row : rows) {
        Command* command = Menu::createCommand(row.id);
        // ASSERT rather than EXPECT, because the next lines dereference the command and the static
        // casts after the loop rely on the types proven here.
        ASSERT_TRUE(row.kind(command)) << row.id;
        if (row.event != 0) {
            ASSERT_NE(command->getCommandEvent(), nullptr) << row.id;
            EXPECT_EQ(command->getCommandEvent()->getGameEventID(), row.event) << row.id;
        }
    }
    // The arguments the ids pass.
    EXPECT_EQ(static_cast<Search*>(Menu::createCommand(5))->getSearchType(), SearchType::NORMAL);
    EXPECT_EQ(static_cast<Search*>(Menu::createCommand(6))->getSearchType(), SearchType::ROBBER);
    EXPECT_EQ(static_cast<AppointmentAndDismissal*>(Menu::createCommand(20))->getType(),
              AppointmentAndDismissalType::APPOINTMENT);
    EXPECT_EQ(static_cast<AppointmentAndDismissal*>(Menu::createCommand(21))->getType(),
              AppointmentAndDismissalType::DISMISSAL);
    EXPECT_EQ(static_cast<ChangeMaster*>(Menu::createCommand(22))->getChangeType(),
              ChangeMasterType::CASTLE_MASTER);
    EXPECT_EQ(static_cast<ChangeMaster*>(Menu::createCommand(23))->getChangeType(),
              ChangeMasterType::COMMANDER);
    EXPECT_EQ(static_cast<ChangeMaster*>(Menu::createCommand(24))->getChangeType(),
              ChangeMasterType::MINISTER);
    // 0 and 26 lie just outside the two ends of the table, and -1 covers a negative id. The caller
    // gets a null pointer and has to be ready for it.
    for (int id : {0, 26, -1}) {
        EXPECT_EQ(Menu::createCommand(id), nullptr) << id;
    }
}

// The healthy base is 350. The skill value is a percentage on top, and a sick or unhealthy state
// halves the result.
TEST(MenuRestTest, RestRestoresLifeBySkillAndHealth) {
    ShippedGame game(1);
    Human::Human* player = game.player();
    auto* skill = new Skill::Skill();
    skill->setID(900);
    skill->setSkillTarget(Skill::HP_REPAIR_BONUS);
    // The pointer is kept after the skill is added, so each row below can change the value of this
    // one entry.
    game.screen->getPipe()->getSkillDatabase()->add(skill);
    struct Row {
        int skillValue; // -1 no skill
        Human::HumanStatus state;
        int amount;
    };
    // With skill 20 a healthy officer gets 350 x 1.2 = 420. With skill 50 a sick one gets 350 x
    // 1.5 / 2 = 262.5, and the fraction is dropped to give 262.
    const Row rows[] = {{-1, Human::STATE_HEALTHY, 350},
                        {20, Human::STATE_HEALTHY, 420},
                        {50, Human::STATE_SICK, 262},
                        {-1, Human::STATE_UNHEALTHY, 175},
                        {20, Human::STATE_UNHEALTHY, 210}};
    for (const Row& row : rows) {
        skill->setValue(row.skillValue);
        // The player refers to the skill by its id, and 0 stands for having none. The -1 written
        // to the skill in those rows therefore has no effect on him.
        player->setSkill(row.skillValue < 0 ? 0 : 900);
        player->setState(row.state);
        EXPECT_EQ(Menu::restAmount(player), row.amount) << row.skillValue << " " << row.state;
    }
}

TEST(MenuPlayTest, TheFirstTurnShowsProgressTheTutorialAndAnUnlockedMenu) {
    ShippedGame game(1);
    // Nation 1's opening event first; the month starts when it closes.
    game.driver.settle(5.0f);
    ASSERT_TRUE(game.driver.isShown("EventMessage/Panel"));
    EXPECT_EQ(game.manager()->getTurnPhase(), Turn::Wait);
    // More than one message may follow, so the panel is tapped until it stays hidden after
    // settling.
    while (game.driver.isShown("EventMessage/Panel")) {
        ASSERT_TRUE(game.driver.tap("EventMessage/Panel"));
        game.driver.settle(5.0f);
    }
    // The limit of 400 frames turns a phase that is never reached into a failed assertion instead
    // of an endless loop.
    for (int frame = 0; frame < 400 && game.manager()->getTurnPhase() != Turn::PlayerWait; ++frame) {
        game.driver.step();
    }
    ASSERT_EQ(game.manager()->getTurnPhase(), Turn::PlayerWait);
    EXPECT_NE(game.driver.text("Main/MessageBar/Text").find('/'), std::string::npos);
    game.driver.settle(5.0f);
    EXPECT_TRUE(game.driver.isShown("Tutorial/Panel/Background/CloseButton"));
    ASSERT_TRUE(game.driver.tap("Tutorial/Panel/Background/CloseButton"));
    ASSERT_TRUE(game.untilPlayersTurn());
    EXPECT_TRUE(game.driver.enabled("Main/Menu/MenuButton1"));
    EXPECT_EQ(game.attributes()->getCount(PlayerAttribute::TURN_COUNT), 2);
}

// Resting adds the amount to life once, ends the turn and locks the menu at the same moment. From
// 100 life the healthy amount without a skill leads to 100 + 350 = 450.
TEST(MenuPlayTest, RestingEndsTheTurnAndLocksTheMenu) {
    ShippedGame game(1);
    ASSERT_TRUE(game.untilPlayersTurn());
    Human::Human* player = game.player();
    player->setLife(100);
    Turn::Turn* turn = game.manager()->getNowTurn();
    ASSERT_TRUE(game.driver.tap("Main/Menu/MenuButton2"));
    EXPECT_EQ(player->getLife(), 450);
    EXPECT_TRUE(turn->isEnd());
    EXPECT_FALSE(game.driver.tap("Main/Menu/MenuButton2")); // locked
    EXPECT_EQ(player->getLife(), 450);
    // A second rest before the turn is seen over changes nothing.
    game.screen->setLockStateUI(true);
    EXPECT_TRUE(game.driver.tap("Main/Menu/MenuButton2"));
    EXPECT_EQ(player->getLife(), 450);
    game.driver.step();
    EXPECT_EQ(game.manager()->getTurnPhase(), Turn::NextHuman);

    ShippedGame full(1);
    ASSERT_TRUE(full.untilPlayersTurn());
    // 900 + 350 would be 1250, so this reaches the upper limit of 1000.
    full.player()->setLife(900);
    ASSERT_TRUE(full.driver.tap("Main/Menu/MenuButton2"));
    EXPECT_EQ(full.player()->getLife(), 1000);
}

TEST(MenuPlayTest, EveryPostSeesItsFourIdsOnEachMenuButton) {
    ShippedGame game(1);
    ASSERT_TRUE(game.untilPlayersTurn());
    Menu* menu = game.screen->getMenu();
    ASSERT_NE(menu, nullptr);
    // The posts are walked as numbers from 0 up to and including MASTER, so the lists must hold
    // four ids for each value in between.
    for (int post = 0; post <= Human::MASTER; ++post) {
        game.player()->setPost(static_cast<Human::HumanPost>(post));
        for (const char* name : {"MenuButton1", "MenuButton3", "MenuButton4"}) {
            SCOPED_TRACE(std::string(name) + " post " + std::to_string(post));
            const std::string path = std::string("Main/Menu/") + name;
            ASSERT_TRUE(game.driver.tap(path));
            // The expected ids come from the button's own user data, so a changed list in the
            // layout does not need a change here.
            const std::vector<int> ids = listAt(game.driver.node(path)->getUserData(), post);
            EXPECT_EQ(shownIds(menu), ids);
            for (int n = 0; n < 4; ++n) {
                // The node name joins the button's place and the id it holds: place 1 with id 2 is
                // SubMenuButton1/Panel/Command2.
                const std::string button = Util::Utility::format(
                    "Main/SubMenu/SubMenuButton%d/Panel/Command%d", n, ids[static_cast<size_t>(n)]);
                EXPECT_TRUE(game.driver.isShown(button)) << button;
            }
            game.driver.settle(5.0f);
            ASSERT_TRUE(game.driver.tap("Main/SubMenu/CloseButton"));
            game.driver.settle(5.0f);
        }
    }
}

// Press and release are driven separately because each has its own effect: the press writes the
// description, the release creates the command or writes the refusal.
TEST(MenuPlayTest, ASubMenuButtonDescribesOnPressAndStartsOrRefusesOnRelease) {
    ShippedGame game(1);
    ASSERT_TRUE(game.untilPlayersTurn());
    game.player()->setPost(Human::NORMAL);
    ASSERT_TRUE(game.driver.tap("Main/Menu/MenuButton1"));
    game.driver.settle(5.0f);
    const std::string power = "Main/SubMenu/SubMenuButton1/Panel/Command2";
    ASSERT_TRUE(game.driver.press(power));
    std::vector<std::string> descriptions;
    Util::WidgetUtility::getUserDataContainer(
        Util::WidgetUtility::find(game.screen->getValues(), "CommandDescription"), &descriptions, ",");
    // The descriptions are indexed by command id, so id 2 reads entry 2 and entry 0 belongs to the
    // empty id.
    EXPECT_EQ(game.driver.text("Main/MessageBar/Text"), descriptions.at(2));
    ASSERT_TRUE(game.driver.release(power));
    Menu* menu = game.screen->getMenu();
    // A started command shows up as a child of the menu.
    const bool started =
        std::any_of(menu->children().begin(), menu->children().end(),
                    [](stage::Node* child) { return dynamic_cast<Command*>(child) != nullptr; });
    EXPECT_TRUE(started);
    game.driver.settle(5.0f);
    while (game.driver.isShown("EventMessage/Panel")) {
        ASSERT_TRUE(game.driver.tap("EventMessage/Panel"));
        game.driver.settle(5.0f);
    }

    // Without life the training is refused with its text, and nothing is charged.
    ASSERT_TRUE(game.driver.tap("Main/Menu/MenuButton1"));
    game.driver.settle(5.0f);
    game.player()->setLife(1);
    const int money = game.player()->getMoney();
    ASSERT_TRUE(game.driver.tap("Main/SubMenu/SubMenuButton0/Panel/Command1"));
    std::vector<std::string> errors;
    game.screen->getCommandErrorMessage(&errors);
    // The error texts are indexed by the error code itself, so the order of the texts has to
    // follow the order of the codes.
    EXPECT_EQ(game.driver.text("Main/MessageBar/Text"), errors.at(COMMAND_ERROR_LIFE));
    EXPECT_EQ(game.player()->getLife(), 1);
    EXPECT_EQ(game.player()->getMoney(), money);
    EXPECT_FALSE(game.manager()->getNowTurn()->isEnd());
}

TEST(MenuPlayTest, AShortListGivesIdZeroWhichDescribesAndStartsNothing) {
    ShippedGame game(1);
    ASSERT_TRUE(game.untilPlayersTurn());
    Menu* menu = game.screen->getMenu();
    ASSERT_TRUE(game.driver.tap("Main/Menu/MenuButton3"));
    game.driver.settle(5.0f);
    // Two entries for four buttons: the places past the end of the list are filled with id 0.
    menu->createSubMenu("1,2", false, Human::NONE);
    EXPECT_EQ(shownIds(menu), (std::vector<int>{1, 2, 0, 0}));
    // With the post taken into account for MASTER, neither entry reaches a button, not even the
    // valid 12, and all four fall back to 0.
    menu->createSubMenu("12,x", true, Human::MASTER);
    EXPECT_EQ(shownIds(menu), (std::vector<int>{0, 0, 0, 0}));
    ASSERT_TRUE(game.driver.press("Main/SubMenu/SubMenuButton0/Panel/Command0"));
    std::vector<std::string> descriptions;
    Util::WidgetUtility::getUserDataContainer(
        Util::WidgetUtility::find(game.screen->getValues(), "CommandDescription"), &descriptions, ",");
    EXPECT_EQ(game.driver.text("Main/MessageBar/Text"), descriptions.at(0));
    // Counted after the press and before the release, so a command added by the release would show
    // as a difference.
    const size_t children = menu->children().size();
    ASSERT_TRUE(game.driver.release("Main/SubMenu/SubMenuButton0/Panel/Command0"));
    EXPECT_EQ(menu->children().size(), children);
}

} // namespace
} // namespace Holvaren::Qel::Command
