/*
 * Tests a notification row inside a list: the picture chosen by its kind, its text and size, a
 * touch handler added from outside, and a plate whose layout cannot be loaded. Each test appends a
 * plate to "List" and then checks it both through the plate and through driver paths, where "#0"
 * is the first row.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiKitSupport.h"
#include "stage/widgets/ListBox.h"
#include "stage/widgets/Panel.h"
#include "ui/NotificationPlate.h"

namespace uikit {
namespace {

using Qel::Plate::NotificationPlate;

class NotificationPlateTest : public UiKitTest {
protected:
    // A null plate is returned without being pushed, leaving the caller's ASSERT to report it.
    NotificationPlate* append() {
        NotificationPlate* plate = NotificationPlate::create(nullptr);
        if (plate != nullptr) {
            driver.get<stage::ListBox>("List")->pushItem(plate);
        }
        return plate;
    }
    // Returns the visible pictures in the fixed order of this list. There is no "Image3" among
    // them, which is why kind 3 is expected to give an empty result.
    std::vector<std::string> shownPictures(const std::string& row) {
        std::vector<std::string> names;
        for (const char* name : {"Image1", "Image2", "Image4", "Image5"}) {
            if (driver.isShown(row + "/Panel/Icon/" + name)) {
                names.push_back(name);
            }
        }
        return names;
    }
};

TEST_F(NotificationPlateTest, KindPictureAndTextOnTheShippedRow) {
    showMain();
    NotificationPlate* plate = append();
    ASSERT_NE(plate, nullptr);
    ASSERT_NE(plate->getPanel(), nullptr);
    EXPECT_EQ(plate->getContentSize().width, plate->getPanel()->getContentSize().width);
    EXPECT_EQ(plate->getContentSize().height, plate->getPanel()->getContentSize().height);
    EXPECT_GT(plate->getContentSize().height, 0.0f);

    plate->setInfo(5, "Attack advice");
    EXPECT_EQ(shownPictures("List/#0"), std::vector<std::string>{"Image5"});
    EXPECT_EQ(driver.text("List/#0/Panel/Text"), "Attack advice");
    plate->setInfo(1, "Report");
    EXPECT_EQ(shownPictures("List/#0"), std::vector<std::string>{"Image1"});
    // Moving from kind 1 to 3 must hide "Image1" again, while the text still changes.
    plate->setInfo(3, "War");
    EXPECT_EQ(shownPictures("List/#0"), std::vector<std::string>{});
    EXPECT_EQ(driver.text("List/#0/Panel/Text"), "War");

    plate->setVisible(false);
    EXPECT_FALSE(plate->isVisible());
    EXPECT_FALSE(plate->getPanel()->isVisible());
    plate->setVisible(true);
    EXPECT_TRUE(driver.isShown("List/#0/Panel/Text"));
}

TEST_F(NotificationPlateTest, TouchOnTheRowIsTheListsToWire) {
    showMain();
    NotificationPlate* plate = append();
    int ended = 0;
    // The handler adds 1 only for the Ended phase, so other phases it may receive do not disturb
    // the count.
    plate->touch(
        plate->getPanel(),
        [&ended](stage::Node*, stage::TouchPhase phase) { ended += phase == stage::TouchPhase::Ended; },
        Qel::SEType::CURSOR);
    ASSERT_TRUE(driver.tap("List/#0/Panel"));
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(effectCount(Holvaren::SE_CURSOR1), 1);
}

TEST_F(NotificationPlateTest, MissingLayoutGivesAnEmptyPlateThatIgnoresItsSetters) {
    showMain();
    // The data root has to change before append(), since the layout is looked up during creation.
    // Clearing the log ties the "NotificationLayer" line to this plate.
    stage::Files::instance().setDataRoot(std::string(QEL_TESTS_DIR) + "/ui/fixtures");
    driver.log().clear();
    NotificationPlate* plate = append();
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->getPanel(), nullptr);
    EXPECT_EQ(plate->getContentSize().width, 0.0f);
    EXPECT_EQ(plate->getContentSize().height, 0.0f);
    EXPECT_TRUE(driver.log().contains("NotificationLayer"));
    // With no panel to write to, these calls must neither crash nor add children.
    plate->setInfo(5, "News");
    plate->changeIcon(5);
    plate->setVisible(false);
    EXPECT_EQ(plate->childCount(), 0);
}

} // namespace
} // namespace uikit
