/*
 * Builds a complete running game in its constructor and gives tests the means to read it and to
 * step it to the player's turn. The constructor seeds the random numbers, makes an officer, loads
 * the scenario, places the officer in it and starts the game on the main scene before making that
 * scene the running one. The accessors all go through the screen pointer, which is set last.
 */
#pragma once

// The real main screen with its turn manager on the shipped scenario and layout, started by the nation
// selection's new-game hand-over (the officer made and placed as qel-tool new-game does). Paths of the driver
// start at the screen's layout root.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "model/DatabasePipe.h"
#include "model/PlayerAttribute.h"
#include "model/human/Human.h"
#include "shell/MainScene.h"
#include "shell/NewGame.h"
#include "stage/loop/Runtime.h"
#include "stage/system/Files.h"
#include "stage/testkit/Driver.h"
#include "turn/Turn.h"
#include "turn/TurnManager.h"
#include "ui/CustomScene.h"
#include "util/Utility.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::TurnTests {

class ShippedGame {
public:
    // Nation 0 gives an officer without a master. Tests rely on what certain seeds bring, so a
    // random draw added to or removed from this constructor can change their outcome.
    explicit ShippedGame(int nation, long seed = 1) {
        stage::Runtime::instance().setFrameInterval(1.0f / 30.0f);
        stage::Files::instance().addSearchPath("res");
        // The running scene is asked for at each call instead of being kept, so paths still
        // resolve after a change of scene; the root is null while none runs.
        driver.setRootResolver([] {
            Scene::SceneBase* running = Util::Utility::runningSceneBase();
            return running != nullptr ? running->getScene() : nullptr;
        });
        ::srand48(seed);
        auto officer = std::make_unique<Human::Human>();
        officer->setFace(static_cast<uint8_t>(Util::Utility::random(43) + 1));
        officer->setFirstName("Player");
        for (auto set : {&Human::Human::setPower, &Human::Human::setIntellect, &Human::Human::setDiplomacy,
                         &Human::Human::setEconomy, &Human::Human::setLuck}) {
            ((*officer).*set)(16);
        }
        Scene::NewGame::setStartValues(officer.get());
        DatabasePipe* pipe = DatabasePipe::create();
        EXPECT_TRUE(pipe->load("res/Data/scenario1.qel"));
        CustomScene* container = Scene::MainScene::createScene();
        // createScene returns a container; the main scene is its child at index 1.
        auto* made = dynamic_cast<Scene::MainScene*>(container->childAt(1));
        int id = 0;
        // The officer is moved into the call, so the local pointer is empty afterwards and he is
        // known by the id written to `id`, which startGame needs.
        EXPECT_EQ(Scene::NewGame::placeOfficer(pipe, std::move(officer), nation, &id),
                  Scene::NewGame::PlaceResult::PLACED);
        made->attach(pipe);
        made->setDatabasePipe(pipe);
        Scene::NewGame::startGame(made->getPlayerAttr(), pipe, id);
        Util::Utility::changeScene(container, true);
        screen = driver.waitForScreen<Scene::MainScene>();
    }

    PlayerAttribute* attributes() const { return screen->getPlayerAttr(); }
    Human::Human* player() const { return attributes()->getSelfHuman(); }
    Turn::TurnManager* manager() const { return screen->getTurnManager(); }

    // Steps until the player's turn runs (closing the tutorial and events on the way); false at the bound.
    bool untilPlayersTurn(int maxFrames = 3000) {
        // The bound counts passes, not frames: a pass that closes something settles twice and
        // takes far more game time than a single step.
        for (int frame = 0; frame < maxFrames; ++frame) {
            // The phase alone is not enough, because an event or the tutorial can lie open over a
            // turn that already waits.
            if (manager()->getTurnPhase() == Turn::PlayerWait && !isShowing()) {
                return true;
            }
            // The tutorial is looked for first because it can lie on top of an event.
            if (driver.isShown("Tutorial/Panel/Background/CloseButton")) {
                driver.settle(5.0f);
                driver.tap("Tutorial/Panel/Background/CloseButton");
                driver.settle(5.0f);
            } else if (driver.isShown("EventMessage/Panel")) {
                driver.settle(5.0f);
                driver.tap("EventMessage/Panel");
                driver.settle(5.0f);
            } else {
                driver.step();
            }
        }
        return false;
    }
    bool isShowing() const {
        return driver.isShown("EventMessage/Panel") ||
               driver.isShown("Tutorial/Panel/Background/CloseButton");
    }

    stage::testkit::Driver driver;
    // Borrowed from the running scene: null until the constructor's last line, and not to be used
    // once the game has left the main scene.
    Scene::MainScene* screen = nullptr;
};

} // namespace Holvaren::Qel::TurnTests
