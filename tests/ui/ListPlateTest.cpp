/*
 * Checks the rows that go into a list box: plates for infos, officers, castles, history,
 * achievements and notifications. SetUp opens the main screen, and append pushes a new plate into
 * "List", where the driver finds it by position as "#0", "#1" and so on. The tests then compare
 * texts, pictures, frames and sizes in the plate's panel, or touch it and record the callbacks.
 * The last test takes the layouts away and checks that plates are still created, but empty.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiKitSupport.h"
#include "stage/layout/LayoutLoader.h"
#include "stage/widgets/ListBox.h"
#include "stage/widgets/Panel.h"
#include "stage/widgets/TextLabel.h"
#include "ui/AchievementPlate.h"
#include "ui/HistoryPlate.h"
#include "ui/InfoPlate.h"
#include "ui/ListViewMiniPlate.h"
#include "ui/NotificationPlate.h"

namespace uikit {
namespace {

using Qel::Plate::AchievementPlate;
using Qel::Plate::HistoryPlate;
using Qel::Plate::InfoPlate;
using Qel::Plate::ListViewMiniPlate;

class ListPlateTest : public UiKitTest {
protected:
    void SetUp() override { showMain(); }
    // Passes the plate through with its own type, so creating and pushing fit in one expression. A
    // null plate is not pushed and reaches the caller, whose assertion can report it.
    template <class Plate>
    Plate* append(Plate* plate) {
        if (plate != nullptr) {
            driver.get<stage::ListBox>("List")->pushItem(plate);
        }
        return plate;
    }
    // The floats are compared exactly, which suits a row that takes over its panel's size
    // unchanged.
    static bool sameSize(const stage::Node* a, const stage::Node* b) {
        return a->getContentSize().width == b->getContentSize().width &&
               a->getContentSize().height == b->getContentSize().height;
    }
};

TEST_F(ListPlateTest, InfoRowTakesItsTitleAndThePanelsSize) {
    // An empty title is written like any other and must leave the label empty.
    for (const char* title : {"", "Spring festival"}) {
        SCOPED_TRACE(title);
        InfoPlate* plate = append(InfoPlate::create(title));
        ASSERT_NE(plate, nullptr);
        ASSERT_NE(plate->getPanel(), nullptr);
        EXPECT_EQ(plate->getPanel()->parent(), plate);
        EXPECT_TRUE(sameSize(plate, plate->getPanel()));
        // Two sizes of zero would also count as equal, so the width is checked on its own.
        EXPECT_GT(plate->getContentSize().width, 0.0f);
        EXPECT_EQ(WidgetUtility::findAs<stage::TextLabel>(plate->getPanel(), "Text")->getText(), title);
    }
}

TEST_F(ListPlateTest, RowTouchCallsItsCallbackOnceWhenTheTouchEnds) {
    // Recording the pointers lets one comparison check both the number of calls and the record
    // that was passed.
    std::vector<Qel::Human::Human*> humans;
    std::vector<Qel::Castle::Castle*> castles;
    Qel::Human::Human* officer = world.human(7);
    ListViewMiniPlate* row = append(ListViewMiniPlate::create(officer));
    row->setTouchHumanCallback([&humans](Qel::Human::Human* h) { humans.push_back(h); });
    row->setTouchCastleCallback([&castles](Qel::Castle::Castle* c) { castles.push_back(c); });

    ASSERT_TRUE(driver.press("List/#0/Panel/Panel"));
    EXPECT_EQ(effectCount(Holvaren::SE_CURSOR1), 1);
    // Moving while the row is held must neither fire the callback nor keep the later release from
    // firing it.
    ASSERT_TRUE(driver.moveTo("List/#0/Panel/Panel"));
    EXPECT_TRUE(humans.empty());
    ASSERT_TRUE(driver.release("List/#0/Panel/Panel"));
    EXPECT_EQ(humans, std::vector<Qel::Human::Human*>{officer});
    EXPECT_TRUE(castles.empty()); // an officer row never calls the castle callback

    // With only the castle callback set, an officer row still calls nothing.
    row->setTouchHumanCallback(nullptr);
    ASSERT_TRUE(driver.tap("List/#0/Panel/Panel"));
    EXPECT_TRUE(castles.empty());

    Qel::Castle::Castle* castle = world.castle(3);
    ListViewMiniPlate* castleRow = append(ListViewMiniPlate::create(castle));
    castleRow->setTouchCastleCallback([&castles](Qel::Castle::Castle* c) { castles.push_back(c); });
    ASSERT_TRUE(driver.tap("List/#1/Panel/Panel"));
    EXPECT_EQ(castles, std::vector<Qel::Castle::Castle*>{castle});
    // Still the one call from the first touch: neither the cleared callback nor the castle row
    // added another.
    EXPECT_EQ(humans.size(), 1u);
}

TEST_F(ListPlateTest, OfficerAndCastleRowsShowTheirRecord) {
    Qel::Human::Human* officer = world.human(7); // "Gal", family name "of 3", face 7
    ListViewMiniPlate* row = append(ListViewMiniPlate::create(officer));
    EXPECT_EQ(driver.text("List/#0/Panel/Panel/NameText"), "Gal");
    EXPECT_TRUE(driver.isShown("List/#0/Panel/Face/Panel/Face7"));
    // Both kinds of row share one layout, so the picture node of the other kind has to be hidden.
    EXPECT_FALSE(driver.isShown("List/#0/Panel/Castle"));
    EXPECT_EQ(row->getHuman(), officer);
    EXPECT_EQ(row->getCastle(), nullptr);
    EXPECT_TRUE(sameSize(row, driver.node("List/#0/Panel")));

    Qel::Castle::Castle* castle = world.castle(3);
    // The graphic differs from the castle's ID 3, so "Castle2" shows that the picture follows the
    // graphic. It is set before the row is created.
    castle->setCastleGraphic(2);
    ListViewMiniPlate* castleRow = append(ListViewMiniPlate::create(castle));
    EXPECT_EQ(driver.text("List/#1/Panel/Panel/NameText"), "Cinderfell");
    EXPECT_TRUE(driver.isShown("List/#1/Panel/Castle/Castle2"));
    EXPECT_FALSE(driver.isShown("List/#1/Panel/Castle/Castle1"));
    EXPECT_FALSE(driver.isShown("List/#1/Panel/Face"));
    EXPECT_EQ(castleRow->getHuman(), nullptr);
    EXPECT_EQ(castleRow->getCastle(), castle);
}

TEST_F(ListPlateTest, SelectedStartsTrueWhileTheFrameFollowsTheLayout) {
    ListViewMiniPlate* row = append(ListViewMiniPlate::create(world.human(2)));
    EXPECT_TRUE(row->isSelected());
    EXPECT_FALSE(driver.isShown("List/#0/Panel/Panel/Frame"));
    // The flag is already true while the frame is hidden. A setter that returned early on an
    // unchanged value would leave the frame hidden here.
    row->setSelected(true);
    EXPECT_TRUE(driver.isShown("List/#0/Panel/Panel/Frame"));
    row->setSelected(false);
    EXPECT_FALSE(row->isSelected());
    EXPECT_FALSE(driver.isShown("List/#0/Panel/Panel/Frame"));
}

TEST_F(ListPlateTest, HistoryRowRebuildsItsTextsFromTheTemplates) {
    HistoryPlate* plate = append(HistoryPlate::create(nullptr));
    ASSERT_NE(plate->getPanel(), nullptr);
    EXPECT_TRUE(sameSize(plate, plate->getPanel()));
    struct Case {
        int face, age, rank;
        const char* ageText;
        const char* rankText;
    };
    // Ranks 0 and 6 have names, while 7 and -1 lie outside them. For those the name is left empty
    // but the "Rank: " in front of it stays.
    const Case cases[] = {
        {3, 41, 0, "Age 41", "Rank: Hopeless"},
        {12, 67, 6, "Age 67", "Rank: Legendary"},
        {0, 20, 7, "Age 20", "Rank: "}, // a rank the value sheet does not name
        {1, 30, -1, "Age 30", "Rank: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rankText);
        // The same plate is filled on each pass, so the texts must be built afresh: after "Age 41"
        // the next one has to read "Age 67" with nothing of the old number left.
        plate->setInfo(c.face, "Aren", c.age, static_cast<Qel::Human::HumanStatusRank>(c.rank));
        EXPECT_EQ(driver.text("List/#0/Panel/NameText"), "Aren");
        EXPECT_EQ(driver.text("List/#0/Panel/AgeText"), c.ageText);
        EXPECT_EQ(driver.text("List/#0/Panel/StatusRankText"), c.rankText);
        EXPECT_TRUE(driver.isShown("List/#0/Panel/Face/Panel/Face" + std::to_string(c.face)));
    }
}

TEST_F(ListPlateTest, AchievementRowKeepsItsTextForAnEmptyName) {
    AchievementPlate* plate = append(AchievementPlate::create(nullptr));
    ASSERT_NE(plate->getPanel(), nullptr);
    EXPECT_TRUE(sameSize(plate, plate->getPanel()));
    // The default text is read from the layout rather than written out here. It must not be empty,
    // or the check after setInfo("") could not tell a kept text from an erased one.
    const std::string notObtained = driver.text("List/#0/Panel/Text");
    EXPECT_FALSE(notObtained.empty());
    plate->setInfo("");
    EXPECT_EQ(driver.text("List/#0/Panel/Text"), notObtained);
    plate->setInfo("First Blood");
    EXPECT_EQ(driver.text("List/#0/Panel/Text"), "First Blood");
    // An empty name keeps whatever is shown at that moment; it does not bring the default text
    // back.
    plate->setInfo("");
    EXPECT_EQ(driver.text("List/#0/Panel/Text"), "First Blood");
}

TEST_F(ListPlateTest, HidingARowHidesItsPanel) {
    // A braced list is evaluated from left to right, so the plate at index i is also row "#i" in
    // the list box.
    std::vector<Qel::Object*> plates = {append(AchievementPlate::create(nullptr)),
                                        append(HistoryPlate::create(nullptr)),
                                        append(Qel::Plate::NotificationPlate::create(nullptr))};
    for (std::size_t i = 0; i < plates.size(); ++i) {
        const std::string panel = "List/#" + std::to_string(i) + "/Panel";
        plates[i]->setVisible(false);
        EXPECT_FALSE(plates[i]->isVisible());
        EXPECT_FALSE(driver.node(panel)->isVisible()) << panel;
        plates[i]->setVisible(true);
        EXPECT_TRUE(driver.isShown(panel)) << panel;
    }
}

TEST_F(ListPlateTest, RowsWithoutTheirLayoutAreEmptyAndIgnoreTheirSetters) {
    // SetUp has already shown the main screen with the usual data, so the root is changed here,
    // just before the plates are created.
    stage::Files::instance().setDataRoot(std::string(QEL_TESTS_DIR) + "/ui/fixtures");
    stage::LayoutLoader::instance().reset();
    // Emptied so that the layout names looked up at the end can come only from the plates created
    // below.
    driver.log().clear();

    InfoPlate* info = InfoPlate::create("Title");
    ListViewMiniPlate* officer = ListViewMiniPlate::create(world.human(2));
    ListViewMiniPlate* castle = ListViewMiniPlate::create(world.castle(1));
    HistoryPlate* history = HistoryPlate::create(nullptr);
    AchievementPlate* achievement = AchievementPlate::create(nullptr);
    for (Qel::Object* plate : std::vector<Qel::Object*>{info, officer, castle, history, achievement}) {
        // A missing layout does not make create fail; the plate exists with no children and no
        // size.
        ASSERT_NE(plate, nullptr);
        EXPECT_EQ(plate->childCount(), 0);
        EXPECT_EQ(plate->getContentSize().width, 0.0f);
        EXPECT_EQ(plate->getContentSize().height, 0.0f);
    }
    EXPECT_EQ(info->getPanel(), nullptr);
    EXPECT_EQ(history->getPanel(), nullptr);
    EXPECT_EQ(achievement->getPanel(), nullptr);
    // There is no panel to change or compare, so these calls pass simply by returning.
    officer->setSelected(false);
    history->setInfo(1, "Aren", 40, Qel::Human::RANK_1);
    achievement->setInfo("First Blood");
    history->setVisible(false);
    // Four names cover five plates because officer and castle rows load the same layout.
    for (const char* layout : {"InfoLayer", "MiniHumanPlate", "HistoryPlateLayer", "AchivementLayer"}) {
        EXPECT_TRUE(driver.log().contains(layout)) << layout;
    }
}

} // namespace
} // namespace uikit
