/*
 * Drives the main scene from its build to the end of a life: new and continued games must show the
 * same map, war marks must follow the player's side, the message bar and the map lock must obey
 * their flags, and a game over must be recorded once. The tests change the model, call updateMap()
 * to redraw, and read the nodes through the driver. The game-over tests put a scripted node in
 * place of the turn manager and a plain screen in place of the next scene, so the order of save,
 * request, event, record and switch can be followed frame by frame.
 */
#include "shell/MainScreenFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dialog/EventMessageDialog.h"
#include "dialog/HumanDetailDialog.h"
#include "gameevent/GameEvent.h"
#include "gameevent/GameEventDatabase.h"
#include "model/Achievement.h"
#include "model/castle/Castle.h"
#include "model/castle/CastleDatabase.h"
#include "model/human/HumanUtil.h"
#include "model/war/War.h"
#include "model/war/WarDatabase.h"
#include "stage/layout/Timeline.h"
#include "stage/scene/Node.h"
#include "stage/system/ADGConnectionForAndroid.h"
#include "stage/system/AudioPlayer.h"
#include "stage/system/Settings.h"
#include "stage/widgets/Control.h"
#include "stage/widgets/TextLabel.h"
#include "stream/Notification.h"
#include "ui/BattleIcon.h"
#include "util/ResourceConstants.h"
#include <functional>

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
        // Starts the frame calls once the node is on the stage; without this no step would ever
        // run.
        startUpdates();
    }
    void onFrame(float) override {
        if (mNext < mSteps.size()) {
            // The index moves on before the step is called, so a step that leads back into this
            // method cannot be run twice. After the last step the node stays idle.
            mSteps[mNext++]();
        }
    }

private:
    std::vector<std::function<void()>> mSteps;
    size_t mNext = 0;
};

