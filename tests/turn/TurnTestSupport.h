#pragma once

// The turn tests' worlds: the model fixture world with a running main screen and the player's officer, for
// rules called directly; and a built main screen on a small tree (the parts the turns reach, the shipped
// event dialog) for play through frames and taps.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialog/EventMessageDialog.h"
#include "gameevent/GameEvent.h"
#include "gameevent/GameEventDatabase.h"
#include "model/PlayerAttribute.h"
#include "model/fixtures/FixtureWorld.h"
#include "model/fixtures/RunningMainScene.h"
#include "model/fixtures/TestHome.h"
#include "shell/MainScene.h"
#include "stage/loop/Runtime.h"
#include "stage/scene/Node.h"
#include "stage/testkit/Driver.h"
#include "stage/widgets/TextLabel.h"
#include "turn/Turn.h"
#include "turn/TurnManager.h"
#include "ui/CustomScene.h"
#include "util/Utility.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::TurnTests {

// A fixture event of one page and one group of no actions.
inline GameEvent::GameEvent* addEvent(DatabasePipe* pipe, int id,
                                      GameEvent::GameEventType type = GameEvent::GameEventType::NORMAL,
                                      const std::string& subType = "ALL") {
    auto* event = new GameEvent::GameEvent();
    event->setGameEventID(id);
    event->setGameEventType(type);
    event->setGameEventSubType(subType);
    GameEvent::EVENT_MESSAGE_OBJECT page;
    page.type = GameEvent::EventMessageType::MESSAGE;
    page.text = "event " + std::to_string(id);
    event->addEventMessageObject(page);
    event->addResultAction({});
    pipe->getGameEventDatabase()->add(event);
    return event;
}

// Rules called directly: the fixture world on a running (unbuilt) main screen, calendar year 200, month 1,
// the player's officer given.
class RuleWorld {
public:
    explicit RuleWorld(int playerID = 16) : running(world.pipe()) {
        GameEvent::GameEvent::resetSharedState();
        attributes()->setSelfHumanID(playerID);
        attributes()->setYear(Fixtures::FixtureWorld::kYear);
        attributes()->setMonth(1);
        manager = Turn::TurnManager::create();
        manager->retain();
    }
    ~RuleWorld() { manager->release(); }
    RuleWorld(const RuleWorld&) = delete;
    RuleWorld& operator=(const RuleWorld&) = delete;

    PlayerAttribute* attributes() const { return running.attributes(); }
    Scene::MainScene* screen() const { return running.screen(); }

    Fixtures::TestHome home;
    Fixtures::FixtureWorld world;
    Fixtures::RunningMainScene running;
    Turn::TurnManager* manager = nullptr;
};

// A main screen whose turn manager is the test's choice (none by default).
class TestMainScene : public Scene::MainScene {
public:
    static TestMainScene* create(stage::Node* root) {
        auto* scene = new TestMainScene();
        if (scene->init(root)) {
            scene->autorelease();
            return scene;
        }
        delete scene;
        return nullptr;
    }
    bool withManager = false;

protected:
    Turn::TurnManager* createTurnManager() override {
        return withManager ? Scene::MainScene::createTurnManager() : nullptr;
    }
    // The tests read the screen after a game over: it stays instead of switching away.
    CustomScene* createNextScene(Scene::NextScene) override { return nullptr; }
};

// A built main screen on a small tree ("Main" with its parts and a message bar text, the shipped event
// dialog) holding the fixture world; taps by path from the layout root.
class PlayedWorld {
public:
    explicit PlayedWorld(bool withManager, int playerID = 16,
                         const std::function<void(PlayedWorld&, PlayerAttribute*)>& before = nullptr) {
        GameEvent::GameEvent::resetSharedState();
        stage::Runtime::instance().setFrameInterval(1.0f / 30.0f);
        stage::Node* root = stage::Node::create();
        root->setName("Root");
        stage::Node* main = stage::Node::create();
        main->setName("Main");
        for (const char* name : {"Header", "Notification", "Menu", "SubMenu", "Config", "MessageBar"}) {
            stage::Node* part = stage::Node::create();
            part->setName(name);
            main->attach(part);
        }
        stage::TextLabel* text = stage::TextLabel::create();
        text->setName("Text");
        main->child("MessageBar")->attach(text);
        root->attach(main);
        stage::Node* dialog = Util::WidgetUtility::loadUI("res/Objects/18_EventMessage.csb");
        dialog->setName("EventMessage");
        root->attach(dialog);
        TestMainScene* scene = TestMainScene::create(root);
        scene->withManager = withManager;
        scene->setDatabasePipe(world.pipe());
        scene->attach(world.pipe());
        scene->getPlayerAttr()->setSelfHumanID(playerID);
        scene->getPlayerAttr()->setYear(Fixtures::FixtureWorld::kYear);
        scene->getPlayerAttr()->setMonth(1);
        if (before) {
            before(*this, scene->getPlayerAttr());
        }
        Util::Utility::changeScene(CustomScene::createWith(scene, root), false);
        screen = driver.waitForScreen<TestMainScene>();
        driver.setRootResolver([] { return Util::Utility::runningSceneBase()->getScene(); });
    }

    PlayerAttribute* attributes() const { return screen->getPlayerAttr(); }
    Turn::TurnManager* manager() const { return screen->getTurnManager(); }
    Dialog::EventMessageDialog* dialog() const { return screen->getMessageDialog(); }
    // The id of the event on show, 0 for none.
    int shownEvent() const {
        GameEvent::GameEvent* event = dialog()->getCurrentEvent();
        return event != nullptr ? event->getGameEventID() : 0;
    }
    // Closes every event on show, in order, by taps on the panel; their ids.
    std::vector<int> closeEvents(int limit = 20) {
        std::vector<int> ids;
        while (shownEvent() != 0 && limit-- > 0) {
            const int id = shownEvent();
            ids.push_back(id);
            driver.settle(5.0f);
            while (shownEvent() == id && driver.isShown("EventMessage/Panel") && limit-- > 0) {
                driver.tap("EventMessage/Panel");
                driver.settle(5.0f);
            }
        }
        return ids;
    }

    // Steps frames, ending the player's turn whenever it runs and closing what the event dialog shows, until
    // the calendar passes the month (or the game is over); false when it did not within the bound.
    bool playMonth(int maxFrames = 2000) {
        const int month = attributes()->getMonth();
        const int year = attributes()->getYear();
        for (int frame = 0; frame < maxFrames; ++frame) {
            driver.step();
            if (manager()->getTurnPhase() == Turn::PlayerWait && manager()->getNowTurn() != nullptr) {
                manager()->getNowTurn()->end();
            }
            if (shownEvent() != 0 && driver.isShown("EventMessage/Panel")) {
                driver.tap("EventMessage/Panel");
            }
            if (screen->isGameOver()) {
                return true;
            }
            const Turn::TurnPhase phase = manager()->getTurnPhase();
            if ((attributes()->getMonth() != month || attributes()->getYear() != year) &&
                phase != Turn::Wait && phase != Turn::MonthEnd) {
                return true;
            }
        }
        return false;
    }

    stage::testkit::Driver driver;
    Fixtures::FixtureWorld world;
    TestMainScene* screen = nullptr;
};

} // namespace Holvaren::Qel::TurnTests
