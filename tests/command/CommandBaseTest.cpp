// What every command inherits: the end of the game when a commit spends the player's last life, and the map
// scroll onto a castle.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "command/CommandWorld.h"
#include "command/CommanderPlan.h"
#include "command/Move.h"
#include "command/StatusUp.h"
#include "gameevent/GameEvent.h"
#include "gameevent/GameEventDatabase.h"
#include "model/fixtures/RunningMainScene.h"
#include "model/fixtures/TestHome.h"
#include "shell/MainScene.h"
#include "stage/scene/Node.h"
#include "stage/system/Settings.h"
#include "stage/widgets/PushButton.h"
#include "stage/widgets/ScrollBox.h"
#include "stream/SaveData.h"
#include "ui/CustomScene.h"
#include "util/MapScroller.h"
#include "util/Utility.h"

namespace Holvaren::Qel::Test {
namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class CommandBaseTest : public ::testing::Test {
protected:
    CommandBaseTest() {
        prepareCommandWorld(world);
        scene.attributes()->setSelfHumanID(3);
    }
    ~CommandBaseTest() override { stage::ReleasePool::instance().drain(); }

    Fixtures::TestHome home;
    Fixtures::FixtureWorld world;
    Fixtures::RunningMainScene scene{world.pipe()};
};

TEST_F(CommandBaseTest, ACommitThatSpendsThePlayersLastLifeSavesOnceAndEndsTheGameOnce) {
    // The military commander's defence plan costs every officer of nation 1, the player among them, 300.
    world.human(3)->setLife(300);
    Command::CommanderPlan* plan = Command::CommanderPlan::create(Command::CommanderPlanType::DEFENSE);
    plan->setHuman(world.human(4));
    ASSERT_EQ(plan->getError(), Command::COMMAND_ERROR_NONE);
    plan->executeAI();
    EXPECT_EQ(world.human(3)->getLife(), 0);
    const std::string save = Stream::SaveData::getAutoSaveFullFilename();
    ASSERT_TRUE(std::filesystem::exists(save));
    EXPECT_TRUE(scene.screen()->isGameOver());
    const std::string saved = readFile(save);
    EXPECT_EQ(stage::Settings::instance().getInt("HistoryID", 0), 1);

    // A second such commit changes the world but neither saves nor ends the game again.
    world.human(4)->setLife(800);
    Command::StatusUp* training = Command::StatusUp::create(Command::StatusUpType::INTELLECT);
    training->setHuman(world.human(3));
    training->executeAI();
    plan = Command::CommanderPlan::create(Command::CommanderPlanType::DEFENSE);
    plan->setHuman(world.human(4));
    plan->executeAI();
    EXPECT_EQ(world.human(4)->getLife(), 500);
    EXPECT_EQ(readFile(save), saved);
    EXPECT_EQ(stage::Settings::instance().getInt("HistoryID", 0), 1);
}

// A command keeps the event it looked up; events read again into the same database must replace it.
TEST_F(CommandBaseTest, ACommandFindsItsEventAfreshOnceTheEventsAreReadAgain) {
    Command::Move* move = Command::Move::create();
    move->setHuman(world.human(4));
    GameEvent::GameEvent* first = move->getCommandEvent();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(move->getCommandEvent(), first);

    GameEvent::GameEventDatabase* events = world.pipe()->getGameEventDatabase();
    events->clear();
    auto* again = new GameEvent::GameEvent();
    again->setGameEventID(50008);
    events->add(again);
    EXPECT_EQ(move->getCommandEvent(), again);

    events->clear();
    EXPECT_EQ(move->getCommandEvent(), nullptr);
}

// A map of the given view and inner sizes with one castle button, as the running screen's layout.
class MapScrollTest : public ::testing::Test {
protected:
    MapScrollTest() {
        stage::Node* root = stage::Node::create();
        map = stage::Node::create();
        map->setName("MapLayer");
        root->attach(map);
        scroll = stage::ScrollBox::create();
        scroll->setName("ScrollView");
        map->attach(scroll);
        button = stage::PushButton::create();
        button->setName("Castle1");
        scroll->attach(button);
        container = CustomScene::createWith(Scene::MainScene::create(root), root);
        container->retain();
        Util::Utility::setRunningScene(container);
        Util::Utility::runningMainScene()->setDatabasePipe(world.pipe());
    }
    ~MapScrollTest() override {
        Util::Utility::setRunningScene(nullptr);
        container->release();
        stage::ReleasePool::instance().drain();
    }

    void layout(stage::Size view, stage::Size inner, stage::Vec2 castle) {
        map->setContentSize(view);
        scroll->setContentSize(view);
        scroll->setInnerSize(inner);
        button->setPosition(castle);
        scroll->jumpToHorizontalPercent(30.0f);
        scroll->jumpToVerticalPercent(30.0f);
    }

    Fixtures::FixtureWorld world;
    stage::Node* map = nullptr;
    stage::ScrollBox* scroll = nullptr;
    stage::PushButton* button = nullptr;
    CustomScene* container = nullptr;
};

TEST_F(MapScrollTest, CentresTheCastleAndClampsAtTheEdges) {
    struct Case {
        stage::Vec2 castle;
        float horizontal;
        float vertical;
    };
    // View 400 x 600 on an inner area of 1000 x 1600; the vertical percent counts from the top.
    const Case cases[] = {
        {{500.0f, 800.0f}, 50.0f, 50.0f},
        {{320.0f, 1100.0f}, 20.0f, 20.0f},
        {{100.0f, 100.0f}, 0.0f, 100.0f},
        {{990.0f, 1590.0f}, 100.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.castle.x << "," << c.castle.y);
        layout({400.0f, 600.0f}, {1000.0f, 1600.0f}, c.castle);
        Util::MapScroller::jumpToCastle(1);
        EXPECT_FLOAT_EQ(scroll->horizontalPercent(), c.horizontal);
        EXPECT_FLOAT_EQ(scroll->verticalPercent(), c.vertical);
    }
}

TEST_F(MapScrollTest, AMapNoLargerThanItsViewGoesToZeroAndMissingPiecesLeaveItAlone) {
    layout({400.0f, 600.0f}, {400.0f, 600.0f}, {300.0f, 300.0f});
    Util::MapScroller::jumpToCastle(1);
    EXPECT_EQ(scroll->horizontalPercent(), 0.0f);
    EXPECT_EQ(scroll->verticalPercent(), 0.0f);

    // Castle 2 exists but has no button; castle 99 does not exist.
    for (int castleID : {2, 99}) {
        layout({400.0f, 600.0f}, {1000.0f, 1600.0f}, {500.0f, 800.0f});
        Util::MapScroller::jumpToCastle(castleID);
        EXPECT_EQ(scroll->horizontalPercent(), 30.0f) << castleID;
        EXPECT_EQ(scroll->verticalPercent(), 30.0f) << castleID;
    }
}

} // namespace
} // namespace Holvaren::Qel::Test
