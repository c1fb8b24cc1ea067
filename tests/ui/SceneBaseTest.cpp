/*
 * Tests the base class of the screens together with the Utility functions that remember and look
 * up the running one. The first groups cover how the scene tree is built, how scenes change and
 * how lookups react when the tree is altered. The later ones cover the back key, the ad banner,
 * the choice of message box, the loading overlay and the data a screen holds. Much rests on two
 * orders: the camera comes before the screen in its scene, and the message box is made only once
 * the entry has finished.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "model/human/Human.h"
#include "stage/loop/FadeTransition.h"
#include "stage/loop/KeyListener.h"
#include "stage/scene/CameraNode.h"
#include "stage/scene/Watch.h"
#include "stage/system/ADGConnectionForAndroid.h"
#include "stage/testkit/Driver.h"
#include "ui/MessageBox.h"
#include "ui/MessageBoxQueue.h"

using Holvaren::Qel::Scene::LoadingType;
using Holvaren::Qel::Scene::SceneBase;
using Holvaren::Util::Utility;
using Holvaren::Util::WidgetUtility;
namespace Human = Holvaren::Qel::Human;

namespace {

using ScreenTree = uitest::UiTest;

TEST_F(ScreenTree, ContainerHoldsCameraThenScreenThenValuesAndLayout) {
    CustomScene* scene = SceneBase::createSceneFrom<uitest::TestScreen>("res/Scene/NoBox.csb");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getName(), "Scene");
    ASSERT_EQ(scene->childCount(), 2);
    // The position matters as well as the type: the running-screen lookups expect the screen at
    // position 1, right after the camera.
    EXPECT_NE(dynamic_cast<stage::CameraNode*>(scene->childAt(0)), nullptr);
    auto* screen = dynamic_cast<uitest::TestScreen*>(scene->childAt(1));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(scene->getBaseLayer(), screen);
    EXPECT_EQ(screen->getName(), "BaseUI");
    // TestScreen notes whether its layout was there while it was initialised. False means that
    // code run during a screen's init cannot count on the layout yet.
    EXPECT_FALSE(screen->rootAttachedDuringInit);
    ASSERT_EQ(screen->childCount(), 2);
    // The value sheet comes before the layout among the screen's children, and both getters must
    // return these very nodes.
    EXPECT_EQ(screen->childAt(0), screen->getValues());
    EXPECT_NE(screen->getValues()->child("HumanPost"), nullptr);
    EXPECT_EQ(screen->childAt(1), screen->getUIObject());
    EXPECT_EQ(screen->getScene(), screen->getUIObject());
    EXPECT_EQ(screen->getUIObject()->getName(), "Root");
}

TEST_F(ScreenTree, MissingLayoutStillGivesAScreenWithoutRoot) {
    CustomScene* scene = SceneBase::createSceneFrom<uitest::TestScreen>("res/Scene/Absent.csb");
    ASSERT_NE(scene, nullptr);
    // A layout that cannot be loaded leaves the screen usable but with a null root, so callers
    // have to check getUIObject().
    EXPECT_EQ(scene->getBaseLayer()->getUIObject(), nullptr);
    EXPECT_EQ(CustomScene::createWith(nullptr, nullptr), nullptr);
}

using RunningScreen = uitest::UiTest;

TEST_F(RunningScreen, TheFirstChangeOfAFrameIsRememberedAndFadesAsFade) {
    EXPECT_EQ(Utility::getRunningScene(), nullptr);
    EXPECT_EQ(Utility::runningSceneBase(), nullptr);
    uitest::TestScreen* first = showScreen("res/Scene/NoBox.csb");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Utility::runningSceneBase(), first);

    CustomScene* second = SceneBase::createSceneFrom<uitest::TestScreen>("res/Scene/NoBox.csb");
    CustomScene* third = SceneBase::createSceneFrom<uitest::TestScreen>("res/Scene/NoBox.csb");
    // The watch reads null once its scene has been freed, which lets the test see the fate of the
    // refused scene without touching a dead pointer.
    stage::Watch<CustomScene> refused(third);
    Utility::changeScene(second, true);
    Utility::changeScene(third, true); // a second trigger of the same frame: refused
    // The new scene is remembered at the call itself, before a frame has run or the fade has
    // begun.
    EXPECT_EQ(Utility::getRunningScene(), second);
    EXPECT_EQ(Utility::runningSceneBase(), second->getBaseLayer()); // already during the fade
    frames(1);
    // Nothing kept the refused scene, so it is gone after a single frame.
    EXPECT_EQ(refused.get(), nullptr);
    stage::FadeTransition* fade = stage::Runtime::instance().transition();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->getName(), "Fade");
    EXPECT_FLOAT_EQ(fade->seconds(), 0.7f);
    EXPECT_EQ(fade->to(), second);
    // At 30 fps a fade of 0.7 seconds takes 21 frames. Together with the frame already run, 25
    // more are enough to finish it.
    frames(25);
    EXPECT_FALSE(stage::Runtime::instance().isTransitioning());
    EXPECT_EQ(stage::Runtime::instance().activeScene(), second);
    EXPECT_EQ(Utility::getRunningScene(), second);
    Utility::changeScene(second, true); // to the running scene: refused, nothing starts
    EXPECT_FALSE(stage::Runtime::instance().isTransitioning());
}

TEST_F(RunningScreen, CheckedLookupsGiveNullForOtherShapes) {
    // A bare CustomScene holds its camera but no screen, so the position the lookups read is
    // empty.
    CustomScene* cameraOnly = CustomScene::create();
    Utility::setRunningScene(cameraOnly);
    EXPECT_EQ(Utility::getRunningScreenNode(), nullptr);
    EXPECT_EQ(Utility::runningSceneBase(), nullptr);

    cameraOnly->attach(stage::Node::create()); // a screen of another class
    // The unchecked lookup returns whatever node stands in the screen's place, while the typed
    // ones return null when the class does not match.
    EXPECT_NE(Utility::getRunningScreenNode(), nullptr);
    EXPECT_EQ(Utility::runningSceneBase(), nullptr);
    EXPECT_EQ(Utility::runningScreen<uitest::TestScreen>(), nullptr);

    // The remembered scene is not owned: once the engine frees it, the lookup reads null.
    frames(1);
    EXPECT_EQ(Utility::getRunningScene(), nullptr);
    EXPECT_EQ(Utility::runningSceneBase(), nullptr);
    // Changing to a null scene is ignored and must not bring back or invent a remembered scene.
    Utility::changeScene(nullptr, true);
    EXPECT_EQ(Utility::getRunningScene(), nullptr);
}

TEST_F(RunningScreen, LookupsFollowEveryChangeOfTheSceneBetweenQueries) {
    // The lookups keep their answer between changes of the tree: each change below must show at once.
    CustomScene* scene = SceneBase::createSceneFrom<uitest::TestScreen>("res/Scene/NoBox.csb");
    ASSERT_NE(scene, nullptr);
    // The test keeps its own references to scene and screen, because the screen is detached below
    // and frames(1) would free both otherwise. The two release() calls at the end balance them.
    scene->retain();
    auto* screen = dynamic_cast<uitest::TestScreen*>(scene->childAt(1));
    ASSERT_NE(screen, nullptr);
    screen->retain();
    Utility::setRunningScene(scene);
    EXPECT_EQ(Utility::runningSceneBase(), screen);
    EXPECT_EQ(Utility::runningScreen<uitest::TestScreen>(), screen);

    scene->detachChild(screen);
    EXPECT_EQ(Utility::getRunningScreenNode(), nullptr);
    EXPECT_EQ(Utility::runningSceneBase(), nullptr);
    EXPECT_EQ(Utility::runningScreen<uitest::TestScreen>(), nullptr);

    stage::Node* plain = stage::Node::create();
    scene->attach(plain);
    EXPECT_EQ(Utility::getRunningScreenNode(), plain);
    EXPECT_EQ(Utility::runningSceneBase(), nullptr);
    // The screen is attached behind the plain node, at position 2. Detaching the plain node moves
    // it up to position 1, where the lookup finds it again.
    scene->attach(screen);
    scene->detachChild(plain);
    EXPECT_EQ(Utility::runningScreen<uitest::TestScreen>(), screen);

    // The camera leaves: the screen moves to position 0 and is no longer the running screen.
    scene->detachChild(scene->childAt(0));
    EXPECT_EQ(Utility::runningSceneBase(), nullptr);

    CustomScene* other = SceneBase::createSceneFrom<uitest::TestScreen>("res/Scene/NoBox.csb");
    ASSERT_NE(other, nullptr);
    // Switching the remembered scene must also drop any answer kept for the old one, although
    // neither tree has changed.
    Utility::setRunningScene(other);
    EXPECT_EQ(Utility::runningSceneBase(), other->childAt(1));
    EXPECT_NE(Utility::runningSceneBase(), nullptr);
    // The remembered scene is freed with the frame's pool; its screen goes with it.
    frames(1);
    EXPECT_EQ(Utility::runningSceneBase(), nullptr);
    EXPECT_EQ(Utility::runningScreen<uitest::TestScreen>(), nullptr);

    // This scene survived the frame because it was retained. Its camera is gone and its screen
    // stands at position 0, so position 1 is empty.
    Utility::setRunningScene(scene);
    EXPECT_EQ(Utility::getRunningScreenNode(), nullptr);
    screen->release();
    scene->release();
}

TEST_F(RunningScreen, BackKeyCallsTheHandlerOrEndsTheApplication) {
    SceneBase* screen = showScreen("res/Scene/NoBox.csb");
    stage::Node* seen = nullptr;
    // The handler receives the layer it was registered for. With a handler given, Back calls it
    // and the application keeps running.
    Utility::addEventPushBackKeyEnd(screen, [&seen](stage::Node* layer) { seen = layer; });
    stage::TouchRouter::instance().key(stage::KeyCode::Menu);
    EXPECT_EQ(seen, nullptr);
    stage::TouchRouter::instance().key(stage::KeyCode::Back);
    EXPECT_EQ(seen, screen);
    EXPECT_FALSE(stage::Runtime::instance().hasEnded());

    // The first registration is cleared so that the second Back reaches only the one without a
    // handler, which ends the application.
    stage::TouchRouter::instance().reset();
    Utility::addEventPushBackKeyEnd(screen, nullptr);
    stage::TouchRouter::instance().key(stage::KeyCode::Back);
    EXPECT_TRUE(stage::Runtime::instance().hasEnded());
}

TEST_F(RunningScreen, AdBannerFollowsTheScreen) {
    SceneBase* screen = showScreen("res/Scene/NoBox.csb");
    // The connection is one shared instance, so it is reset first to keep an earlier test from
    // deciding the result.
    stage::ADGConnectionForAndroid::instance().reset();
    screen->showAd();
    EXPECT_TRUE(stage::ADGConnectionForAndroid::instance().isShown());
    screen->hiddenAd();
    EXPECT_FALSE(stage::ADGConnectionForAndroid::instance().isShown());
}

using MessageBoxChoice = uitest::UiTest;

TEST_F(MessageBoxChoice, PanelBoxIsPreferredOverTheRootOne) {
    struct Case {
        const char* layout;
        const char* boxPath; // "" when the screen gets no box
    };
    // The first layout has both boxes and must yield the one inside "Panel". The second has only
    // the root one, which then serves as the fallback.
    for (const Case& c : {Case{"res/Scene/BothBoxes.csb", "Panel/MessageBox"},
                          Case{"res/Scene/RootBox.csb", "MessageBox"}, Case{"res/Scene/NoBox.csb", ""}}) {
        SCOPED_TRACE(c.layout);
        CustomScene* scene = SceneBase::createSceneFrom<uitest::TestScreen>(c.layout);
        SceneBase* screen = scene->getBaseLayer();
        Utility::changeScene(scene, false);
        EXPECT_EQ(screen->getMessageBox(), nullptr); // made only when the entry has finished
        frames(1);
        if (std::string(c.boxPath).empty()) {
            EXPECT_EQ(screen->getMessageBox(), nullptr);
            // A screen without a box gets no queue either, so both getters have to be checked for
            // null.
            EXPECT_EQ(screen->getMessageBoxQueue(), nullptr);
            continue;
        }
        ASSERT_NE(screen->getMessageBox(), nullptr);
        EXPECT_EQ(screen->getMessageBox()->getRoot(), WidgetUtility::find(screen->getUIObject(), c.boxPath));
        ASSERT_NE(screen->getMessageBoxQueue(), nullptr);
        EXPECT_EQ(screen->getMessageBox()->parent(), screen);
        EXPECT_EQ(screen->getMessageBoxQueue()->parent(), screen);
        // The value sheet and the layout make two children; the message box and its queue bring
        // the count to four.
        EXPECT_EQ(screen->childCount(), 4);
    }
}

using LoadingOverlay = uitest::UiTest;

TEST_F(LoadingOverlay, ShowsTheTextOfTheTypeAndCallsBackAfterOneSecond) {
    SceneBase* screen = showScreen("res/Scene/BothBoxes.csb");
    stage::Node* root = screen->getUIObject();
    int calls = 0;
    screen->setVisibleLoading(true, LoadingType::LOADING, [&calls] { ++calls; });
    EXPECT_TRUE(WidgetUtility::find(root, "Panel/Loading")->isVisible());
    EXPECT_TRUE(WidgetUtility::find(root, "Panel/Loading/Panel/LoadingText")->isVisible());
    EXPECT_FALSE(WidgetUtility::find(root, "Panel/Loading/Panel/ConnectText")->isVisible());
    // At 30 fps, 29 frames are just short of one second and the next one completes it, pinning the
    // delay to the exact frame.
    frames(29);
    EXPECT_EQ(calls, 0);
    frames(1);
    EXPECT_EQ(calls, 1);
    // Another 40 frames would reveal a timer that repeats.
    frames(40);
    EXPECT_EQ(calls, 1);

    const int actionsBefore = screen->actionCount();
    // An unknown type falls back to the connect text. The text nodes are switched even while the
    // overlay is being hidden, which is why their own visibility can still be checked.
    screen->setVisibleLoading(false, static_cast<LoadingType>(7), nullptr);
    EXPECT_FALSE(WidgetUtility::find(root, "Panel/Loading")->isVisible());
    EXPECT_TRUE(WidgetUtility::find(root, "Panel/Loading/Panel/ConnectText")->isVisible());
    EXPECT_FALSE(WidgetUtility::find(root, "Panel/Loading/Panel/LoadingText")->isVisible());
    // Without a callback there is nothing to wait for, so no timer may be added to the screen.
    EXPECT_EQ(screen->actionCount(), actionsBefore);
}

TEST_F(LoadingOverlay, MissingOverlayStillCallsBackButNoRootDoesNothing) {
    SceneBase* screen = showScreen("res/Scene/NoBox.csb");
    int calls = 0;
    screen->setVisibleLoading(true, LoadingType::CONNECT, [&calls] { ++calls; });
    // The overlay is missing from this layout, yet the callback still comes after one second, so
    // callers waiting for it can go on.
    frames(30);
    EXPECT_EQ(calls, 1);

    // Without a root the call returns before starting the timer. Code that relies on the callback
    // to continue would wait forever here.
    screen->setUIObject(nullptr);
    screen->setVisibleLoading(true, LoadingType::CONNECT, [&calls] { ++calls; });
    frames(40);
    EXPECT_EQ(calls, 1);
}

using ScreenData = uitest::UiTest;

TEST_F(ScreenData, ValueSheetListsAndNamesByPosition) {
    CustomScene* scene = SceneBase::createSceneFrom<uitest::TestScreen>("res/Scene/NoBox.csb");
    SceneBase* screen = scene->getBaseLayer();
    // The old entry shows that the list is replaced and not appended to.
    std::vector<std::string> list = {"stale"};
    screen->getHumanEquipName(&list);
    // The blank second entry is kept, since names are found by position: EQUIP_1 reads index 1 and
    // gives "", EQUIP_3 reads index 3 and gives "Guns". Dropping the blank would shift the later
    // names.
    EXPECT_EQ(list, (std::vector<std::string>{"Foot", "", "Horse", "Guns"}));
    screen->getCommandErrorMessage(&list);
    EXPECT_EQ(list, (std::vector<std::string>{"OK", "No money", "No life"}));
    screen->getHumanStatusRank(&list);
    EXPECT_EQ(list.size(), 7u);

    EXPECT_EQ(screen->getHumanPostName(Human::NONE), "Ronin");
    EXPECT_EQ(screen->getHumanPostName(Human::MASTER), "Lord");
    EXPECT_EQ(screen->getHumanEquipName(Human::EQUIP_1), "");
    EXPECT_EQ(screen->getHumanEquipName(Human::EQUIP_3), "Guns");
    // A value past the end of the list gives an empty name instead of reading outside it.
    EXPECT_EQ(screen->getHumanEquipName(static_cast<Human::Equip>(200)), "");
    EXPECT_EQ(screen->getHumanStatusRank(Human::RANK_6), "SS");
    EXPECT_EQ(screen->getCastleBuildName(Holvaren::Qel::Castle::TOWN_MILITARY), "Barracks");
    EXPECT_EQ(screen->getCastleBuildName(static_cast<Holvaren::Qel::Castle::TownType>(200)), "");
}

TEST_F(ScreenData, ContinueSettingIsFalseUntilStored) {
    CustomScene* scene = SceneBase::createSceneFrom<uitest::TestScreen>("res/Scene/NoBox.csb");
    SceneBase* screen = scene->getBaseLayer();
    EXPECT_FALSE(screen->isEnableLoadGame());
    screen->setEnableLoadGame(true);
    EXPECT_TRUE(screen->isEnableLoadGame());
    // The flag is stored in the settings under this key and not in the screen. Renaming the key
    // would make a stored value read as false.
    EXPECT_TRUE(stage::Settings::instance().getBool("IsEnableLoad"));
    screen->setEnableLoadGame(false);
    EXPECT_FALSE(screen->isEnableLoadGame());
}

TEST_F(ScreenData, OfficerCopyIsReplacedSafelyEvenWithItself) {
    CustomScene* scene = SceneBase::createSceneFrom<uitest::TestScreen>("res/Scene/NoBox.csb");
    SceneBase* screen = scene->getBaseLayer();
    EXPECT_EQ(screen->getHumanInstance(), nullptr);
    // Passing null does not clear the officer: the screen then holds a default one, so the getter
    // is no longer null afterwards.
    screen->setHumanInstance(nullptr);
    ASSERT_NE(screen->getHumanInstance(), nullptr);
    EXPECT_EQ(screen->getHumanInstance()->getFirstName(), Human::Human().getFirstName());

    Human::Human given;
    given.setFirstName("Aiko");
    given.setMoney(300);
    screen->setHumanInstance(&given);
    Human::Human* held = screen->getHumanInstance();
    // The screen keeps a copy, so later changes to the caller's officer do not reach it and the
    // caller may let its own go.
    ASSERT_NE(held, &given);
    EXPECT_EQ(held->getFirstName(), "Aiko");

    // Here source and target are the same object. Freeing the old copy before reading from it
    // would lose the name and money checked below.
    screen->setHumanInstance(held); // its own copy
    EXPECT_EQ(screen->getHumanInstance()->getFirstName(), "Aiko");
    EXPECT_EQ(screen->getHumanInstance()->getMoney(), 300);
}

// A layout needs no screen class of its own to be driven: paths start at its root, "@values" at the sheet.
TEST(ScreenDriving, APlainScreenIsDrivenFromItsLayoutRoot) {
    // This test has no fixture behind it, so the driver itself is given the directory that layouts
    // are loaded from.
    stage::testkit::Driver driver(QEL_TESTS_DIR "/ui/fixtures");
    Utility::changeScene(SceneBase::createSceneFrom<SceneBase>("res/Scene/NoBox.csb"), false);
    SceneBase* screen = driver.waitForScreen<SceneBase>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Utility::runningSceneBase(), screen);
    EXPECT_EQ(driver.find("Panel"), screen->getUIObject()->child("Panel"));
    EXPECT_EQ(driver.find("@values/HumanPost"), screen->getValues()->child("HumanPost"));
    // Clears the remembered scene by hand, as no fixture does it, so that the next test starts
    // with no running scene.
    Utility::setRunningScene(nullptr);
}

} // namespace
