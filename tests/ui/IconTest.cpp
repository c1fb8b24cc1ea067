/*
 * Checks icons that show one picture of a container by number, the text and frame cells built
 * around such pictures, and a battle mark with a bar. A test loads a layout with place, wraps one
 * of its nodes in an icon through create, calls setters and reads the result back from the node
 * tree. The icons work on nodes they are given, so the same state can be seen through the icon and
 * through the driver. The battle tests add a war to the world and check that setInfo turns its
 * troop numbers into a percentage.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiKitSupport.h"
#include "model/item/Item.h"
#include "model/item/ItemDatabase.h"
#include "stage/widgets/Panel.h"
#include "stage/widgets/ProgressBar.h"
#include "stage/widgets/PushButton.h"
#include "stage/widgets/TextLabel.h"
#include "ui/BattleIcon.h"
#include "ui/CastleBuildWideIcon.h"
#include "ui/CastleDetailIcon.h"
#include "ui/CastleIcon.h"
#include "ui/FaceIcon.h"
#include "ui/ItemIcon.h"
#include "ui/ItemInventoryIcon.h"
#include "ui/SubMenuIcon.h"

namespace uikit {
namespace {

using Qel::Icon::BattleIcon;
using Qel::Icon::CastleBuildWideIcon;
using Qel::Icon::CastleDetailIcon;
using Qel::Icon::CastleIcon;
using Qel::Icon::FaceIcon;
using Qel::Icon::ItemIcon;
using Qel::Icon::ItemInventoryIcon;
using Qel::Icon::SubMenuIcon;

class IconTest : public UiKitTest {
protected:
    // The visible children of the node at path, by name, in child order.
    std::vector<std::string> shown(const std::string& path) {
        std::vector<std::string> names;
        // A path without a node yields an empty list, the same result as a container whose
        // children are all hidden.
        if (stage::Node* container = driver.node(path)) {
            for (stage::Node* child : container->children()) {
                if (child->isVisible()) {
                    names.push_back(child->getName());
                }
            }
        }
        return names;
    }
    using Names = std::vector<std::string>;
};

TEST_F(IconTest, EachIconShowsAtMostOnePictureOfItsContainer) {
    showMain();
    struct Case {
        const char* what;
        const char* tree;      // the icon's node under the fixture trees
        const char* container; // where the pictures are
        // Creation alone has to pick the picture, so the returned icon is not used.
        std::function<void(stage::Node*)> apply;
        Names shown;
    };
    // Faces and items count from 0, so face 0 is "First", while castles count from 1 and castle 0
    // picks nothing. Numbers beyond the pictures, such as face 3, castle 4 or item -1, leave them
    // all hidden.
    const Case cases[] = {
        {"face 0", "Face", "Panel", [](stage::Node* n) { FaceIcon::create(n, 0); }, {"First"}},
        {"face 2", "Face", "Panel", [](stage::Node* n) { FaceIcon::create(n, 2); }, {"Third"}},
        {"face 3", "Face", "Panel", [](stage::Node* n) { FaceIcon::create(n, 3); }, {}},
        {"castle 0", "Castle", "", [](stage::Node* n) { CastleIcon::create(n, 0); }, {}},
        {"castle 1", "Castle", "", [](stage::Node* n) { CastleIcon::create(n, 1); }, {"First"}},
        {"castle 4", "Castle", "", [](stage::Node* n) { CastleIcon::create(n, 4); }, {}},
        // "Text" (hidden) and "Frame" (shown) keep their visibility and are not counted.
        {"facility 2",
         "Facility",
         "Panel",
         [](stage::Node* n) { CastleDetailIcon::create(n, 2); },
         {"Frame", "B"}},
        {"facility 0",
         "Facility",
         "Panel",
         [](stage::Node* n) { CastleDetailIcon::create(n, 0); },
         {"Frame"}},
        {"item 0", "Item", "Panel", [](stage::Node* n) { ItemIcon::create(n, 0); }, {"Image0"}},
        {"item 2", "Item", "Panel", [](stage::Node* n) { ItemIcon::create(n, 2); }, {"Image2"}},
        {"item -1", "Item", "Panel", [](stage::Node* n) { ItemIcon::create(n, -1); }, {}},
        // Every child counts, the label in front included.
        {"sub-menu 2", "SubMenu", "Panel", [](stage::Node* n) { SubMenuIcon::create(n, 2); }, {"Button1"}},
        {"sub-menu 5", "SubMenu", "Panel", [](stage::Node* n) { SubMenuIcon::create(n, 5); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh tree and detaches it at the end, so visibility set by one icon
        // cannot leak into the next case.
        place("res/Objects/IconTrees.csb", "Trees");
        const std::string node = std::string("Trees/") + c.tree;
        c.apply(driver.node(node));
        // An empty container name means that the pictures are direct children of the icon's node,
        // so no slash is added.
        EXPECT_EQ(shown(*c.container ? node + "/" + c.container : node), c.shown);
        driver.node("Trees")->detach();
    }
}

TEST_F(IconTest, IconsOnNodesTheyCannotUseShowNothing) {
    showMain();
    place("res/Objects/IconTrees.csb", "Trees");
    // One node lacks the children the icons look for, the other is null. The cast is needed
    // because a braced list must have a single element type for the loop to deduce.
    for (stage::Node* node : {driver.node("Trees/Empty"), static_cast<stage::Node*>(nullptr)}) {
        FaceIcon* face = FaceIcon::create(node, 0);
        ASSERT_NE(face, nullptr);
        // Creation still succeeds on such nodes, and the setters must then run without a node to
        // act on.
        face->setFace(1);
        SubMenuIcon* menu = SubMenuIcon::create(node, 0);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->getPanel(), nullptr);
        EXPECT_EQ(menu->getButton(), nullptr);
        EXPECT_EQ(menu->getSubMenuID(), 0);
        CastleBuildWideIcon* wide = CastleBuildWideIcon::create(node, 0);
        ASSERT_NE(wide, nullptr);
        wide->setIcon(1);
        wide->setString("Market");
        ItemInventoryIcon* cell = ItemInventoryIcon::create(node, 0);
        ASSERT_NE(cell, nullptr);
        cell->setItem(1);
        // With no frame node to read, the flag is false.
        EXPECT_FALSE(cell->isVisibleFrame());
    }
}

TEST_F(IconTest, SubMenuButtonIsTheFirstVisibleButton) {
    showMain();
    place("res/Objects/IconTrees.csb", "Trees");
    SubMenuIcon* icon = SubMenuIcon::create(driver.node("Trees/SubMenu"), 0);
    EXPECT_EQ(icon->getButton(), nullptr); // the label is shown, but it is no button
    EXPECT_EQ(icon->getPanel(), driver.node("Trees/SubMenu/Panel"));
    icon->setSubMenu(3);
    EXPECT_EQ(icon->getSubMenuID(), 3);
    // Two children are visible now, the label and in front of nothing else "Button2". A lookup
    // that took the first visible child would return the label, so the type has to be checked too.
    driver.node("Trees/SubMenu/Panel/Label")->setVisible(true);
    EXPECT_EQ(icon->getButton(), driver.node("Trees/SubMenu/Panel/Button2"));
    // The number is past the last child, so everything is hidden and there is no button to return.
    icon->setSubMenu(5);
    EXPECT_EQ(icon->getButton(), nullptr);
}

TEST_F(IconTest, FacilityCellTextAndFrame) {
    showMain();
    place("res/Objects/Common/BuildWide.csb", "Wide");
    // The 7 given here does not choose a picture; the inner cell stays empty until setIcon is
    // called.
    CastleBuildWideIcon* wide = CastleBuildWideIcon::create(driver.node("Wide"), 7);
    driver.root()->attach(wide);
    EXPECT_EQ(shown("Wide/Panel/BuildIcon/Panel"), Names{}); // picture 0 on the inner cell
    wide->setIcon(3);
    wide->setVisibleFrame(true);
    // The frame comes first because the list follows child order, not the order of the calls.
    EXPECT_EQ(shown("Wide/Panel/BuildIcon/Panel"), (Names{"Frame", "Build3"}));
    wide->setString("Barracks");
    EXPECT_EQ(driver.text("Wide/Panel/Text"), "Barracks");
    // The text belongs to the label beside the inner cell; the cell's own label must stay empty
    // and hidden.
    EXPECT_EQ(driver.text("Wide/Panel/BuildIcon/Panel/Text"), "");
    EXPECT_FALSE(driver.isShown("Wide/Panel/BuildIcon/Panel/Text"));

    place("res/Objects/Common/Facility.csb", "Cell");
    CastleDetailIcon* cell = CastleDetailIcon::create(driver.node("Cell"), 1);
    cell->setString("Market");
    // Here the text goes to the cell's own label, and setting it also makes that label visible.
    EXPECT_TRUE(driver.isShown("Cell/Panel/Text"));
    EXPECT_EQ(driver.text("Cell/Panel/Text"), "Market");
    cell->setVisibleFrame(false);
    EXPECT_EQ(shown("Cell/Panel"), (Names{"Text", "Build1"}));
    cell->setVisible(false);
    EXPECT_FALSE(driver.isShown("Cell"));
    EXPECT_FALSE(cell->isVisible());
}

TEST_F(IconTest, InventoryCellByPointerAndById) {
    showMain();
    // The graphic is made to differ from the ID, so "Image7" for item 1 shows that the picture
    // follows the graphic.
    world.pipe()->getItemDatabase()->getItemByID(1)->setGraphic(7);
    place("res/Objects/Common/ItemCell.csb", "Cell");
    ItemInventoryIcon* cell = ItemInventoryIcon::create(driver.node("Cell"), 0);
    driver.root()->attach(cell);
    const std::string pictures = "Cell/Panel/ItemIcon/Panel";
    EXPECT_EQ(cell->getItem(), nullptr);
    EXPECT_FALSE(cell->isVisibleFrame()); // as the layout sets "Selected"
    EXPECT_FALSE(cell->isEquiped());

    cell->setItem(1);
    EXPECT_EQ(cell->getItem(), world.pipe()->getItemDatabase()->getItemByID(1));
    EXPECT_EQ(shown(pictures), (Names{"Image7"}));
    // A pointer changes the kept item only.
    Qel::Item::Item* other = world.pipe()->getItemDatabase()->getItemByID(2);
    cell->setItem(other);
    EXPECT_EQ(cell->getItem(), other);
    EXPECT_EQ(shown(pictures), (Names{"Image7"}));
    // An unknown ID replaces the pointer set before with null and falls back to picture 0.
    cell->setItem(99);
    EXPECT_EQ(cell->getItem(), nullptr);
    EXPECT_EQ(shown(pictures), Names{}); // picture 0: the shipped cell has none

    // Item 1 is put back first, so that the null found below must come from the call made without
    // a running scene.
    cell->setItem(1);
    stage::SceneRoot* running = Utility::getRunningScene();
    // The registry is reached through the running scene, so removing the scene for one call takes
    // the registry away. It is put back before the checks.
    Utility::setRunningScene(nullptr);
    cell->setItem(1); // no registry: as for an unknown id
    Utility::setRunningScene(running);
    EXPECT_EQ(cell->getItem(), nullptr);
    EXPECT_EQ(shown(pictures), Names{});

    cell->setString("Dragon Blade");
    EXPECT_EQ(driver.text("Cell/Panel/Text"), "Dragon Blade");
    cell->setVisibleFrame(true);
    EXPECT_TRUE(cell->isVisibleFrame());
    EXPECT_TRUE(driver.isShown("Cell/Panel/Selected"));
    cell->setEquiped(true);
    EXPECT_TRUE(cell->isEquiped());
    EXPECT_TRUE(driver.isShown("Cell/Panel/Equiped"));
    cell->setEquiped(false);
    EXPECT_FALSE(cell->isEquiped());
    EXPECT_FALSE(driver.isShown("Cell/Panel/Equiped"));
    driver.node("Cell/Panel/Selected")->setVisible(false); // what the frame flag reads is the node itself
    EXPECT_FALSE(cell->isVisibleFrame());
}

TEST_F(IconTest, ShippedFaceHoldsFortyFourFaces) {
    showMain();
    place("res/Objects/Common/Face.csb", "Face");
    // Numbers start at 0, so 43 is the last of 44 faces. The frame is not counted as one, and it
    // stays visible when 44 finds no face.
    FaceIcon* icon = FaceIcon::create(driver.node("Face"), 43);
    driver.root()->attach(icon);
    EXPECT_EQ(shown("Face/Panel"), (Names{"FaceFrame", "Face43"}));
    icon->setFace(44);
    EXPECT_EQ(shown("Face/Panel"), (Names{"FaceFrame"}));
}

class BattleIconTest : public IconTest {
protected:
    void SetUp() override {
        showMain();
        place("res/Objects/Common/War.csb", "War");
        // The castle ID comes first and the node second, the reverse of the other icons here.
        icon = BattleIcon::create(3, driver.node("War"));
        driver.root()->attach(icon);
        // Attackers 3000 and 1000 against 1000 defenders on castle 3.
        world.human(2)->setMilitaryPower(1000);
        world.human(9)->setMilitaryPower(1000);
        // Officers 1 and 2 attack castle 3 and officer 9 defends it. Officer 1 brings 3000 from
        // the fixture; the other two were set to 1000 above.
        world.addWar(3, 2, {1, 2}, {9});
    }
    float bar() { return driver.percent("War/Panel/LoadingBar"); }
    BattleIcon* icon = nullptr;
};

TEST_F(BattleIconTest, BarIsTheAttackersShareOrItsRestWhenMirrored) {
    EXPECT_EQ(icon->getCastleID(), 3);
    icon->setInfo(3);
    // The attackers hold 4000 of 5000 soldiers, which is 80 percent. Mirrored, the bar shows the
    // remaining 20.
    EXPECT_FLOAT_EQ(bar(), 80.0f);
    icon->flipIcon(true);
    icon->setInfo(3);
    EXPECT_FLOAT_EQ(bar(), 20.0f);
    icon->flipIcon(false);
    icon->setInfo(3);
    EXPECT_FLOAT_EQ(bar(), 80.0f);

    // Officers the registry does not know add nothing to their side.
    world.addWar(4, 1, {1, 2, 999}, {9, 998});
    icon->setInfo(4);
    EXPECT_FLOAT_EQ(bar(), 80.0f);

    world.human(1)->setMilitaryPower(0);
    icon->setInfo(3);
    // 1000 against 1000 gives 50, and the rest of 50 is 50 again, so mirroring makes no
    // difference.
    EXPECT_FLOAT_EQ(bar(), 50.0f); // equal forces
    icon->flipIcon(true);
    icon->setInfo(3);
    EXPECT_FLOAT_EQ(bar(), 50.0f);
}

TEST_F(BattleIconTest, NobodyAgainstNobodyIsEvenOnEitherSide) {
    for (bool flipped : {false, true}) {
        world.human(1)->setMilitaryPower(0);
        world.human(2)->setMilitaryPower(0);
        world.human(9)->setMilitaryPower(0);
        // The bar is moved away first, so a 50 must have been written by setInfo. With no soldiers
        // on either side the share would be 0 / 0, hence the fixed middle value.
        driver.get<stage::ProgressBar>("War/Panel/LoadingBar")->setPercent(10.0f);
        icon->flipIcon(flipped);
        icon->setInfo(3);
        EXPECT_FLOAT_EQ(bar(), 50.0f) << flipped;
    }
}

TEST_F(BattleIconTest, NoWarOrNoRegistryLeavesTheBar) {
    icon->setInfo(3);
    icon->setInfo(5); // castle 5 has no war
    EXPECT_FLOAT_EQ(bar(), 80.0f);
    // With a registry this change would move the bar to 50, so a bar still at 80 shows that the
    // call below did not recompute it.
    world.human(1)->setMilitaryPower(0);
    stage::SceneRoot* running = Utility::getRunningScene();
    Utility::setRunningScene(nullptr);
    icon->setInfo(3);
    Utility::setRunningScene(running);
    EXPECT_FLOAT_EQ(bar(), 80.0f);
}

TEST_F(BattleIconTest, VisibilityGoesWithTheNode) {
    EXPECT_FALSE(driver.isShown("War/Panel/LoadingBar")); // the shipped mark starts hidden
    icon->setVisible(true);
    // The bar lies inside the mark's node, so showing that node through the icon brings the bar up
    // with it.
    EXPECT_TRUE(driver.isShown("War/Panel/LoadingBar"));
    icon->setVisible(false);
    EXPECT_FALSE(driver.isShown("War"));
    EXPECT_FALSE(icon->isVisible());
}

} // namespace
} // namespace uikit
