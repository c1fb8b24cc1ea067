/*
 * Checks that the detail dialog refuses a null root node, keeps the officer and the blind flag it
 * was last given, and shows and hides its sheet through setVisible.
 */
#include <gtest/gtest.h>

#include "dialog/HumanDetailDialog.h"
#include "ui/UiKitSupport.h"

namespace uikit {
namespace {

using Qel::Dialog::HumanDetailDialog;

class HumanDetailDialogTest : public UiKitTest {};

TEST_F(HumanDetailDialogTest, KeepsWhatItWasGivenAndShowsThroughTheDialogBase) {
    KitMainScene* screen = showMain(false);
    EXPECT_EQ(HumanDetailDialog::create(nullptr, world.human(2)), nullptr);

    HumanDetailDialog* dialog = HumanDetailDialog::create(driver.node("HumanDetail"), world.human(2));
    ASSERT_NE(dialog, nullptr);
    // The screen keeps the dialog, which must outlive its "out" to hide the sheet.
    screen->attach(dialog);
    EXPECT_EQ(dialog->getHuman(), world.human(2));
    EXPECT_FALSE(dialog->isBlind());
    EXPECT_FALSE(driver.node("HumanDetail")->isVisible());

    dialog->setInfo(world.human(7), true);
    EXPECT_EQ(dialog->getHuman(), world.human(7));
    EXPECT_TRUE(dialog->isBlind());
    dialog->setVisible(true);
    EXPECT_TRUE(driver.isShown("HumanDetail"));
    dialog->setVisible(false);
    // Hiding takes effect only once its closing movement has run, so the node is read after 30
    // frames and not straight after setVisible(false).
    driver.frames(30);
    EXPECT_FALSE(driver.node("HumanDetail")->isVisible());
}

} // namespace
} // namespace uikit
