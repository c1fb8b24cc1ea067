#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/Command.h"
#include "command/Menu.h"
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

std::vector<int> listAt(const std::string& ids, int post) {
    std::vector<std::string> entries;
    Util::Utility::split(&entries, ids, ",");
    std::vector<int> four;
    for (int i = post * 4; i < post * 4 + 4; ++i) {
        four.push_back(std::stoi(entries.at(static_cast<size_t>(i))));
    }
    return four;
}

TEST(MenuCommandTest, EachSubMenuIdStartsItsCommandWithItsEvent) {
    ShippedGame game(1);
    struct Row {
        int id;
        int event; // the command's event; 0 for an id that starts nothing
    };
    const Row rows[] = {{0, 0},      {1, 50001},  {2, 50000},  {3, 50002},  {7, 50007}, {9, 50009},
                        {12, 50012}, {17, 50017}, {18, 50018}, {19, 50019}, {26, 0},    {-1, 0}};
    for (const Row& row : rows) {
        Command* command = Menu::createCommand(row.id);
        if (row.event == 0) {
            EXPECT_EQ(command, nullptr) << row.id;
            continue;
        }
        ASSERT_NE(command, nullptr) << row.id;
        ASSERT_NE(command->getCommandEvent(), nullptr) << row.id;
        EXPECT_EQ(command->getCommandEvent()->getGameEventID(), row.event) << row.id;
    }
}

TEST(MenuRestTest, RestRestoresLifeBySkillAndHealth) {
    ShippedGame game(1);
    Human::Human* player = game.player();
    auto* skill = new Skill::Skill();
    skill->setID(900);
    skill->setSkillTarget(Skill::HP_REPAIR_BONUS);
    game.screen->getPipe()->getSkillDatabase()->add(skill);
    struct Row {
        int skillValue; // -1 no skill
        Human::HumanStatus state;
        int amount;
    };
    const Row rows[] = {{-1, Human::STATE_HEALTHY, 350},
                        {20, Human::STATE_HEALTHY, 420},
                        {50, Human::STATE_SICK, 262},
                        {-1, Human::STATE_UNHEALTHY, 175},
                        {20, Human::STATE_UNHEALTHY, 210}};
    for (const Row& row : rows) {
        skill->setValue(row.skillValue);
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
    while (game.driver.isShown("EventMessage/Panel")) {
        ASSERT_TRUE(game.driver.tap("EventMessage/Panel"));
        game.driver.settle(5.0f);
    }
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
    full.player()->setLife(900);
    ASSERT_TRUE(full.driver.tap("Main/Menu/MenuButton2"));
    EXPECT_EQ(full.player()->getLife(), 1000);
}

TEST(MenuPlayTest, EveryPostSeesItsFourIdsOnEachMenuButton) {
    ShippedGame game(1);
    ASSERT_TRUE(game.untilPlayersTurn());
    Menu* menu = game.screen->getMenu();
    ASSERT_NE(menu, nullptr);
    for (int post = 0; post <= Human::MASTER; ++post) {
        game.player()->setPost(static_cast<Human::HumanPost>(post));
        for (const char* name : {"MenuButton1", "MenuButton3", "MenuButton4"}) {
            SCOPED_TRACE(std::string(name) + " post " + std::to_string(post));
            const std::string path = std::string("Main/Menu/") + name;
            ASSERT_TRUE(game.driver.tap(path));
            const std::vector<int> ids = listAt(game.driver.node(path)->getUserData(), post);
            EXPECT_EQ(shownIds(menu), ids);
            for (int n = 0; n < 4; ++n) {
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
    EXPECT_EQ(game.driver.text("Main/MessageBar/Text"), descriptions.at(2));
    ASSERT_TRUE(game.driver.release(power));
    Menu* menu = game.screen->getMenu();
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
    menu->createSubMenu("1,2", false, Human::NONE);
    EXPECT_EQ(shownIds(menu), (std::vector<int>{1, 2, 0, 0}));
    menu->createSubMenu("12,x", true, Human::MASTER);
    EXPECT_EQ(shownIds(menu), (std::vector<int>{0, 0, 0, 0}));
    ASSERT_TRUE(game.driver.press("Main/SubMenu/SubMenuButton0/Panel/Command0"));
    std::vector<std::string> descriptions;
    Util::WidgetUtility::getUserDataContainer(
        Util::WidgetUtility::find(game.screen->getValues(), "CommandDescription"), &descriptions, ",");
    EXPECT_EQ(game.driver.text("Main/MessageBar/Text"), descriptions.at(0));
    const size_t children = menu->children().size();
    ASSERT_TRUE(game.driver.release("Main/SubMenu/SubMenuButton0/Panel/Command0"));
    EXPECT_EQ(menu->children().size(), children);
}

} // namespace
} // namespace Holvaren::Qel::Command
