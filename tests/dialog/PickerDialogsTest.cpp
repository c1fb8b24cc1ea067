// The castle, officer and nation pickers on the main screen, filled as their commands fill them and played
// through the test kit; the callbacks here only record what they are given.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/PlayerScreen.h"
#include "dialog/SelectCastleDialog.h"
#include "dialog/SelectHumanDialog.h"
#include "dialog/SelectNationDialog.h"
#include "model/diplomacy/Diplomacy.h"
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

TEST_F(PickerDialogsTest, CastlePickerShowsThePaneOfTheTouchedCastle) {
    Dialog::SelectCastleDialog* dialog = screen->getSelectCastleDialog();
    ASSERT_NE(dialog, nullptr);
    castle(3)->setDurability(250);
    castle(3)->setMaxDurability(1000);
    castle(3)->setTown(Castle::TOWN_MARKET); // the second type: "Workshops"
    castle(3)->setTown1Level(2);
    castle(3)->setMoney(4321);
    castle(6)->setMaxDurability(0);
    std::vector<Castle::Castle*> list{castle(1), castle(3), castle(6)};
    std::vector<Castle::Castle*> picked;
    dialog->initDialog(&list);
    dialog->setCallback([&picked](Castle::Castle* c) { picked.push_back(c); });
    dialog->setVisible(true);
    driver.settle();
    const std::string pane(kCastle);
    EXPECT_EQ(driver.text(pane + "NameBack/Text"), "Ardholm");
    EXPECT_EQ(driver.text(pane + "NationNameBack/Text"), "Aldmark");
    ASSERT_TRUE(driver.tap(row(kCastle, 1)));
    EXPECT_FALSE(driver.isShown(row(kCastle, 0) + "/Frame"));
    EXPECT_EQ(driver.text(pane + "NameBack/Text"), "Cinderfell");
    EXPECT_EQ(driver.text(pane + "NationNameBack/Text"), "Brevia");
    EXPECT_EQ(driver.text(pane + "DurabilityBack/Text"), "250/1000");
    EXPECT_FLOAT_EQ(driver.get<stage::ProgressBar>(pane + "DurabilityBack/DurabilityBar")->getPercent(),
                    25.0f);
    const std::string cells = pane + "BuildBack/BuildPanel/DetailIcon";
    EXPECT_EQ(driver.text(cells + "1/Panel/Text"), "Workshops Lv 2");
    EXPECT_EQ(driver.text(cells + "4/Panel/Text"), "People 6000");
    EXPECT_EQ(driver.text(cells + "7/Panel/Text"), "Soldiers 5000");
    EXPECT_EQ(driver.text(cells + "8/Panel/Text"), "Gold 4321");
    // A castle of no nation names "-"; walls of no maximum show an empty bar.
    ASSERT_TRUE(driver.tap(row(kCastle, 2)));
    EXPECT_EQ(driver.text(pane + "NationNameBack/Text"), "-");
    EXPECT_FLOAT_EQ(driver.get<stage::ProgressBar>(pane + "DurabilityBack/DurabilityBar")->getPercent(),
                    0.0f);
    ASSERT_TRUE(driver.tap("SelectCastle/Panel/SubmitButton"));
    driver.settle();
    EXPECT_EQ(picked, std::vector<Castle::Castle*>{castle(6)});

    // Reopened five times with ten castles: ten rows.
    std::vector<Castle::Castle*> ten;
    for (int i = 0; i < 10; ++i) {
        ten.push_back(castle(1 + i % 7));
    }
    for (int i = 0; i < 5; ++i) {
        dialog->initDialog(&ten);
    }
    EXPECT_TRUE(driver.exists(row(kCastle, 9)));
    EXPECT_FALSE(driver.exists(row(kCastle, 10)));
    // An empty list: the empty pane, every cell hidden.
    ten.clear();
    dialog->initDialog(&ten);
    EXPECT_EQ(driver.text(pane + "DurabilityBack/Text"), "0/0");
    EXPECT_FALSE(driver.isShown(cells + "1"));
}

TEST_F(PickerDialogsTest, NationPickerShowsTheRulerTheRelationAndTheAllianceTerm) {
    Dialog::SelectNationDialog* dialog = screen->getSelectNationDialog();
    ASSERT_NE(dialog, nullptr);
    Diplomacy::DiplomacyDatabase* relations = world.pipe()->getDiplomacyDatabase();
    struct Case {
        int value;
        const char* text;
    };
    // The player's nation 1 and Brevia; entries by 25, 40, 60 and 80.
    for (const Case& c : {Case{25, "Relations: hostile\n"}, Case{26, "Relations: cold\n"},
                          Case{80, "Relations: friendly\n"}, Case{81, "Relations: close friends\n"}}) {
        SCOPED_TRACE(c.value);
        relations->setValue(1, 2, static_cast<uint8_t>(c.value));
        std::vector<Nation::Nation*> list{world.nation(2)};
        dialog->initDialog(&list);
        EXPECT_EQ(driver.text(std::string(kNation) + "DiplomacyStatusText"), c.text);
    }
    EXPECT_EQ(driver.text(std::string(kNation) + "NameText"), "Gal");
    EXPECT_EQ(driver.text(std::string(kNation) + "NationNameText"), "Brevia");
    EXPECT_EQ(driver.text(std::string(kNation) + "NationCountText"), "2");

    // No record counts as 50. An alliance adds its months left and its end, counted from this month (year
    // 200, month 3); a run-out term shows no months and this month.
    screen->getPlayerAttr()->setMonth(3);
    struct Term {
        int limit;
        const char* text;
    };
    for (const Term& t :
         {Term{6, "Relations: neutral\nAlliance: 6 months left\nAlliance ends: year 202 month 1"},
          Term{-1, "Relations: neutral\nAlliance: 0 months left\nAlliance ends: year 200 month 3"}}) {
        SCOPED_TRACE(t.limit);
        relations->remove(1, 3, false);
        relations->setState(1, 3, Diplomacy::DIPLOMACY_STATE_ALIANCE);
        relations->getDiplomacyByBothID(1, 3)->setLimit(static_cast<int8_t>(t.limit));
        relations->getDiplomacyByBothID(1, 3)->setValue(50);
        std::vector<Nation::Nation*> list{world.nation(3)};
        dialog->initDialog(&list);
        EXPECT_EQ(driver.text(std::string(kNation) + "DiplomacyStatusText"), t.text);
    }

    // A nation without its ruler: a blank row; touching it empties the pane and picks nothing.
    world.nation(3)->setHeadID(99);
    std::vector<Nation::Nation*> list{world.nation(2), world.nation(3)};
    std::vector<Nation::Nation*> picked;
    dialog->initDialog(&list);
    dialog->setCallback([&picked](Nation::Nation* n) { picked.push_back(n); });
    dialog->setVisible(true);
    driver.settle();
    EXPECT_EQ(driver.text(row(kNation, 1) + "/NameText"), "");
    ASSERT_TRUE(driver.tap(row(kNation, 1)));
    EXPECT_EQ(driver.text(std::string(kNation) + "NameText"), "");
    EXPECT_EQ(driver.text(std::string(kNation) + "PowerText"), "0");
    ASSERT_TRUE(driver.tap("SelectNation/Panel/SubmitButton"));
    driver.settle();
    EXPECT_TRUE(picked.empty());
}

} // namespace
} // namespace Holvaren::Qel::Test
