/*
 * Checks the castle sheet, the officer sheet and the item inventory by setting values on the
 * model, opening the dialogs with taps and reading back what their nodes show. The helpers turn
 * short names into layout paths, and the inventory helpers count cells from 1. Control runs from
 * the map or the status bar into a sheet, from there into the inventory, and back to the officer
 * and the save when the inventory closes. A last test checks the layout files themselves and needs
 * none of that world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog/HumanDetailDialog.h"
#include "dialog/ItemInventoryDialog.h"
#include "model/castle/Castle.h"
#include "skirmish/fixtures/MainStage.h"
#include "stage/layout/LayoutLoader.h"
#include "stage/widgets/ListBox.h"
#include "stage/widgets/TextLabel.h"
#include "stream/SaveDataLoader.h"
#include "util/ResourceConstants.h"

namespace Holvaren::Qel::Test {
namespace {

// The prefixes end in a slash, so a node's name can be appended directly.
constexpr const char* kCastlePage = "CastleDetail/Panel/PageView/Background/";
constexpr const char* kSheet = "HumanDetail/Panel/Background/";
constexpr const char* kCells = "ItemInventory/Panel/Background/InventoryBack/";

class SheetsTest : public MainStage {
protected:
    std::string sheet(const char* name) const { return driver.text(std::string(kSheet) + name); }
    float bar(const char* name) const { return driver.percent(std::string(kSheet) + name); }
    // Reads the names from the castle sheet's second page in the order shown, so the comparisons
    // also cover sorting.
    std::vector<std::string> rowNames() const {
        std::vector<std::string> names;
        auto* list = driver.get<stage::ListBox>("CastleDetail/Panel/PageView/Background2/ListView");
        for (stage::Control* row : list->items()) {
            names.push_back(Util::WidgetUtility::findAs<stage::TextLabel>(row, "Name")->getText());
        }
        return names;
    }
    // Returns void because ASSERT macros need it. A failure leaves this helper only; the calling
    // test goes on.
    void openCastle(int id) {
        ASSERT_TRUE(driver.tap("MapLayer/ScrollView/Castle" + std::to_string(id)));
        driver.settle();
        ASSERT_TRUE(driver.isShown("CastleDetail"));
    }
    // The player's own sheet from the status bar's face, then the inventory from its item area.
    void openInventory() {
        // The inventory has no button of its own here: it is reached through the player's own
        // sheet, so two dialogs have to settle one after the other.
        ASSERT_TRUE(driver.tap("Main/Header/Face/Panel"));
        driver.settle();
        ASSERT_TRUE(driver.tap(std::string(kSheet) + "ItemTouchPanel"));
        driver.settle();
        ASSERT_TRUE(driver.isShown("ItemInventory"));
    }
    ::testing::AssertionResult tapCell(int n) {
        return driver.tap(std::string(kCells) + "Inventory" + std::to_string(n) + "/Panel");
    }
    ::testing::AssertionResult equip() { return driver.tap("ItemInventory/Panel/SubmitButton"); }
    std::string cellText(int n) const {
        return driver.text(std::string(kCells) + "Inventory" + std::to_string(n) + "/Panel/Text");
    }
    bool cellMark(int n, const char* mark) const {
        return driver.isShown(std::string(kCells) + "Inventory" + std::to_string(n) + "/Panel/" + mark);
    }
    // The two slots hold item ids, not cell numbers, and 0 means an empty slot.
    std::vector<int> slots() const { return {player()->getEquipItem1(), player()->getEquipItem2()}; }
};

TEST_F(SheetsTest, CastleButtonOpensTheCastlesFirstPage) {
    Castle::Castle* castle = world.castle(2);
    castle->setDurability(250);
    castle->setMaxDurability(1000);
    castle->setTown(Castle::TownType(1));
    castle->setTown1Level(3);
    castle->setTown2(Castle::TownType(4));
    castle->setTown2Level(2);
    castle->setDissatisfaction(12);
    castle->setTradeItemCount(6);
    openCastle(2);

    EXPECT_EQ(driver.page("CastleDetail/Panel/PageView"), 0);
    EXPECT_EQ(driver.text(std::string(kCastlePage) + "CastleNameText"), "Brightwater");
    EXPECT_EQ(driver.text(std::string(kCastlePage) + "HumanNameText"), "Cato");
    EXPECT_EQ(driver.text(std::string(kCastlePage) + "NationNameText"), "Aldmark");
    // The text shows both raw numbers, while the bar shows their ratio: 250 of 1000 is 25 percent.
    EXPECT_EQ(driver.text(std::string(kCastlePage) + "DurabilityBar/Text"), "250/1000");
    EXPECT_FLOAT_EQ(driver.percent(std::string(kCastlePage) + "DurabilityBar"), 25.0f);
    // The soldiers are those of the castle's serving adults: Cato 2000, Edo 800, Wren 1000.
    const std::vector<std::string> cells = {"Market Lv 3", "Temple Lv 2", "Unrest 12",     "People 4500",
                                            "Tax 40",      "Goods 6",     "Soldiers 3800", "Gold 1000"};
    // The panels are numbered from 1, so cells[0] belongs to ItemPanel1.
    for (size_t i = 0; i < cells.size(); ++i) {
        const std::string cell =
            std::string(kCastlePage) + "CastleItemPanel/ItemPanel" + std::to_string(i + 1);
        EXPECT_EQ(driver.text(cell + "/Panel/Text"), cells[i]) << i;
    }
    // The picture's number is the facility's type, not its level or its place: type 1 shows
    // Build1, and type 4 in the second panel shows Build4.
    EXPECT_TRUE(driver.isShown(std::string(kCastlePage) + "CastleItemPanel/ItemPanel1/Panel/Build1"));
    EXPECT_TRUE(driver.isShown(std::string(kCastlePage) + "CastleItemPanel/ItemPanel2/Panel/Build4"));

    // The page is read straight after the tap, without settling, so the switch has to take effect
    // at once. With two pages, a second tap leads back to the first.
    ASSERT_TRUE(driver.tap("CastleDetail/Panel/SwitchButton"));
    EXPECT_EQ(driver.page("CastleDetail/Panel/PageView"), 1);
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"Cato", "Edo", "Wren", "Yara", "Zed"}));
    ASSERT_TRUE(driver.tap("CastleDetail/Panel/SwitchButton"));
    EXPECT_EQ(driver.page("CastleDetail/Panel/PageView"), 0);

    // Another castle after page 2 opens on page 1.
    ASSERT_TRUE(driver.tap("CastleDetail/Panel/SwitchButton"));
    ASSERT_TRUE(driver.tap("CastleDetail/Panel/CloseButton"));
    driver.settle();
    openCastle(6);
    EXPECT_EQ(driver.page("CastleDetail/Panel/PageView"), 0);
}

TEST_F(SheetsTest, CastleWithoutMasterNationOrDurabilityShowsItsStandIns) {
    // With a maximum of 0 the ratio has no value. The text still shows the raw 500/0, and the bar
    // must read 0 instead of the full bar that an infinite ratio would clamp to.
    world.castle(6)->setMaxDurability(0);
    world.castle(6)->setTown(Castle::TownType(0));
    openCastle(6);
    EXPECT_EQ(driver.text(std::string(kCastlePage) + "CastleNameText"), "Fallow");
    EXPECT_EQ(driver.text(std::string(kCastlePage) + "HumanNameText"), "No master");
    EXPECT_EQ(driver.text(std::string(kCastlePage) + "NationNameText"), "-");
    EXPECT_EQ(driver.text(std::string(kCastlePage) + "DurabilityBar/Text"), "500/0");
    EXPECT_FLOAT_EQ(driver.percent(std::string(kCastlePage) + "DurabilityBar"), 0.0f);
    // Facility type 0 has neither template nor picture.
    EXPECT_EQ(driver.text(std::string(kCastlePage) + "CastleItemPanel/ItemPanel1/Panel/Text"), "");
    for (int picture = 1; picture <= 4; ++picture) {
        EXPECT_FALSE(driver.isShown(std::string(kCastlePage) + "CastleItemPanel/ItemPanel1/Panel/Build" +
                                    std::to_string(picture)));
    }
    // Masterless wanderers are no castle officers.
    ASSERT_TRUE(driver.tap("CastleDetail/Panel/SwitchButton"));
    // The list stays empty although the castle exists, because only officers with a master count
    // as its staff.
    EXPECT_TRUE(rowNames().empty());
}

TEST_F(SheetsTest, RowOfAHiddenOfficerOpensHisBlindSheet) {
    // The graphic number picks the picture on the sheet, so item 2 in the first slot must show
    // Image2.
    world.pipe()->getItemDatabase()->getItemByID(2)->setGraphic(2);
    Human::Human* aren = human(1);
    aren->setSkill(118);
    aren->setEquipItem1(2);
    aren->setEquipItem2(77); // no such item
    // A real pay is set so that the question mark expected below stands for a hidden value and not
    // for a missing one.
    aren->setOfficialPay(120);
    openCastle(1);
    ASSERT_TRUE(driver.tap("CastleDetail/Panel/SwitchButton"));
    ASSERT_EQ(rowNames().front(), "Aren");
    const std::string firstRow = "CastleDetail/Panel/PageView/Background2/ListView/#0";
    EXPECT_EQ(driver.text(firstRow + "/Rank"), "Ruler");
    EXPECT_EQ(driver.text(firstRow + "/Equip"), "Knights");
    EXPECT_EQ(driver.text(firstRow + "/Status"), "Able");
    ASSERT_TRUE(driver.tap(firstRow));
    driver.settle();
    ASSERT_TRUE(driver.isShown("HumanDetail"));

    // Nothing has made Aren known to the player, so his numbers are masked.
    for (const char* hidden : {"PaymentText", "PowerText", "DiplomacyText", "IntellectText", "EconomyText",
                               "LuckText", "LifeText", "EquipLevelText", "SoldierText"}) {
        EXPECT_EQ(sheet(hidden), "?") << hidden;
    }
    // The bars are filled to the end as well, since a bar at its true length would give the hidden
    // value away.
    for (const char* full : {"PowerBar", "DiplomacyBar", "IntellectBar", "EconomyBar", "LuckBar", "LifeBar",
                             "EquipLevelBar", "SoldierBar"}) {
        EXPECT_FLOAT_EQ(bar(full), 100.0f) << full;
    }
    // Name, age, rank, troop type, nation and skill stay readable even on a blind sheet.
    EXPECT_EQ(sheet("NameText"), "Aren");
    EXPECT_EQ(sheet("AgeText"), "50");
    EXPECT_EQ(sheet("RankText"), "Ruler");
    EXPECT_EQ(sheet("EquipText"), "Knights");
    EXPECT_EQ(sheet("NationNameText"), "Aldmark");
    EXPECT_EQ(sheet("SkillNameText"), "Skill 118");
    EXPECT_EQ(sheet("SkillDescription"), "About skill 118");
    EXPECT_TRUE(driver.isShown(std::string(kSheet) + "Face/Panel/Face1"));
    EXPECT_TRUE(driver.isShown(std::string(kSheet) + "ItemPanel1/Panel/Image2"));
    // Item 77 is not in the database, so the second slot must show no picture at all; walking the
    // children covers whichever pictures the layout holds.
    for (const stage::Node* picture : driver.node(std::string(kSheet) + "ItemPanel2/Panel")->children()) {
        EXPECT_FALSE(picture->isVisible()) << picture->getName();
    }

    // Another officer's item area does nothing, silently.
    audio().clearCalls();
    ASSERT_TRUE(driver.tap(std::string(kSheet) + "ItemTouchPanel"));
    driver.settle();
    EXPECT_TRUE(audio().effectsPlayed().empty());
    EXPECT_FALSE(driver.isShown("ItemInventory"));
    EXPECT_TRUE(driver.isShown("HumanDetail"));
}

TEST_F(SheetsTest, OwnSheetFromTheStatusBarShowsEveryNumber) {
    Human::Human* wren = player();
    // Text and bar can have different scales: a life of 1000 fills its bar, while 2500 soldiers
    // fill only a quarter, which puts the full bar at 10000.
    wren->setLife(1000);
    wren->setMilitaryPower(2500);
    wren->setEquipmentLevel(37);
    wren->setEquipmentExp(40);
    wren->setOfficialPay(90);
    wren->setMasterID(0); // masterless: no nation to name
    ASSERT_TRUE(driver.tap("Main/Header/Face/Panel"));
    driver.settle();
    ASSERT_TRUE(driver.isShown("HumanDetail"));
    EXPECT_EQ(sheet("PaymentText"), "90");
    EXPECT_EQ(sheet("PowerText"), "60");
    EXPECT_FLOAT_EQ(bar("PowerBar"), 60.0f);
    EXPECT_EQ(sheet("LifeText"), "1000");
    EXPECT_FLOAT_EQ(bar("LifeBar"), 100.0f);
    EXPECT_EQ(sheet("SoldierText"), "2500");
    EXPECT_FLOAT_EQ(bar("SoldierBar"), 25.0f);
    // The text joins level and experience, but the bar follows the experience alone: 40, not 37.
    EXPECT_EQ(sheet("EquipLevelText"), "37(40)");
    EXPECT_FLOAT_EQ(bar("EquipLevelBar"), 40.0f);
    EXPECT_EQ(sheet("NationNameText"), "-");
    // No skill was set on the player, so name and description are empty texts rather than a
    // placeholder.
    EXPECT_EQ(sheet("SkillNameText"), "");
    EXPECT_EQ(sheet("SkillDescription"), "");
}

TEST_F(SheetsTest, InventoryPutsOnAndTakesOffThroughTheSheet) {
    // The order fills the cells from 1 on. Id 99 names no item, so it takes cell 4 without a text,
    // and cell 5 holds item 4.
    for (int id : {1, 2, 3, 99, 4}) {
        player()->addItem(id);
    }
    openInventory();
    EXPECT_FALSE(driver.isShown("HumanDetail"));
    const std::vector<std::string> texts = {"Dragon Blade", "Iron Spear", "Oak Shield", "", "Bronze Axe", ""};
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(cellText(static_cast<int>(i) + 1), texts[i]) << i;
    }

    // An empty cell is selected all the same, keeps the description and equips nothing.
    ASSERT_TRUE(tapCell(5));
    // The description changes on selecting a cell with a known item; cell 4 then leaves this text
    // standing.
    EXPECT_EQ(driver.text("ItemInventory/Panel/Background/DescriptionText"),
              "Bronze Axe  Attack 9  Defense 1");
    ASSERT_TRUE(tapCell(4));
    EXPECT_TRUE(cellMark(4, "Selected"));
    EXPECT_EQ(driver.text("ItemInventory/Panel/Background/DescriptionText"),
              "Bronze Axe  Attack 9  Defense 1");
    ASSERT_TRUE(equip());
    EXPECT_EQ(slots(), (std::vector<int>{0, 0}));
    // Pressing the button clears the selection even though nothing was put on.
    EXPECT_FALSE(cellMark(4, "Selected"));

    struct Step {
        int cell; // 0: none selected
        std::vector<int> slots;
        int stillSelected; // 0: none
    };
    // The steps build on one another: each starts from the slots the one before it left. After 1
    // comes off, {0, 2} takes item 4 from cell 5 into the first slot, and taking 2 off leaves {4,
    // 0}.
    const Step steps[] = {
        {1, {1, 0}, 0}, // into the empty first slot
        {0, {1, 0}, 0}, // nothing selected
        {2, {1, 2}, 0}, // then the second
        {3, {1, 2}, 3}, // both full: a third item never goes on, and the button does nothing
        {1, {0, 2}, 0}, // both full: an equipped item comes off
        {5, {4, 2}, 0}, // only the second slot filled: into the first
        {2, {4, 0}, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.cell);
        if (step.cell != 0) {
            ASSERT_TRUE(tapCell(step.cell));
        }
        ASSERT_TRUE(equip());
        EXPECT_EQ(slots(), step.slots);
        // The sixth cell is included although it is empty, so a stray mark there would be noticed
        // too.
        for (int cell = 1; cell <= 6; ++cell) {
            EXPECT_EQ(cellMark(cell, "Selected"), cell == step.stillSelected) << cell;
        }
        // Translates cells into item ids for the check. Cell 4 is given 0, and the test for 0
        // below keeps it from matching an empty slot, which is also 0.
        const int onCells[] = {1, 2, 3, 0, 4};
        for (int cell = 1; cell <= 5; ++cell) {
            const int id = onCells[cell - 1];
            EXPECT_EQ(cellMark(cell, "Equiped"), id != 0 && (id == step.slots[0] || id == step.slots[1]))
                << cell;
        }
    }

    // Taken after the steps and before the dialog closes, so a difference afterwards comes from
    // the save made on closing.
    const std::vector<uint8_t> before = saveBytes();
    ASSERT_TRUE(driver.tap("ItemInventory/Panel/CancelButton"));
    driver.settle();
    EXPECT_FALSE(driver.isShown("ItemInventory"));
    EXPECT_FALSE(driver.isShown("HumanDetail"));
    EXPECT_NE(saveBytes(), before);
    // The save is read into a fresh database and player, so the slots found there can only have
    // come from the file. Both objects are retained because create() leaves the caller no lasting
    // count, and the player is released before the database it was made with.
    DatabasePipe* pipe = DatabasePipe::create();
    pipe->retain();
    PlayerAttribute* loaded = PlayerAttribute::create(pipe);
    loaded->retain();
    ASSERT_TRUE(Stream::SaveDataLoader().load(Stream::SaveData::getAutoSaveFullFilename(), loaded, pipe));
    EXPECT_EQ(loaded->getSelfHuman()->getEquipItem1(), 4);
    EXPECT_EQ(loaded->getSelfHuman()->getEquipItem2(), 0);
    loaded->release();
    pipe->release();
}

TEST_F(SheetsTest, ClosingTheInventoryAlwaysSaves) {
    openInventory();
    // Nothing has been written so far. Closing must create the save although no item was moved.
    EXPECT_TRUE(saveBytes().empty());
    ASSERT_TRUE(driver.tap("ItemInventory/Panel/CancelButton"));
    EXPECT_FALSE(saveBytes().empty());
}

TEST_F(SheetsTest, InventoryResultGoesToTheOfficerItWasOpenedFor) {
    player()->addItem(3);
    openInventory();
    // Something shows another officer on the sheet while the inventory is open.
    Dialog::HumanDetailDialog::showOnRunningScreen(human(kVassal1));
    // The player owns only item 3, which therefore lies in cell 1.
    ASSERT_TRUE(tapCell(1));
    ASSERT_TRUE(equip());
    // The item lands on the officer the inventory was opened for, even though the sheet has since
    // been given another one.
    EXPECT_EQ(slots(), (std::vector<int>{3, 0}));
    EXPECT_EQ(human(kVassal1)->getEquipItem1(), 0);
}

// Uses plain TEST with its own driver, as no game world is needed. An empty list from the check
// means that it found nothing to report, and printing the path tells which layout failed.
TEST(SheetLayoutTest, SheetLayoutsPassTheFormatCheck) {
    stage::testkit::Driver driver;
    for (const char* path :
         {CSB_CASTLE_DETAIL, CSB_HUMAN_LIST_VIEW_ROW, CSB_HUMAN_DETAIL, CSB_ITEM_INVENTORY}) {
        EXPECT_EQ(stage::LayoutLoader::instance().checkFormat(path), std::vector<std::string>{}) << path;
    }
}

} // namespace
} // namespace Holvaren::Qel::Test
