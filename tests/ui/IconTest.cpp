#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiKitSupport.h"
#include "stage/widgets/ProgressBar.h"
#include "ui/BattleIcon.h"
#include "ui/FaceIcon.h"

namespace uikit {
namespace {

using Qel::Icon::BattleIcon;
using Qel::Icon::FaceIcon;

class IconTest : public UiKitTest {
protected:
    // The visible children of the node at path, by name, in child order.
    std::vector<std::string> shown(const std::string& path) {
        std::vector<std::string> names;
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

TEST_F(IconTest, FaceShowsOnePictureCountedFromZeroAndLeavesTheFrame) {
    showMain();
    place("res/Objects/IconTrees.csb", "Trees");
    FaceIcon* icon = FaceIcon::create(driver.node("Trees/Face"), 0);
    driver.root()->attach(icon);
    EXPECT_EQ(shown("Trees/Face/Panel"), (Names{"First"}));
    icon->setFace(2);
    EXPECT_EQ(shown("Trees/Face/Panel"), (Names{"Third"}));
    icon->setFace(3);
    EXPECT_EQ(shown("Trees/Face/Panel"), Names{});
    icon->setFace(-1);
    EXPECT_EQ(shown("Trees/Face/Panel"), Names{});

    // A node without a first child: nothing to show, and nothing breaks.
    FaceIcon* bare = FaceIcon::create(driver.node("Trees/Empty"), 1);
    ASSERT_NE(bare, nullptr);
    bare->setFace(0);
    ASSERT_NE(FaceIcon::create(nullptr, 0), nullptr);
}

TEST_F(IconTest, ShippedFaceHoldsFortyFourFaces) {
    showMain();
    place("res/Objects/Common/Face.csb", "Face");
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
        icon = BattleIcon::create(3, driver.node("War"));
        driver.root()->attach(icon);
        // Attackers 3000 and 1000 against 1000 defenders on castle 3.
        world.human(2)->setMilitaryPower(1000);
        world.human(9)->setMilitaryPower(1000);
        world.addWar(3, 2, {1, 2}, {9});
    }
    float bar() { return driver.percent("War/Panel/LoadingBar"); }
    BattleIcon* icon = nullptr;
};

TEST_F(BattleIconTest, BarIsTheAttackersShareOrItsRestWhenMirrored) {
    EXPECT_EQ(icon->getCastleID(), 3);
    icon->setInfo(3);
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
    EXPECT_TRUE(driver.isShown("War/Panel/LoadingBar"));
    icon->setVisible(false);
    EXPECT_FALSE(driver.isShown("War"));
    EXPECT_FALSE(icon->isVisible());
}

} // namespace
} // namespace uikit