std::string fileBytes(const std::string& path) {
    // Binary mode keeps the bytes as they are on disk. A missing file gives an empty string, so a
    // test that compares two results must first make sure that one of them is not empty.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What a player sees of the map after the build, compared between a new and a continued game.
struct MapView {
    stage::Vec2 selfIcon;
    // One entry per castle from 1 to 55, so index 0 belongs to castle 1.
    std::vector<bool> zaiya;
    std::vector<std::string> names;
};

class MainSceneTest : public MainScreenTest {
protected:
    MapView mapView() {
        // Copies plain values out of the nodes, so the result outlives the screen and can be
        // compared after a restart.
        MapView view;
        view.selfIcon = driver.node("MapLayer/ScrollView/SelfIcon")->getPosition();
        for (int i = 1; i <= 55; ++i) {
            view.zaiya.push_back(driver.isShown(Utility::format("MapLayer/ScrollView/Castle%d/Zaiya", i)));
            view.names.push_back(driver.text(Utility::format("MapLayer/ScrollView/Name%d", i)));
        }
        return view;
    }

    // Holds for both new and continued games. It returns void so that ASSERT can be used, and a
    // failure there ends this helper but not the calling test.
    void expectBuiltScreen() {
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(player(), nullptr);
        Castle::CastleDatabase* castles = screen->getPipe()->getCastleDatabase();
        EXPECT_EQ(driver.text("MapLayer/ScrollView/Name1"), castles->getCastleByID(1)->getCastleName());
        // The player's marker has to stand exactly on the button of the castle he is in.
        const std::string button = Utility::format("MapLayer/ScrollView/Castle%d", player()->getCastleID());
        EXPECT_EQ(driver.node("MapLayer/ScrollView/SelfIcon")->getPosition(),
                  driver.node(button)->getPosition());
        for (int i = 1; i <= 55; ++i) {
            std::vector<Human::Human*> masterless;
            // Works out the expected mark from the model, so the check holds whatever officers the
            // start data puts in a castle.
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

        const std::vector<std::string> shown = driver.visibleStrings();
        // Looks for the text anywhere on the screen, so it does not matter which node of the
        // status bar carries it.
        auto showsText = [&shown](const std::string& text) {
            return std::find(shown.begin(), shown.end(), text) != shown.end();
        };
        EXPECT_TRUE(showsText(player()->getName()));
        EXPECT_TRUE(showsText(Utility::format("%d", player()->getMoney())));
        // The date stands in the status bar only for a player with a master; a masterless one sees
        // that word instead.
        EXPECT_TRUE(showsText(player()->getMasterID() == 0 ? "Masterless" : "Year 1352 Month 1"));
        for (int i = 1; i <= 55; ++i) {
            // An icon exists for each castle from the start and is merely hidden while there is no
            // war; castle 56 is past the end and gives null.
            ASSERT_NE(screen->getBattleIcon(i), nullptr) << i;
            EXPECT_EQ(screen->getBattleIcon(i)->getCastleID(), i);
            EXPECT_FALSE(driver.isShown(Utility::format("MapLayer/ScrollView/Castle%d/War", i))) << i;
        }
        EXPECT_EQ(screen->getBattleIcon(56), nullptr);
    }
};

TEST_F(MainSceneTest, NewAndContinuedGamesShowTheSameScreen) {
    // Runs once for a player serving nation 1 and once for one without a master, as their status
    // bars differ.
    for (int nation : {1, 0}) {
        SCOPED_TRACE(nation);
        driver.restart();
        ASSERT_NE(startNewGame(nation), nullptr);
        expectBuiltScreen();
        if (nation == 0) {
            EXPECT_EQ(player()->getMasterID(), 0);
        }
        // Taken before the save and the restart, so it describes the new game alone.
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
        // Moves the masterless officers of castle 1 to castle 2, so that the mark there depends on
        // one man only. He may be moved himself and is put back below.
        if (human->getCastleID() == 1 && human->getMasterID() == 0) {
            human->setCastleID(2);
        }
    }
    wanderer->setMasterID(0);
    wanderer->setCastleID(1);
    const int year = screen->getPlayerAttr()->getYear();
    // Both years come from one value, which makes the age exact: 15 shows no mark, 16 does.
    wanderer->setNowYear(year);
    wanderer->setBorn(static_cast<int16_t>(year - 15));
    screen->updateMap();
    EXPECT_FALSE(driver.isShown("MapLayer/ScrollView/Castle1/Zaiya"));
    wanderer->setBorn(static_cast<int16_t>(year - 16));
    screen->updateMap();
    EXPECT_TRUE(driver.isShown("MapLayer/ScrollView/Castle1/Zaiya"));
}

// A war on castle with the given attacking nation and one officer on each side.
War::War* addWar(DatabasePipe* pipe, int warID, int castleID, int attackerNation, int attacker,
                 int defender) {
    // The attacker and the defender are officer ids, whereas the attacking side is given as a
    // nation. The side decides whether a mark is flipped, the officers' soldiers decide its bar.
    auto* war = new War::War();
    war->setWarID(warID);
    war->setCastleID(castleID);
    war->setAttackerNationID(attackerNation);
    war->addAttacker(attacker);
    war->addDefender(defender);
    pipe->getWarDatabase()->add(war);
    return war;
}

TEST_F(MainSceneTest, BattleMarksShowEachWarFromThePlayersSide) {
    ASSERT_NE(startNewGame(1), nullptr);
    DatabasePipe* pipe = screen->getPipe();
    Human::HumanDatabase* humans = pipe->getHumanDatabase();
    // The soldiers set the share shown on the bar: 3000 of 3000 + 1000 gives 75 percent.
    humans->getHumanByID(1)->setMilitaryPower(3000);
    humans->getHumanByID(2)->setMilitaryPower(1000);
    addWar(pipe, 1, 5, 1, 1, 2);  // the player's nation attacks: the attackers' share, unflipped
    addWar(pipe, 2, 6, 2, 1, 2);  // another nation attacks castle 6 ...
    addWar(pipe, 3, 6, 1, 2, 1);  // ... and the later war on it, by the player's nation, decides the flip
    addWar(pipe, 4, 99, 2, 1, 2); // a castle the map lacks: skipped
    screen->updateMap();

    EXPECT_TRUE(driver.isShown("MapLayer/ScrollView/Castle5/War"));
    EXPECT_FALSE(driver.get<stage::Control>("MapLayer/ScrollView/Castle5/War/Panel")->isFlippedX());
    EXPECT_FLOAT_EQ(driver.percent("MapLayer/ScrollView/Castle5/War/Panel/LoadingBar"), 75.0f);
    EXPECT_TRUE(driver.isShown("MapLayer/ScrollView/Castle6/War"));
    // The first war on this castle alone would flip the mark, since another nation attacks; the
    // unflipped panel shows that the later one was used.
    EXPECT_FALSE(driver.get<stage::Control>("MapLayer/ScrollView/Castle6/War/Panel")->isFlippedX());
    // Walks the whole map, so a mark put on a wrong castle because of the war at 99 would be
    // found.
    for (int i = 1; i <= 55; ++i) {
        EXPECT_EQ(driver.isShown(Utility::format("MapLayer/ScrollView/Castle%d/War", i)), i == 5 || i == 6)
            << i;
    }

    // Once the wars are over the marks go at the next redraw.
    pipe->getWarDatabase()->clear();
    screen->updateMap();
    EXPECT_FALSE(driver.isShown("MapLayer/ScrollView/Castle5/War"));
}

TEST_F(MainSceneTest, AMasterlessPlayerSeesEveryMarkFlipped) {
    ASSERT_NE(startNewGame(0), nullptr);
    // The same war leaves the mark unflipped for a player of nation 1. Without a nation he is on
    // the attackers' side in no war, so the mark turns.
    addWar(screen->getPipe(), 1, 5, 1, 1, 2);
    screen->updateMap();
    ASSERT_TRUE(driver.isShown("MapLayer/ScrollView/Castle5/War"));
    EXPECT_TRUE(driver.get<stage::Control>("MapLayer/ScrollView/Castle5/War/Panel")->isFlippedX());
}

TEST_F(MainSceneTest, ContinuedSavesTheMapCannotFullyShowStillBuild) {
    // A war on a castle the map lacks.
    ASSERT_NE(startNewGame(1), nullptr);
    addWar(screen->getPipe(), 1, 99, 2, 1, 2);
    // Comes after the war on castle 99, so its mark shows that the unknown castle is skipped and
    // does not end the loop.
    addWar(screen->getPipe(), 2, 5, 2, 1, 2);
    screen->save();
    driver.restart();
    ASSERT_NE(continueGame(), nullptr);
    EXPECT_TRUE(driver.isShown("MapLayer/ScrollView/Castle5/War"));

    // The player's officer missing: the marker stays, the status bar keeps its texts, marks show as for no
    // lord.
    screen->getPlayerAttr()->setSelfHumanID(999999);
    screen->save();
    driver.restart();
    ASSERT_NE(continueGame(), nullptr);
    EXPECT_EQ(player(), nullptr);
    // Without an officer there is no castle to move to, so the marker keeps the origin.
    EXPECT_EQ(driver.node("MapLayer/ScrollView/SelfIcon")->getPosition(), stage::Vec2{});
    // Loads the bare status bar layout to learn its own text. The shown name must equal it, which
    // means that nobody wrote to the label.
    stage::Node* freshBar = Holvaren::Util::WidgetUtility::loadUI("res/Objects/Common/Header.csb");
    auto* unfilled = Holvaren::Util::WidgetUtility::findAs<stage::TextLabel>(freshBar, "PlayerName");
    ASSERT_NE(unfilled, nullptr);
    EXPECT_EQ(driver.text("Main/Header/PlayerName"), unfilled->getText());
    ASSERT_TRUE(driver.isShown("MapLayer/ScrollView/Castle5/War"));
    EXPECT_TRUE(driver.get<stage::Control>("MapLayer/ScrollView/Castle5/War/Panel")->isFlippedX());
}

TEST_F(MainSceneTest, TheHeadersFaceOpensThePlayersSheet) {
    ASSERT_NE(startNewGame(1), nullptr);
    driver.settle();
    ASSERT_TRUE(driver.tap("Main/Header/Face/Panel"));
    driver.settle();
    EXPECT_TRUE(driver.isShown("HumanDetail"));
    ASSERT_NE(screen->getHumanDetailDialog(), nullptr);
    // The dialog has to hold the player's own officer, not merely be open.
    EXPECT_EQ(screen->getHumanDetailDialog()->getHuman(), player());
}

TEST_F(MainSceneTest, MessageBarFadesInOnlyFromTransparentOrWhenForced) {
    ASSERT_NE(startNewGame(1), nullptr);
    driver.settle();
    ASSERT_EQ(driver.opacity("Main/MessageBar"), 0);
    screen->setInformationString("First notice", false);
    EXPECT_EQ(screen->getAnimation()->currentClip(), "message_in");
    driver.run(0.5f);
    EXPECT_EQ(driver.opacity("Main/MessageBar"), 255);
    // No frame runs between here and the next notice, so an equal frame number means that the clip
    // was left alone and a smaller one that it was started again.
    const int frame = screen->getAnimation()->currentFrame();

    screen->setInformationString("Second notice", false);
    EXPECT_EQ(driver.text("Main/MessageBar/Text"), "Second notice");
    EXPECT_EQ(screen->getAnimation()->currentFrame(), frame); // not replayed

    screen->setInformationString("Forced notice", true);
    EXPECT_LT(screen->getAnimation()->currentFrame(), frame);
    EXPECT_EQ(driver.text("Main/MessageBar/Text"), "Forced notice");

    // Long enough for the clip to fade the bar out by itself. Only from that transparent state
    // does an unforced notice start the clip again.
    driver.run(4.0f);
    EXPECT_EQ(driver.opacity("Main/MessageBar"), 0);
    screen->setInformationString("Again", false);
    EXPECT_EQ(screen->getAnimation()->currentClip(), "message_in");
}

TEST_F(MainSceneTest, LockedMapRefusesTapsWhileTheOptionsButtonStaysUsable) {
    ASSERT_NE(startNewGame(1), nullptr);
    addWar(screen->getPipe(), 1, 2, 2, 1, 2);
    screen->updateMap();
    driver.settle();
    // False locks the map and true frees it again.
    screen->setLockStateUI(false);
    for (const char* path : {"MapLayer/ScrollView/Castle2", "MapLayer/ScrollView/Castle2/War/Panel"}) {
        // The result says both whether the tap went through and why not. The reason matters here:
        // the castle and its mark are not disabled themselves, but something above them is.
        const stage::testkit::InputResult tapped = driver.tap(path);
        EXPECT_FALSE(tapped) << path;
        EXPECT_EQ(tapped.refusal, stage::Refusal::DisabledAncestor) << path << ": " << tapped.why;
    }
    // The options button lies outside the map layer, so the lock does not reach it.
    EXPECT_TRUE(driver.tap("Main/Config"));
    driver.settle();
    EXPECT_TRUE(driver.tap("Config/Panel/Background/CloseButton")); // the options opened over the map
    driver.settle();

    screen->setLockStateUI(true);
    EXPECT_TRUE(driver.tap("MapLayer/ScrollView/Castle2/War/Panel"));
    driver.settle();
    EXPECT_TRUE(driver.isShown("Battle")); // the mark opened the war dialog, its tutorial over it
    // The tutorial lies on top and has to be closed before the war dialog beneath it can be.
    EXPECT_TRUE(driver.tap("Tutorial/Panel/Background/CloseButton"));
    driver.settle();
    EXPECT_TRUE(driver.tap("Battle/Panel/CloseButton"));
    driver.settle();
    EXPECT_TRUE(driver.tap("MapLayer/ScrollView/Castle2"));
}

TEST_F(MainSceneTest, EventDialogHidesHeaderAndFooterWhileItShows) {
    ASSERT_NE(startNewGame(1), nullptr);
    driver.settle();
    GameEvent::GameEvent* event = screen->getPipe()->getGameEventDatabase()->getGameEventByID(5002);
    ASSERT_NE(event, nullptr);
    // The event is prepared first, then handed to the dialog, and only then is the dialog made
    // visible.
    event->initEvent();
    screen->getMessageDialog()->initDialog(event, {}, nullptr);
    screen->getMessageDialog()->setVisible(true);
    driver.settle();
    for (const char* part : {"Main/Header", "Main/Notification", "Main/Menu", "Main/SubMenu", "Main/Config",
                             "Main/MessageBar"}) {
        EXPECT_FALSE(driver.isShown(part)) << part;
    }
    EXPECT_FALSE(driver.tap("MapLayer/ScrollView/Castle1")); // the dialog covers the map
    // The event has two pages: the first tap turns the page, the second ends the dialog.
    ASSERT_TRUE(driver.tap("EventMessage/Panel"));
    driver.settle();
    ASSERT_TRUE(driver.tap("EventMessage/Panel"));
    for (const char* part :
         {"Main/Header", "Main/Notification", "Main/Menu", "Main/SubMenu", "Main/Config"}) {
        // Reads the node's own flag right after the last tap, without waiting for anything to
        // settle, so the parts must be switched back on at once. The message bar is not part of
        // this list.
        EXPECT_TRUE(driver.node(part)->isVisible()) << part;
    }
}

class GameOverTest : public MainSceneTest {
protected:
    // The stand-in saves, then asks for the end of the life, on its first frame.
    void startWith(std::function<void(TestMainScene*)> requests, int nation = 1) {
        // Installed before the scene starts, so the scripted node is in place from the first
        // frame. The requests are captured by value because the stored function can outlive this
        // call.
        beforeSwitch = [requests](TestMainScene* made) {
            made->makeNextScene = [](Scene::NextScene) { return shelltest::OtherScreen::createScene(); };
            made->makeTurnStandIn = [requests](TestMainScene* owner) {
                // Saving comes before the request, since a save after a game over changes nothing
                // and the tests need a file to compare with.
                return ScriptedTurns::create({[owner, requests] {
                    owner->save();
                    requests(owner);
                }});
            };
        };
        ASSERT_NE(startNewGame(nation), nullptr);
        // Lets the scripted node enter and run its one step before the test looks at the screen.
        driver.frames(2);
    }
    std::string historyFile(int n) const {
        return driver.home() + Utility::format("/History/history%d.qhd", n);
    }
    std::vector<int> notices() {
        std::vector<int> kinds;
        for (const Stream::Notification& n :
             *screen->getPlayerAttr()->getSaveDataHeader()->getNotificationContainer()) {
            // Folds type and parameter into one number so that whole lists can be compared: type 4
            // with parameter 14 becomes 414.
            kinds.push_back(n.type * 100 + n.param1);
        }
        return kinds;
    }
    // Taps through the event until the dialog has closed.
    void pageThrough() {
        for (int taps = 0; taps < 10 && driver.isShown("EventMessage"); ++taps) {
            driver.settle();
            ASSERT_TRUE(driver.tap("EventMessage/Panel"));
            driver.settle();
        }
    }
};

TEST_F(GameOverTest, FirstRequestWinsAndTheLifeIsRecordedOnce) {
    // Both requests come in the same frame with different events and flags, so the text and the
    // next scene reveal which one counted. It must be 5002 with true, which leads to the ending
    // and not to the title.
    startWith([](TestMainScene* owner) {
        owner->executeGameOver(5002, true);
        owner->executeGameOver(5000, false);
    });
    ASSERT_TRUE(screen->isGameOver());
    EXPECT_TRUE(driver.enabled("MapLayer/ScrollView"));
    const std::string saved = fileBytes(Stream::SaveData::getAutoSaveFullFilename());
    ASSERT_FALSE(saved.empty());
    // The changed money would alter the file if it were written. Equal bytes show that saving has
    // no effect once the life is over.
    player()->setMoney(player()->getMoney() + 1000);
    screen->save();
    EXPECT_EQ(fileBytes(Stream::SaveData::getAutoSaveFullFilename()), saved);

    driver.settle();
    // A result of 0 from rfind with start 0 means that the text begins with these words; the rest
    // of the page may vary.
    EXPECT_EQ(driver.text("EventMessage/Panel/MessageBox/Text").rfind("Full of years", 0), 0u);
    ASSERT_TRUE(driver.tap("EventMessage/Panel"));
    driver.settle();
    EXPECT_EQ(driver.text("EventMessage/Panel/MessageBox/Text").rfind("So ended a life", 0), 0u);
    ASSERT_TRUE(driver.tap("EventMessage/Panel"));
    // Nothing is recorded before the end of "out".
    EXPECT_FALSE(std::filesystem::exists(historyFile(1)));
    // The last tap only starts the closing clip, so the next scene is not chosen yet.
    EXPECT_EQ(screen->getNextScene(), Scene::NEXT_SCENE_NONE);
    // Until the switch starts; the screen lives on through the fade.
    for (int frame = 0; frame < 30 && screen->nextScenesMade == 0; ++frame) {
        // Stops in the very frame in which the next scene is made, while the old screen can still
        // be read. The limit of 30 frames keeps a switch that never comes from hanging the test.
        driver.step();
    }

    EXPECT_TRUE(std::filesystem::exists(historyFile(1)));
    // A second file would mean that the second request had been recorded as a life of its own.
    EXPECT_FALSE(std::filesystem::exists(historyFile(2)));
    EXPECT_EQ(stage::Settings::instance().getInt("HistoryID"), 1);
    EXPECT_TRUE(Achievement::isFlag(Achievement::LIFE_FINISHED));
    EXPECT_EQ(notices(), std::vector<int>{4 * 100 + 14});
    // The default is true, so reading false proves that the setting was written and the ended game
    // can no longer be continued.
    EXPECT_FALSE(stage::Settings::instance().getBool("IsEnableLoad", true));
    EXPECT_EQ(screen->getNextScene(), Scene::NEXT_SCENE_ENDING);
    EXPECT_EQ(screen->lastNextAsked, Scene::NEXT_SCENE_ENDING);
    EXPECT_EQ(screen->nextScenesMade, 1);
    // Recording the life must leave the saved game itself as it was before.
    EXPECT_EQ(fileBytes(Stream::SaveData::getAutoSaveFullFilename()), saved);

    // The value stays; it is not acted on again.
    screen->setNextScene(Scene::NEXT_SCENE_TITLE);
    driver.frames(5);
    EXPECT_EQ(screen->nextScenesMade, 1);
    EXPECT_NE(driver.waitForScreen<shelltest::OtherScreen>(), nullptr);
}

TEST_F(GameOverTest, ALaterLifeFindsTheAchievementHeldAndAMissingEventStillEndsIt) {
    // Held beforehand, the achievement must not be announced again, which is why the list of
    // notices stays empty below.
    Achievement::onFlag(Achievement::LIFE_FINISHED);
    startWith([](TestMainScene* owner) {
        // With the event gone there is no dialog to page through, so the record and the choice of
        // scene must follow from the request itself, without a single tap.
        owner->getPipe()->getGameEventDatabase()->removeByGameEventID(5000);
        owner->executeGameOver(5000, false);
    });
    // Without its event the steps run at once.
    EXPECT_TRUE(std::filesystem::exists(historyFile(1)));
    EXPECT_TRUE(notices().empty());
    EXPECT_FALSE(stage::Settings::instance().getBool("IsEnableLoad", true));
    // The flag false leads to the title, where true in the test above led to the ending.
    EXPECT_EQ(screen->getNextScene(), Scene::NEXT_SCENE_TITLE);
    EXPECT_EQ(screen->getMessageDialog()->getCurrentEvent(), nullptr);
}

} // namespace
