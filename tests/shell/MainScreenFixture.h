#pragma once

// The main screen on the shipped scenario, started as the game starts it: a new game through the nation
// selection's hand-over (the officer made and placed as qel-tool new-game does), or a continued game through
// the title screen's (from the automatic save file). Paths of the driver start at the screen's layout root.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "model/DatabasePipe.h"
#include "model/PlayerAttribute.h"
#include "model/human/Human.h"
#include "model/human/HumanDatabase.h"
#include "shell/MainScene.h"
#include "shell/NewGame.h"
#include "stage/loop/Runtime.h"
#include "stage/system/Files.h"
#include "stage/testkit/Driver.h"
#include "stream/SaveData.h"
#include "stream/SaveDataLoader.h"
#include "ui/CustomScene.h"
#include "util/Utility.h"
#include "util/WidgetUtility.h"

namespace shelltest {

using Holvaren::Qel::DatabasePipe;
using Holvaren::Qel::PlayerAttribute;
using Holvaren::Qel::Scene::MainScene;
using Holvaren::Qel::Scene::NextScene;

// The main screen with its two seams filled by the test: a stand-in for the turn manager (any node; it is
// added at the turn manager's place in the build) and the screen to switch to.
class TestMainScene : public MainScene {
public:
    static TestMainScene* create(stage::Node* root) {
        auto* screen = new TestMainScene();
        if (screen->init(root)) {
            screen->autorelease();
            return screen;
        }
        delete screen;
        return nullptr;
    }

    std::function<stage::Node*(TestMainScene*)> makeTurnStandIn;
    std::function<CustomScene*(NextScene)> makeNextScene;
    int nextScenesMade = 0;
    NextScene lastNextAsked = Holvaren::Qel::Scene::NEXT_SCENE_NONE;

    // For tests of the dialogs' getters before their issues fill the build.
    using MainScene::mMessageDialog;

protected:
    Holvaren::Qel::Turn::TurnManager* createTurnManager() override {
        if (makeTurnStandIn) {
            if (stage::Node* standIn = makeTurnStandIn(this)) {
                attach(standIn);
            }
        }
        return nullptr;
    }
    CustomScene* createNextScene(NextScene next) override {
        ++nextScenesMade;
        lastNextAsked = next;
        return makeNextScene ? makeNextScene(next) : nullptr;
    }
};

// A plain screen to switch to.
class OtherScreen : public Holvaren::Qel::Scene::SceneBase {
public:
    static OtherScreen* create(stage::Node* root) {
        auto* screen = new OtherScreen();
        if (screen->init(root)) {
            screen->autorelease();
            return screen;
        }
        delete screen;
        return nullptr;
    }
    static CustomScene* createScene() {
        stage::Node* root = stage::Node::create();
        root->setName("Other");
        return CustomScene::createWith(create(root), root);
    }
};

// The driver as every main-screen test sets it up: 30 frames a second, "res" searched, paths from the running
// screen's layout root.
inline void prepareScreenDriver(stage::testkit::Driver& driver) {
    stage::Runtime::instance().setFrameInterval(1.0f / 30.0f);
    stage::Files::instance().addSearchPath("res");
    driver.setRootResolver([] {
        Holvaren::Qel::Scene::SceneBase* screen = Holvaren::Util::Utility::runningSceneBase();
        return screen != nullptr ? screen->getScene() : nullptr;
    });
}

// The main screen as the play tests over a fixture world meet it: on root (the shipped layout, or a copy the
// test changed) with its seams empty, the registry adopted as the game adopts it, the player's officer and
// January of the year; switched to (with the game's fade, or at once) and waited for. Null when it cannot be
// made.
inline TestMainScene* showStillScreen(stage::testkit::Driver& driver, stage::Node* root, DatabasePipe* pipe,
                                      int playerID, int year, bool fade) {
    TestMainScene* made = TestMainScene::create(root);
    CustomScene* container = CustomScene::createWith(made, root);
    if (container == nullptr) {
        ADD_FAILURE() << "no main screen";
        return nullptr;
    }
    made->attach(pipe);
    made->setDatabasePipe(pipe);
    made->setPlayerHumanID(playerID);
    made->getPlayerAttr()->setYear(year);
    made->getPlayerAttr()->setMonth(1);
    Holvaren::Util::Utility::changeScene(container, fade);
    return driver.waitForScreen<TestMainScene>();
}

class MainScreenTest : public ::testing::Test {
protected:
    static constexpr const char* kScenario = "res/Data/scenario1.qel";

