/*
 * Runs the tutorial dialog on the main screen of a new game. Filling the dialog in is what marks a
 * tutorial as ended, and the static isEndTutorial reads that mark back; showing it with setVisible
 * is a separate step. The tests also follow the page view that the filled number selects and the
 * buttons that turn and close it.
 */
#include "shell/MainScreenFixture.h"

#include "dialog/TutorialDialog.h"
#include "stage/widgets/Pager.h"

namespace {

using Holvaren::Qel::Dialog::TutorialDialog;
using shelltest::MainScreenTest;

class TutorialDialogTest : public MainScreenTest {
protected:
    // The base set-up comes first, as the game and the screen are needed to get the dialog. A
    // failed ASSERT here keeps the test body from running with a null dialog.
    void SetUp() override {
        MainScreenTest::SetUp();
        ASSERT_NE(startNewGame(1), nullptr);
        dialog = screen->getTutorialDialog();
        ASSERT_NE(dialog, nullptr);
        driver.settle();
    }
    TutorialDialog* dialog = nullptr;
};

TEST_F(TutorialDialogTest, FillingInRecordsTheTutorialEvenIfNeverShown) {
    EXPECT_FALSE(TutorialDialog::isEndTutorial(8));
    dialog->initDialog(8);
    EXPECT_TRUE(TutorialDialog::isEndTutorial(8));
    EXPECT_FALSE(TutorialDialog::isEndTutorial(7));
    EXPECT_FALSE(driver.isShown("Tutorial"));
    // A number without its page view is still recorded, so it cannot come back at every turn.
    dialog->initDialog(6);
    EXPECT_TRUE(TutorialDialog::isEndTutorial(6));
    EXPECT_EQ(dialog->getCurrentPageView(), nullptr);
    dialog->setVisible(true);
    driver.settle();
    EXPECT_TRUE(driver.tap("Tutorial/Panel/Background/NextButton")); // nothing to turn: no fault
}

TEST_F(TutorialDialogTest, PagesTurnAndWrapAndCloseHides) {
    dialog->initDialog(1);
    dialog->setVisible(true);
    driver.settle();
    const char* pages = "Tutorial/Panel/Background/Tutorial1";
    ASSERT_EQ(driver.get<stage::Pager>(pages)->pageCount(), 3);
    EXPECT_EQ(driver.page(pages), 0);
    // Pages count from 0, so three taps from page 0 give 1, 2 and then 0 again.
    for (int expected : {1, 2, 0}) {
        ASSERT_TRUE(driver.tap("Tutorial/Panel/Background/NextButton"));
        EXPECT_EQ(driver.page(pages), expected);
    }

    // Filling in an open dialog swaps the page views at once, without another setVisible.
    dialog->initDialog(7);
    EXPECT_FALSE(driver.isShown(pages));
    EXPECT_TRUE(driver.isShown("Tutorial/Panel/Background/Tutorial7"));

    ASSERT_TRUE(driver.tap("Tutorial/Panel/Background/CloseButton"));
    driver.settle();
    EXPECT_FALSE(driver.isShown("Tutorial"));
}

} // namespace
