// The officer exchange, vassal and war reserve dialogs on the main screen, filled as their commands fill
// them and played through the test kit; the callbacks here only record what they are given.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "command/PlayerScreen.h"
#include "dialog/ChangeHumanDialog.h"
#include "dialog/ReserveWarDialog.h"
#include "dialog/SelectVassalDialog.h"

namespace Holvaren::Qel::Test {
namespace {

using SlotDialogsTest = PlayerScreenTest;

// Each prefix ends in a slash, so row() and the place lookups can append a child's name directly.
constexpr const char* kReserve = "WarReserve/Panel/Background/";
constexpr const char* kVassal = "SelectVassal/Panel/Background/";
constexpr const char* kChange = "ChangeHuman/Panel/Background/";

// Rows count from 0: row(kReserve, 4) gives "WarReserve/Panel/Background/ListView/#4/Panel/Panel",
// the fifth officer of the container.
std::string row(const char* back, int n) {
    return std::string(back) + "ListView/#" + std::to_string(n) + "/Panel/Panel";
}

// Covers the link between places and rows: a place must be selected before a row touch can fill
// it, and Submit hands over the places by position.
TEST_F(SlotDialogsTest, ReservePresetsFourPlacesAndFillsOnlyTheSelectedOne) {
    Dialog::ReserveWarDialog* dialog = screen->getReserveWarDialog();
    ASSERT_NE(dialog, nullptr);
    std::vector<Human::Human*> six{human(1), human(2), human(4), human(5), human(6), human(3)};
    std::vector<std::vector<Human::Human*>> calls;
    // The first four of the six officers preset the four places, Aren to Edo, while the container
    // fills the list with all six, so row 5 exists too.
    dialog->initDialog(six);
    dialog->setHumanContainer(&six);
    dialog->setCallback([&calls](std::vector<Human::Human*> humans) { calls.push_back(std::move(humans)); });
    dialog->setVisible(true);
    driver.settle();
    // Places count from 1, unlike the rows.
    auto place = [&](int n) {
        return driver.text(std::string(kReserve) + "HumanPanel" + std::to_string(n) + "/Panel/NameText");
    };
    EXPECT_EQ(place(1), "Aren");
    EXPECT_EQ(place(4), "Edo");
    EXPECT_TRUE(driver.exists(row(kReserve, 5)));
    // No place selected yet: a row touch marks it and changes no place.
    ASSERT_TRUE(driver.tap(row(kReserve, 4)));
    EXPECT_TRUE(driver.isShown(row(kReserve, 4) + "/Frame"));
    EXPECT_EQ(place(1), "Aren");
    // Touching the place selects it. The same row that changed nothing before now puts Fen, the
    // fifth officer, in Aren's place.
    ASSERT_TRUE(driver.tap(std::string(kReserve) + "HumanPanel1/Panel"));
    ASSERT_TRUE(driver.tap(row(kReserve, 4)));
    EXPECT_EQ(place(1), "Fen");
    // An officer who sits in a place already changes nothing.
    ASSERT_TRUE(driver.tap(row(kReserve, 3)));
    EXPECT_EQ(place(1), "Fen");
    // The mark follows the touch even when no place changes, so row 4 has lost its frame.
    EXPECT_FALSE(driver.isShown(row(kReserve, 4) + "/Frame"));
    ASSERT_TRUE(driver.tap(std::string(kReserve) + "HumanPanel2/Panel/ClearButton"));
    ASSERT_TRUE(driver.tap("WarReserve/Panel/SubmitButton"));
    driver.settle();
    ASSERT_EQ(calls.size(), 1U);
    // Fen took place 1, place 2 was cleared, and places 3 and 4 kept their presets. The cleared
    // place arrives as a null in its position; the later officers do not move up.
    EXPECT_EQ(calls[0], (std::vector<Human::Human*>{human(6), nullptr, human(4), human(5)}));

    // Two after four: the last two places empty; the selection kept from before.
    std::vector<Human::Human*> two{human(3), human(5)};
    // Edo is second of two, so he lands in place 2. Place 3 must lose the officer it held in the
    // previous opening, and the list shrinks to rows 0 and 1.
    dialog->initDialog(two);
    dialog->setHumanContainer(&two);
    dialog->setVisible(true);
    driver.settle();
    EXPECT_EQ(place(2), "Edo");
    EXPECT_EQ(place(3), "");
    EXPECT_FALSE(driver.exists(row(kReserve, 2)));
    // None: Submit disabled.
    std::vector<Human::Human*> none;
    dialog->initDialog(none);
    dialog->setHumanContainer(&none);
    // A tap on a disabled button reports false, which is how these tests read the disabled state.
    EXPECT_FALSE(driver.tap("WarReserve/Panel/SubmitButton"));
    ASSERT_TRUE(driver.tap("WarReserve/Panel/CancelButton"));
    driver.settle();
    EXPECT_EQ(calls.size(), 1U);
}

// The callback's pair comes from HumanPanel2 and HumanPanel3; HumanPanel1 takes no part in it and
// has no clear button to show.
TEST_F(SlotDialogsTest, VassalPlacesStartWithTheFirstSelectedAndNeverTakeOneOfficerTwice) {
    Dialog::SelectVassalDialog* dialog = screen->getSelectVassalDialog();
    ASSERT_NE(dialog, nullptr);
    std::vector<Human::Human*> vassals{human(19), human(20), human(5)};
    std::vector<std::pair<Human::Human*, Human::Human*>> calls;
    // Sia, the first of the container, starts in HumanPanel2, and the null leaves HumanPanel3
    // empty.
    dialog->initDialog(player(), human(19), nullptr);
    dialog->setHumanContainer(&vassals);
    dialog->setTouchCallback([&calls](Human::Human* a, Human::Human* b) { calls.emplace_back(a, b); });
    dialog->setVisible(true);
    driver.settle();
    const std::string back(kVassal);
    EXPECT_FALSE(driver.tap("SelectVassal/Panel/SubmitButton"));
    EXPECT_FALSE(driver.isShown(back + "HumanPanel1/Panel/ClearButton"));
    EXPECT_TRUE(driver.isShown(back + "HumanPanel2/Panel/Frame"));
    // Sia already sits in the first place: marked, nothing moves.
    ASSERT_TRUE(driver.tap(row(kVassal, 0)));
    // HumanPanel3 is the free place, so a second copy of Sia would show up here.
    EXPECT_EQ(driver.text(back + "HumanPanel3/Panel/NameText"), "");
    // HumanPanel2 has been selected since the opening, so Tam replaces Sia without a touch on the
    // place first.
    ASSERT_TRUE(driver.tap(row(kVassal, 1)));
    EXPECT_EQ(driver.text(back + "HumanPanel2/Panel/NameText"), "Tam");
    ASSERT_TRUE(driver.tap(back + "HumanPanel3/Panel"));
    ASSERT_TRUE(driver.tap(row(kVassal, 2)));
    EXPECT_EQ(driver.text(back + "HumanPanel3/Panel/NameText"), "Edo");
    ASSERT_TRUE(driver.tap("SelectVassal/Panel/SubmitButton"));
    driver.settle();
    ASSERT_EQ(calls.size(), 1U);
    // Tam from HumanPanel2, then Edo from HumanPanel3: the order of the pair is the order of the
    // places.
    EXPECT_EQ(calls[0], std::make_pair(human(20), human(5)));

    // Reopened: Submit disabled again, the second place still selected.
    dialog->initDialog(player(), nullptr, nullptr);
    dialog->setVisible(true);
    driver.settle();
    EXPECT_FALSE(driver.tap("SelectVassal/Panel/SubmitButton"));
    // HumanPanel3 was the last place touched, and initDialog does not move the selection back to
    // HumanPanel2, where the first opening had it.
    EXPECT_TRUE(driver.isShown(back + "HumanPanel3/Panel/Frame"));
    ASSERT_TRUE(driver.tap("SelectVassal/Panel/CancelButton"));
    driver.settle();
    EXPECT_EQ(calls.size(), 1U);
}

TEST_F(SlotDialogsTest, ExchangeOfAVacantOfficeHandsANullHolderAndEveryOpeningDisablesSubmit) {
    Dialog::ChangeHumanDialog* dialog = screen->getChangeHumanDialog();
    ASSERT_NE(dialog, nullptr);
    std::vector<Human::Human*> candidates{human(5), human(4)};
    std::vector<std::pair<Human::Human*, Human::Human*>> calls;
    // The first argument is the present holder of the office; null means it is vacant and leaves
    // the holder's name empty.
    dialog->initDialog(nullptr, nullptr);
    dialog->setHumanContainer(&candidates);
    dialog->setTouchCallback([&calls](Human::Human* a, Human::Human* b) { calls.emplace_back(a, b); });
    dialog->setVisible(true);
    driver.settle();
    const std::string back(kChange);
    EXPECT_EQ(driver.text(back + "HumanPanel/NameText"), "");
    // The second panel shows the chosen candidate and stays hidden until a row is touched.
    EXPECT_FALSE(driver.isShown(back + "HumanPanel2"));
    EXPECT_FALSE(driver.tap("ChangeHuman/Panel/SubmitButton"));
    ASSERT_TRUE(driver.tap(row(kChange, 0)));
    // Touching another row replaces the choice: the frame leaves row 0, and Dara, the second
    // candidate, is the one handed over.
    ASSERT_TRUE(driver.tap(row(kChange, 1)));
    EXPECT_FALSE(driver.isShown(row(kChange, 0) + "/Frame"));
    EXPECT_EQ(driver.text(back + "HumanPanel2/NameText"), "Dara");
    ASSERT_TRUE(driver.tap("ChangeHuman/Panel/SubmitButton"));
    driver.settle();
    ASSERT_EQ(calls.size(), 1U);
    // The cast gives make_pair the pointer type of the recorded pairs; from a bare nullptr it
    // would deduce std::nullptr_t.
    EXPECT_EQ(calls[0], std::make_pair(static_cast<Human::Human*>(nullptr), human(4)));

    // Filling in again must drop Dara, chosen in the previous opening: the second panel is hidden
    // and Submit waits for a new touch.
    dialog->initDialog(human(1), nullptr);
    dialog->setHumanContainer(&candidates);
    dialog->setVisible(true);
    driver.settle();
    EXPECT_EQ(driver.text(back + "HumanPanel/NameText"), "Aren");
    EXPECT_FALSE(driver.isShown(back + "HumanPanel2"));
    EXPECT_FALSE(driver.tap("ChangeHuman/Panel/SubmitButton"));
}

} // namespace
} // namespace Holvaren::Qel::Test
