#pragma once

// The widget kit's tests: a main screen on a small layout ("Header", a list view "List" and the officer
// sheet's node "HumanDetail"), holding the model's fixture world, driven through the test kit. The game's
// own layouts and value sheet are read from the repository; the kit's fixture trees from tests/ui/fixtures.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialog/HumanDetailDialog.h"
#include "model/PlayerAttribute.h"
#include "model/fixtures/FixtureWorld.h"
#include "shell/MainScene.h"
#include "stage/system/AudioPlayer.h"
#include "stage/system/Files.h"
#include "stage/system/Log.h"
#include "stage/testkit/Driver.h"
#include "ui/CustomScene.h"
#include "ui/SceneBase.h"
#include "util/ResourceConstants.h"
#include "util/Utility.h"
#include "util/WidgetUtility.h"

namespace uikit {

namespace Qel = Holvaren::Qel;
using Holvaren::Util::Utility;
using Holvaren::Util::WidgetUtility;

// The main screen with its officer sheet set by hand, as the screen's build will do.
class KitMainScene : public Qel::Scene::MainScene {
public:
    static KitMainScene* create(stage::Node* root) {
        auto* screen = new KitMainScene();
        if (screen->init(root)) {
            screen->autorelease();
            return screen;
        }
        delete screen;
        return nullptr;
    }
    void setHumanDetailDialog(Qel::Dialog::HumanDetailDialog* dialog) { mHumanDetailDialog = dialog; }
};

// A screen base that is not the main screen and holds no game.
class PlainScreen : public Qel::Scene::SceneBase {
public:
    static PlainScreen* create(stage::Node* root) {
        auto* screen = new PlainScreen();
        if (screen->init(root)) {
            screen->autorelease();
            return screen;
        }
        delete screen;
        return nullptr;
    }
};

class UiKitTest : public ::testing::Test {
protected:
    static constexpr const char* kLayout = "res/Scene/UiKit.csb";
    // The player's officer: Aren, ruler of nation 1 in castle 1.
    static constexpr int kSelf = 1;

    UiKitTest() {
        stage::Files::instance().addSearchPath(std::string(QEL_TESTS_DIR) + "/ui/fixtures");
        Utility::setRunningScene(nullptr);
    }
    ~UiKitTest() override { Utility::setRunningScene(nullptr); }

    // Runs the main screen with the world, the player's officer and, unless told otherwise, the sheet.
    KitMainScene* showMain(bool withSheet = true) {
        CustomScene* scene = Qel::Scene::SceneBase::createSceneFrom<KitMainScene>(kLayout);
        Utility::changeScene(scene, false);
        driver.frames(1);
        auto* screen = Utility::runningScreen<KitMainScene>();
        screen->setDatabasePipe(world.pipe());
        screen->setPlayerHumanID(kSelf);
        if (withSheet) {
            sheet = Qel::Dialog::HumanDetailDialog::create(driver.node("HumanDetail"), nullptr);
            screen->attach(sheet);
            screen->setHumanDetailDialog(sheet);
        }
        return screen;
    }
    // Runs a screen base that is not the main screen, on the same layout.
    PlainScreen* showPlain() {
        CustomScene* scene = Qel::Scene::SceneBase::createSceneFrom<PlainScreen>(kLayout);
        Utility::changeScene(scene, false);
        driver.frames(1);
        return Utility::runningScreen<PlainScreen>();
    }
    // A tree of a layout file, put under the screen's layout root so that it can be touched and read.
    stage::Node* place(const std::string& layout, const std::string& name) {
        stage::Node* tree = WidgetUtility::loadUI(layout);
        if (tree != nullptr) {
            tree->setName(name);
            driver.root()->attach(tree);
        }
        return tree;
    }

    int effectCount(const char* path) const {
        int count = 0;
        for (const std::string& played : driver.audio().effectsPlayed()) {
            count += played == path ? 1 : 0;
        }
        return count;
    }
    bool sheetShown() const { return sheet != nullptr && sheet->getRoot()->isVisible(); }

    stage::testkit::Driver driver;
    Qel::Fixtures::FixtureWorld world;
    Qel::Dialog::HumanDetailDialog* sheet = nullptr;
};

} // namespace uikit