    void SetUp() override { prepareScreenDriver(driver); }

    // Called with the screen after its creation and before the switch (seams, extra set-up).
    std::function<void(TestMainScene*)> beforeSwitch;

    // Character creation's officer with the default name and evenly dealt ranks, placed in nation (0: no
    // lord) by the nation selection's hand-over; the draws as qel-tool new-game makes them for the seed.
    TestMainScene* startNewGame(int nation, long seed = 1) {
        ::srand48(seed);
        auto officer = std::make_unique<Holvaren::Qel::Human::Human>();
        officer->setFace(static_cast<uint8_t>(Holvaren::Util::Utility::random(43) + 1));
        officer->setFirstName("Player");
        for (auto set : {&Holvaren::Qel::Human::Human::setPower, &Holvaren::Qel::Human::Human::setIntellect,
                         &Holvaren::Qel::Human::Human::setDiplomacy, &Holvaren::Qel::Human::Human::setEconomy,
                         &Holvaren::Qel::Human::Human::setLuck}) {
            ((*officer).*set)(16);
        }
        Holvaren::Qel::Scene::NewGame::setStartValues(officer.get());

        DatabasePipe* pipe = DatabasePipe::create();
        EXPECT_TRUE(pipe->load(kScenario));
        stage::Node* root = Holvaren::Util::WidgetUtility::loadUI("res/Scene/MainScene.csb");
        TestMainScene* made = TestMainScene::create(root);
        CustomScene* container = CustomScene::createWith(made, root);
        if (container == nullptr) {
            ADD_FAILURE() << "no main screen";
            return nullptr;
        }
        int id = 0;
        EXPECT_EQ(Holvaren::Qel::Scene::NewGame::placeOfficer(pipe, std::move(officer), nation, &id),
                  Holvaren::Qel::Scene::NewGame::PlaceResult::PLACED);
        made->attach(pipe);
        made->setDatabasePipe(pipe);
        Holvaren::Qel::Scene::NewGame::startGame(made->getPlayerAttr(), pipe, id);
        return switchTo(made, container);
    }

    // The title screen's continue: a registry and attributes filled from the automatic save file.
    TestMainScene* continueGame() {
        DatabasePipe* pipe = DatabasePipe::create();
        PlayerAttribute* attributes = PlayerAttribute::create(pipe);
        Holvaren::Qel::Stream::SaveDataLoader loader;
        EXPECT_TRUE(
            loader.load(Holvaren::Qel::Stream::SaveData::getAutoSaveFullFilename(), attributes, pipe));
        stage::Node* root = Holvaren::Util::WidgetUtility::loadUI("res/Scene/MainScene.csb");
        TestMainScene* made = TestMainScene::create(root);
        CustomScene* container = CustomScene::createWith(made, root);
        if (container == nullptr) {
            ADD_FAILURE() << "no main screen";
            return nullptr;
        }
        made->setPlayerAttribute(attributes);
        made->setDatabasePipe(pipe);
        made->attach(attributes);
        made->attach(pipe);
        return switchTo(made, container);
    }

    Holvaren::Qel::Human::Human* player() const {
        return screen != nullptr ? screen->getPlayerAttr()->getSelfHuman() : nullptr;
    }

    stage::testkit::Driver driver;
    TestMainScene* screen = nullptr;

private:
    TestMainScene* switchTo(TestMainScene* made, CustomScene* container) {
        if (beforeSwitch) {
            beforeSwitch(made);
        }
        Holvaren::Util::Utility::changeScene(container, true);
        screen = driver.waitForScreen<TestMainScene>();
        return screen;
    }
};

} // namespace shelltest
