#include "shell/MainScreenFixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dialog/EventMessageDialog.h"
#include "gameevent/GameEvent.h"
#include "gameevent/GameEventDatabase.h"
#include "model/Achievement.h"
#include "model/castle/Castle.h"
#include "model/castle/CastleDatabase.h"
#include "model/human/HumanUtil.h"
#include "stage/layout/Timeline.h"
#include "stage/scene/Node.h"
#include "stage/system/ADGConnectionForAndroid.h"
#include "stage/system/AudioPlayer.h"
#include "stage/system/Settings.h"
#include "stream/Notification.h"
#include "util/ResourceConstants.h"

namespace {

using namespace Holvaren::Qel;
using Holvaren::Util::Utility;
using shelltest::MainScreenTest;
using shelltest::TestMainScene;

// A stand-in for the turn manager: runs one scripted step a frame.
class ScriptedTurns : public stage::Node {
public:
    static ScriptedTurns* create(std::vector<std::function<void()>> steps) {
        auto* node = new ScriptedTurns();
        node->init();
        node->mSteps = std::move(steps);
        node->autorelease();
        return node;
    }
    void onStageEnter() override {
        stage::Node::onStageEnter();
        startUpdates();
    }
    void onFrame(float) override {
        if (mNext < mSteps.size()) {
            mSteps[mNext++]();
        }
    }

private:
    std::vector<std::function<void()>> mSteps;
    size_t mNext = 0;
};

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What a player sees of the map after the build, compared between a new and a continued game.
struct MapView {
    stage::Vec2 selfIcon;
    std::vector<bool> zaiya;
    std::vector<std::string> names;
};

class MainSceneTest : public MainScreenTest {
protected:
    MapView mapView() {
        MapView view;
        view.selfIcon = driver.node("MapLayer/ScrollView/SelfIcon")->getPosition();
        for (int i = 1; i <= 55; ++i) {
            view.zaiya.push_back(driver.isShown(Utility::format("MapLayer/ScrollView/Castle%d/Zaiya", i)));
            view.names.push_back(driver.text(Utility::format("MapLayer/ScrollView/Name%d", i)));
        }
        return view;
    }

