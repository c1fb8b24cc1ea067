// The castle, officer and nation pickers on the main screen, filled as their commands fill them and played
// through the test kit; the callbacks here only record what they are given.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/PlayerScreen.h"
#include "dialog/SelectCastleDialog.h"
#include "dialog/SelectHumanDialog.h"
#include "dialog/SelectNationDialog.h"
#include "model/diplomacy/DiplomacyDatabase.h"
#include "stage/widgets/ProgressBar.h"

namespace Holvaren::Qel::Test {
namespace {

using PickerDialogsTest = PlayerScreenTest;

constexpr const char* kHuman = "SelectHuman/Panel/Background/";
constexpr const char* kCastle = "SelectCastle/Panel/Background/";
constexpr const char* kNation = "SelectNation/Panel/Background/";

std::string row(const char* dialog, int n) {
    return std::string(dialog) + "ListView/#" + std::to_string(n) + "/Panel/Panel";
}

TEST_F(PickerDialogsTest, OfficerPickerHidesTheFirstOfficerUntilTouchedAndThenFollowsThePlayersView) {
    Dialog::SelectHumanDialog* dialog = screen->getSelectHumanDialog();
    ASSERT_NE(dialog, nullptr);
    // Edo stays with the player in castle 2 of nation 1; Hest serves nation 2 and is unknown to him.
    human(18)->setMilitaryPower(3500);
    std::vector<Human::Human*> list{human(5), human(8), human(18)};
    std::vector<Human::Human*> picked;
    dialog->setCallback([&picked](Human::Human* h) { picked.push_back(h); }); // lost by initDialog
    dialog->initDialog(&list);
    list.clear(); // read during the call only
    dialog->setVisible(true);
    driver.settle();
    const std::string pane = std::string(kHuman) + "HumanPanel/";
    auto values = [&] {
        std::vector<std::string> shown;
        for (const char* name :
             {"PowerText", "DiplomacyText", "IntellectText", "EconomyText", "LuckText", "SoldierText"}) {
            shown.push_back(driver.text(pane + name));
        }
        return shown;
    };
    EXPECT_EQ(driver.text(row(kHuman, 0) + "/NameText"), "Edo");
    EXPECT_EQ(driver.text(row(kHuman, 1) + "/NameText"), "Hest");
    EXPECT_TRUE(driver.isShown(row(kHuman, 0) + "/Frame"));
    EXPECT_EQ(driver.text(pane + "NameText"), "Edo");
    EXPECT_EQ(driver.text(pane + "RankText"), "Officer");
    EXPECT_EQ(values(), std::vector<std::string>(6, "?"));
    ASSERT_TRUE(driver.tap("SelectHuman/Panel/SubmitButton"));
    driver.settle();
    EXPECT_TRUE(picked.empty());
    EXPECT_FALSE(driver.isShown("SelectHuman"));

    list = {human(5), human(8), human(18)};
    dialog->initDialog(&list);
    dialog->setCallback([&picked](Human::Human* h) { picked.push_back(h); });
    dialog->setVisible(true);
    driver.settle();
    ASSERT_TRUE(driver.tap(row(kHuman, 0)));
    EXPECT_EQ(values(), (std::vector<std::string>{"55", "45", "35", "25", "60", "800"}));
    ASSERT_TRUE(driver.tap(row(kHuman, 1)));
    EXPECT_FALSE(driver.isShown(row(kHuman, 0) + "/Frame"));
    EXPECT_TRUE(driver.isShown(row(kHuman, 1) + "/Frame"));
    EXPECT_EQ(driver.text(pane + "NameText"), "Hest");
    EXPECT_EQ(values(), std::vector<std::string>(6, "?"));
    // Rho stays in the player's castle but serves no nation: hidden too.
    ASSERT_TRUE(driver.tap(row(kHuman, 2)));
    EXPECT_EQ(values(), std::vector<std::string>(6, "?"));
    ASSERT_TRUE(driver.tap("SelectHuman/Panel/SubmitButton"));
    driver.settle();
    EXPECT_EQ(picked, std::vector<Human::Human*>{human(18)});

    // Submit right after opening hands the first officer; an empty list shows the empty pane and hands none.
    list = {human(8), human(5)};
    dialog->initDialog(&list);
    dialog->setCallback([&picked](Human::Human* h) { picked.push_back(h); });
    dialog->setVisible(true);
    driver.settle();
    ASSERT_TRUE(driver.tap("SelectHuman/Panel/SubmitButton"));
    driver.settle();
    EXPECT_EQ(picked.back(), human(8));
    list.clear();
    dialog->initDialog(&list);
    dialog->setCallback([&picked](Human::Human* h) { picked.push_back(h); });
    dialog->setVisible(true);
    driver.settle();
    EXPECT_FALSE(driver.exists(row(kHuman, 0)));
    EXPECT_EQ(driver.text(pane + "NameText"), "");
    EXPECT_EQ(values(), std::vector<std::string>(6, "0"));
    driver.tap("SelectHuman/Panel/SubmitButton");
    driver.settle();
    EXPECT_EQ(picked.size(), 2U);
    EXPECT_FALSE(driver.isShown("SelectHuman"));
}

} // namespace
} // namespace Holvaren::Qel::Test