    void expectBuiltScreen() {
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(player(), nullptr);
        Castle::CastleDatabase* castles = screen->getPipe()->getCastleDatabase();
        EXPECT_EQ(driver.text("MapLayer/ScrollView/Name1"), castles->getCastleByID(1)->getCastleName());
        const std::string button = Utility::format("MapLayer/ScrollView/Castle%d", player()->getCastleID());
        EXPECT_EQ(driver.node("MapLayer/ScrollView/SelfIcon")->getPosition(),
                  driver.node(button)->getPosition());
        for (int i = 1; i <= 55; ++i) {
            std::vector<Human::Human*> masterless;
            Human::HumanUtil::createRouninnListByCastleID(screen->getPipe(), &masterless, 0, i);
            EXPECT_EQ(driver.isShown(Utility::format("MapLayer/ScrollView/Castle%d/Zaiya", i)),
                      !masterless.empty())
                << "castle " << i;
        }
        EXPECT_EQ(stage::AudioPlayer::instance().music(), Holvaren::BGM_MAIN);
        EXPECT_TRUE(stage::AudioPlayer::instance().musicLoops());
        EXPECT_FALSE(stage::ADGConnectionForAndroid::instance().isShown());
        EXPECT_EQ(screen->getAnimation()->currentClip(), "in");
        EXPECT_EQ(driver.node("Main/Notification")->childCount(), 0);
        EXPECT_TRUE(driver.enabled("MapLayer/ScrollView"));
    }
};

TEST_F(MainSceneTest, NewAndContinuedGamesShowTheSameScreen) {
    for (int nation : {1, 0}) {
        SCOPED_TRACE(nation);
        driver.restart();
        ASSERT_NE(startNewGame(nation), nullptr);
        expectBuiltScreen();
        if (nation == 0) {
            EXPECT_EQ(player()->getMasterID(), 0);
        }
        const MapView fresh = mapView();
        screen->save();

        driver.restart();
        ASSERT_NE(continueGame(), nullptr);
        expectBuiltScreen();
        const MapView continued = mapView();
        EXPECT_EQ(continued.selfIcon, fresh.selfIcon);
        EXPECT_EQ(continued.zaiya, fresh.zaiya);
        EXPECT_EQ(continued.names, fresh.names);
    }
}

TEST_F(MainSceneTest, MasterlessMarkOnlyForOfficersOverFifteen) {
    ASSERT_NE(startNewGame(1), nullptr);
    DatabasePipe* pipe = screen->getPipe();
    Human::Human* wanderer = pipe->getHumanDatabase()->getHumanByID(1);
    // Clear castle 1 of masterless officers but one, whose age decides.
    for (Human::Human* human : *pipe->getHumanDatabase()->getContainer()) {
        if (human->getCastleID() == 1 && human->getMasterID() == 0) {
            human->setCastleID(2);
        }
    }
    wanderer->setMasterID(0);
    wanderer->setCastleID(1);
    const int year = screen->getPlayerAttr()->getYear();
    wanderer->setNowYear(year);
    wanderer->setBorn(static_cast<int16_t>(year - 15));
    screen->updateMap();
    EXPECT_FALSE(driver.isShown("MapLayer/ScrollView/Castle1/Zaiya"));
    wanderer->setBorn(static_cast<int16_t>(year - 16));
    screen->updateMap();
    EXPECT_TRUE(driver.isShown("MapLayer/ScrollView/Castle1/Zaiya"));
}

TEST_F(MainSceneTest, MessageBarFadesInOnlyFromTransparentOrWhenForced) {
    ASSERT_NE(startNewGame(1), nullptr);
    driver.settle();
    ASSERT_EQ(driver.opacity("Main/MessageBar"), 0);
    screen->setInformationString("First notice", false);
    EXPECT_EQ(screen->getAnimation()->currentClip(), "message_in");
    driver.run(0.5f);
    EXPECT_EQ(driver.opacity("Main/MessageBar"), 255);
    const int frame = screen->getAnimation()->currentFrame();

    screen->setInformationString("Second notice", false);
    EXPECT_EQ(driver.text("Main/MessageBar/Text"), "Second notice");
    EXPECT_EQ(screen->getAnimation()->currentFrame(), frame); // not replayed

    screen->setInformationString("Forced notice", true);
    EXPECT_LT(screen->getAnimation()->currentFrame(), frame);
    EXPECT_EQ(driver.text("Main/MessageBar/Text"), "Forced notice");

    driver.run(4.0f);
    EXPECT_EQ(driver.opacity("Main/MessageBar"), 0);
    screen->setInformationString("Again", false);
    EXPECT_EQ(screen->getAnimation()->currentClip(), "message_in");
}

TEST_F(MainSceneTest, LockedMapRefusesTapsWhileTheOptionsButtonStaysUsable) {
    ASSERT_NE(startNewGame(1), nullptr);
    driver.settle();
    EXPECT_TRUE(driver.tap("MapLayer/ScrollView/Castle1"));
    screen->setLockStateUI(false);
    EXPECT_FALSE(driver.tap("MapLayer/ScrollView/Castle1"));
    EXPECT_FALSE(driver.tap("MapLayer/ScrollView/Castle1/War/Panel"));
    EXPECT_TRUE(driver.tap("Main/Config"));
    screen->setLockStateUI(true);
    driver.settle();
    EXPECT_TRUE(driver.tap("Config/Panel/Background/CloseButton")); // the options opened over the map
    driver.settle();
    EXPECT_TRUE(driver.tap("MapLayer/ScrollView/Castle1"));
}

TEST_F(MainSceneTest, EventDialogHidesHeaderAndFooterWhileItShows) {
    ASSERT_NE(startNewGame(1), nullptr);
    driver.settle();
    GameEvent::GameEvent* event = screen->getPipe()->getGameEventDatabase()->getGameEventByID(5002);
    ASSERT_NE(event, nullptr);
    event->initEvent();
    screen->getMessageDialog()->initDialog(event, {}, nullptr);
    screen->getMessageDialog()->setVisible(true);
    driver.settle();
    for (const char* part : {"Main/Header", "Main/Notification", "Main/Menu", "Main/SubMenu", "Main/Config",
                             "Main/MessageBar"}) {
        EXPECT_FALSE(driver.isShown(part)) << part;
    }
    ASSERT_TRUE(driver.tap("EventMessage/Panel"));
    driver.settle();
    ASSERT_TRUE(driver.tap("EventMessage/Panel"));
    for (const char* part :
         {"Main/Header", "Main/Notification", "Main/Menu", "Main/SubMenu", "Main/Config"}) {
        EXPECT_TRUE(driver.node(part)->isVisible()) << part;
    }
}

class GameOverTest : public MainSceneTest {
protected:
    // The stand-in asks for the old-age end to the ending, then the life-spent end to the title, in one
    // frame.
    void startWithTwoRequests() {
        beforeSwitch = [](TestMainScene* made) {
            made->makeNextScene = [](Scene::NextScene) { return shelltest::OtherScreen::createScene(); };
            made->makeTurnStandIn = [](TestMainScene* owner) {
                return ScriptedTurns::create({[owner] {
                    owner->save();
                    owner->executeGameOver(5002, true);
                    owner->executeGameOver(5000, false);
                }});
            };
        };
        ASSERT_NE(startNewGame(1), nullptr);
        driver.frames(2);
    }
    std::string historyFile() const { return driver.home() + "/History/history1.qhd"; }
};

TEST_F(GameOverTest, FirstRequestWinsAndTheLifeIsRecordedOnce) {
    startWithTwoRequests();
    ASSERT_TRUE(screen->isGameOver());
    const std::string saved = fileBytes(Stream::SaveData::getAutoSaveFullFilename());
    ASSERT_FALSE(saved.empty());
    screen->save();
    player()->setMoney(player()->getMoney() + 1000);
    screen->save();
    EXPECT_EQ(fileBytes(Stream::SaveData::getAutoSaveFullFilename()), saved);

    driver.settle();
    EXPECT_EQ(driver.text("EventMessage/Panel/MessageBox/Text").rfind("Full of years", 0), 0u);
    ASSERT_TRUE(driver.tap("EventMessage/Panel"));
    driver.settle();
    EXPECT_EQ(driver.text("EventMessage/Panel/MessageBox/Text").rfind("So ended a life", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(historyFile()));
    ASSERT_TRUE(driver.tap("EventMessage/Panel"));
    driver.settle();

    EXPECT_TRUE(std::filesystem::exists(historyFile()));
    EXPECT_EQ(stage::Settings::instance().getInt("HistoryID"), 1);
    EXPECT_TRUE(Achievement::isFlag(Achievement::LIFE_FINISHED));
    EXPECT_FALSE(stage::Settings::instance().getBool("IsEnableLoad", true));
    ASSERT_NE(screen, nullptr);
}

} // namespace
