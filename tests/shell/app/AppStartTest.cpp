/*
 * Runs the whole app through the test driver, from launch through the story and the title to the
 * menu and a continued game. Each test launches the app or uses a helper to reach a later screen,
 * then moves time on with run, step or settle and checks screens, sound, requests and settings.
 * The suites are aliases of one fixture, so they share its driver and service but report under
 * their own names. The save file and the settings outlast driver.restart(), which is what the
 * continue tests build on, while pointers to screens are fetched anew after it.
 */
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "model/PlayerAttribute.h"
#include "model/human/Human.h"
#include "shell/StoryScene.h"
#include "shell/RankingScene.h"
#include "shell/TitleScene.h"
#include "stage/layout/Timeline.h"
#include "stage/loop/Runtime.h"
#include "stage/loop/View.h"
#include "stage/scene/Node.h"
#include "stage/system/ADGConnectionForAndroid.h"
#include "stage/system/AudioPlayer.h"
#include "stage/system/Log.h"
#include "stage/system/Settings.h"
#include "stream/SaveData.h"
#include "util/ResourceConstants.h"

namespace {

using Holvaren::Qel::Scene::StoryScene;
using Holvaren::Qel::Scene::TitleScene;
using Holvaren::Util::Utility;

using StartUp = apptest::AppTest;

// The checks up to the wait look at what launch() alone leaves behind, while the story's scene is
// still pending.
TEST_F(StartUp, PreparesTheRuntimeRunsTheStoryAndPlacesTheBanner) {
    launch();
    ASSERT_TRUE(driver.launched());
    stage::Runtime& runtime = driver.runtime();
    ASSERT_TRUE(runtime.hasView());
    EXPECT_EQ(runtime.view()->title(), "Qel");
    EXPECT_EQ(runtime.view()->frame(), (stage::Rect{0, 0, 550, 900}));
    EXPECT_EQ(runtime.view()->designResolution(), (stage::Size{1080, 1920}));
    EXPECT_EQ(runtime.view()->fitPolicy(), stage::FitPolicy::ShowAll);
    EXPECT_FLOAT_EQ(runtime.frameInterval(), 1.0f / 30.0f);
    EXPECT_EQ(runtime.contextAttributes(), stage::ContextAttributes{});
    const auto& ads = driver.ads().inits();
    // Fatal, because the lines below index the first entry.
    ASSERT_EQ(ads.size(), 1u);
    EXPECT_EQ(ads[0].adKind, "SP");
    EXPECT_EQ(ads[0].horizontal, "CENTER");
    EXPECT_EQ(ads[0].vertical, "BOTTOM");
    EXPECT_EQ(ads[0].locationId.size(), 5u);
    // The story was run, not changed to: nothing is remembered as running until the title.
    EXPECT_NE(dynamic_cast<CustomScene*>(runtime.pendingScene()), nullptr);
    EXPECT_EQ(Utility::getRunningScene(), nullptr);
    ASSERT_NE(driver.waitForScreen<StoryScene>(), nullptr);
    EXPECT_EQ(Utility::getRunningScene(), nullptr);
}

// The view is set before launch so that the app finds it. It keeps its own title, yet still
// receives the design resolution.
TEST_F(StartUp, KeepsAViewThatIsThere) {
    stage::View* view = stage::View::createWindowed("Device", stage::Rect{0, 0, 720, 1280});
    driver.runtime().setView(view);
    launch();
    EXPECT_EQ(driver.runtime().view(), view);
    EXPECT_EQ(view->title(), "Device");
    EXPECT_EQ(view->designResolution(), (stage::Size{1080, 1920}));
}

TEST_F(StartUp, BackgroundPausesTheStoryMusicAndForegroundResumesIt) {
    launch();
    ASSERT_NE(driver.waitForScreen<StoryScene>(), nullptr);
    // 3.9 s and then 0.2 s more bracket the start of the music at 4 s, with a margin of three
    // frames on either side at 30 frames a second.
    driver.run(3.9f);
    EXPECT_FALSE(driver.audio().isMusicPlaying()); // not before 4 s
    driver.run(0.2f);
    EXPECT_EQ(driver.audio().music(), Holvaren::BGM_TOWN_OF_DEATH);
    EXPECT_TRUE(driver.audio().isMusicPlaying());
    EXPECT_FALSE(driver.audio().musicLoops());
    driver.background();
    EXPECT_TRUE(driver.audio().musicPaused());
    EXPECT_FALSE(driver.runtime().isAnimating());
    driver.foreground();
    EXPECT_TRUE(driver.audio().isMusicPlaying());
    EXPECT_TRUE(driver.runtime().isAnimating());
}

using Story = apptest::AppTest;

TEST_F(Story, ATouchBeforeTheMusicLeadsToTheTitleWithoutMusic) {
    launch();
    ASSERT_NE(driver.waitForScreen<StoryScene>(), nullptr);
    EXPECT_TRUE(driver.tap("Panel"));
    TitleScene* title = driver.waitForScreen<TitleScene>();
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->getMustConnect()); // the story leaves the login to the title
    EXPECT_EQ(Utility::getRunningScene(), driver.runtime().activeScene());
    // Another 4 s takes the clock past the moment the story's music was due, so a delay that
    // outlived its scene would show up as the wrong track.
    driver.run(4.0f);
    EXPECT_NE(driver.audio().music(), Holvaren::BGM_TOWN_OF_DEATH); // the delayed music died with the story
}

TEST_F(Story, TheLastFrameLeadsToTheTitleAndStopsTheMusic) {
    launch();
    ASSERT_NE(driver.waitForScreen<StoryScene>(), nullptr);
    // Stops one second short of the story's end. The wait of up to 5 s below then covers that
    // second and the change to the title.
    driver.run(29.0f);
    EXPECT_NE(driver.runtime().activeScene(), nullptr);
    EXPECT_EQ(Utility::getRunningScene(), nullptr); // still the story, 30 s long
    TitleScene* title = driver.waitForScreen<TitleScene>(5.0f);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(driver.audio().music(), Holvaren::BGM_TITLE);
}

TEST_F(Story, ATouchAndTheLastFrameInOneFadeMakeOneTitle) {
    launch();
    auto* story = driver.waitForScreen<StoryScene>();
    ASSERT_NE(story, nullptr);
    // The tap comes 0.2 s before the end at 30 s, and the 1 s run below carries the fade past it
    // to about 30.8 s.
    driver.run(29.8f); // the last frame comes during the fade that the touch starts
    ASSERT_EQ(Utility::getRunningScene(), nullptr);
    EXPECT_TRUE(driver.tap("Panel"));
    stage::SceneRoot* first = Utility::getRunningScene();
    ASSERT_NE(first, nullptr);
    driver.run(1.0f);
    // The running scene is already the new title once the tap is handled, before it becomes
    // active. The same pointer here and after the wait shows that the last frame did not ask for a
    // second title.
    EXPECT_EQ(Utility::getRunningScene(), first);
    ASSERT_NE(driver.waitForScreen<TitleScene>(), nullptr);
    EXPECT_EQ(driver.runtime().activeScene(), first);
}

using Title = apptest::AppTest;

TEST_F(Title, LogsInBehindItsOverlayForASecondThenStandsWithoutABox) {
    launch();
    driver.step();
    ASSERT_TRUE(driver.tap("Panel"));
    ASSERT_NE(driver.waitForScreen<TitleScene>(), nullptr);
    EXPECT_TRUE(driver.isShown("Panel/Loading"));
    EXPECT_TRUE(driver.isShown("Panel/Loading/Panel/ConnectText"));
    EXPECT_FALSE(driver.isShown("Panel/Loading/Panel/LoadingText"));
    EXPECT_TRUE(driver.ads().isShown());
    EXPECT_EQ(driver.audio().music(), Holvaren::BGM_TITLE);
    EXPECT_FALSE(driver.audio().musicLoops());
    // The overlay stops touches to the prompt's panel.
    stage::testkit::InputResult covered = driver.tap("Panel");
    // A refused tap reports its reason, and the reason must name the overlay, so a tap that failed
    // for another cause does not pass.
    EXPECT_FALSE(covered.delivered);
    EXPECT_NE(covered.why.find("Loading"), std::string::npos) << covered.why;
    // 0.9 s and then 0.2 s bracket the overlay's one second; the replies are handled while
    // settling.
    driver.run(0.9f);
    EXPECT_TRUE(driver.isShown("Panel/Loading"));
    driver.run(0.2f);
    driver.settle(); // the login's replies
    EXPECT_FALSE(driver.isShown("Panel/Loading"));
    const auto requests = service.fake.requests();
    // Registration, login, then the store's query of the player's purchases.
    ASSERT_EQ(requests.size(), 3u);
    // rfind with position 0 tests for a prefix, since the first two paths carry more after it; the
    // third is compared whole.
    EXPECT_EQ(requests[0].path.rfind("players/regist/", 0), 0u);
    EXPECT_EQ(requests[1].path.rfind("players/login/", 0), 0u);
    EXPECT_EQ(requests[2].path, "players/info");
    EXPECT_TRUE(driver.isShown("Panel/Purchase"));
    EXPECT_FALSE(driver.ads().isShown());
    // The store opens over the title after the login, so it is closed before the prompt is
    // checked.
    closeStore();
    // Passes both when the box was never built and when it exists but is hidden.
    EXPECT_FALSE(driver.exists("Panel/MessageBox") && driver.isShown("Panel/MessageBox"));
    EXPECT_TRUE(driver.isShown("Panel/PressStart"));
}

TEST_F(Title, TheFirstTouchOpensTheMenuWithoutContinueWhenNothingIsSaved) {
    TitleScene* title = toTitleMenu<TitleScene>();
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(driver.isShown("Panel/PressStart"));
    std::vector<std::string> shown;
    // Gathers the labels in button order and skips hidden ones. Button2 is the continue button, so
    // four labels remain of five.
    for (const char* name : {"Button1", "Button2", "Button3", "Button4", "Button5"}) {
        if (driver.isShown(std::string("Panel/Panel/") + name)) {
            shown.push_back(driver.text(std::string("Panel/Panel/") + name));
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"New Game", "History", "Achievements", "Ranking"}));
}

TEST_F(Title, RankingSoundsAndOpensTheRankingScreen) {
    TitleScene* title = toTitleMenu<TitleScene>();
    ASSERT_NE(title, nullptr);
    // Drops the calls made on the way to the menu, so the sound found below comes from this tap.
    driver.audio().clearCalls();
    EXPECT_TRUE(driver.tap("Panel/Panel/Button5"));
    EXPECT_TRUE(title->isButtonPressed());
    EXPECT_FALSE(driver.enabled("Panel/Panel/Button1"));
    bool sounded = false;
    for (const auto& call : driver.audio().calls()) {
        sounded = sounded || call.path == Holvaren::SE_CURSOR1;
    }
    EXPECT_TRUE(sounded);
    EXPECT_NE(driver.waitForScreen<Holvaren::Qel::Scene::RankingScene>(), nullptr);
}

TEST_F(Title, OnlyTheFirstMenuButtonActs) {
    TitleScene* title = toTitleMenu<TitleScene>();
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(driver.tap("Panel/Panel/Button4"));
    EXPECT_TRUE(title->isButtonPressed());
    EXPECT_FALSE(driver.enabled("Panel/Panel/Button3"));
    // Taken after the first tap, so it is the scene Button4 leads to; a second button that still
    // acted would replace it.
    stage::SceneRoot* chosen = Utility::getRunningScene();
    EXPECT_FALSE(driver.tap("Panel/Panel/Button3")); // disabled
    EXPECT_EQ(Utility::getRunningScene(), chosen);
}

} // namespace

namespace {

// A file that cannot be opened reads as an empty string, which the case of the missing save relies
// on.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using Continue = apptest::AppTest;

TEST_F(Continue, TheSavedGameComesBackAsItWasSaved) {
    Holvaren::Qel::Scene::MainScene* main = toMainScreen(3);
    ASSERT_NE(main, nullptr);
    // Two turns played; the third one's start saves the game.
    for (int turn = 0; turn < 2; ++turn) {
        ASSERT_TRUE(apptest::untilPlayersTurn(driver));
        ASSERT_TRUE(driver.tap("Main/Menu/MenuButton2"));
    }
    ASSERT_TRUE(apptest::untilPlayersTurn(driver));
    // Copied into locals at the start of the third turn, when the game has just been saved,
    // because the restart below ends this screen.
    const int year = main->getPlayerAttr()->getYear();
    const int month = main->getPlayerAttr()->getMonth();
    const int life = main->getPlayerAttr()->getSelfHuman()->getLife();
    const int money = main->getPlayerAttr()->getSelfHuman()->getMoney();
    // Orders year and month by a single number. The start, year 1352 month 1, gives 5409, and
    // month 2 of that year would give 5410.
    EXPECT_GT(year * 4 + month, 1352 * 4 + 1);
    // The default is false, so true means that saving stored the setting.
    EXPECT_TRUE(driver.settings().getBool("IsEnableLoad", false));
    driver.restart();
    ASSERT_NE(toTitleMenu<TitleScene>(), nullptr);
    ASSERT_TRUE(driver.tap("Panel/Panel/Button2"));
    EXPECT_TRUE(driver.isShown("Panel/Loading/Panel/LoadingText"));
    auto* continued = driver.waitForScreen<Holvaren::Qel::Scene::MainScene>();
    ASSERT_NE(continued, nullptr);
    EXPECT_EQ(continued->getPlayerAttr()->getYear(), year);
    EXPECT_EQ(continued->getPlayerAttr()->getMonth(), month);
    const auto* officer = continued->getPlayerAttr()->getSelfHuman();
    ASSERT_NE(officer, nullptr);
    EXPECT_EQ(officer->getFirstName(), "Player");
    EXPECT_EQ(officer->getLife(), life);
    EXPECT_EQ(officer->getMoney(), money);
    // The screen and the attributes must share one registry, or they would work on different
    // copies of the loaded game.
    EXPECT_EQ(continued->getPipe(), continued->getPlayerAttr()->getDatabasePipe());
}

TEST_F(Continue, ASaveThatDoesNotLoadKeepsTheTitleAndTheFile) {
    Holvaren::Qel::Scene::MainScene* main = toMainScreen(3);
    ASSERT_NE(main, nullptr);
    main->save();
    const std::string path = Holvaren::Qel::Stream::SaveData::getAutoSaveFullFilename();
    const std::string whole = readAll(path);
    // Makes sure that half of the file is a real remainder and not next to nothing.
    ASSERT_GT(whole.size(), 100u);
    for (const bool cut : {true, false}) {
        SCOPED_TRACE(cut ? "cut" : "missing");
        if (cut) {
            std::ofstream(path, std::ios::binary | std::ios::trunc) << whole.substr(0, whole.size() / 2);
        } else {
            std::remove(path.c_str());
        }
        const std::string before = readAll(path);
        // A failed load clears this setting, so the second round has to set it again, before the
        // restart, for the title to offer the continue button.
        driver.settings().setBool("IsEnableLoad", true);
        driver.restart();
        TitleScene* title = toTitleMenu<TitleScene>();
        ASSERT_NE(title, nullptr);
        ASSERT_TRUE(driver.tap("Panel/Panel/Button2"));
        driver.run(1.1f);
        driver.settle();
        // The same pointer as before the tap: the failure leaves the player on this title and does
        // not build another.
        EXPECT_EQ(Utility::runningScreen<TitleScene>(), title);
        EXPECT_TRUE(driver.isShown("Panel/MessageBox"));
        bool titled = false;
        bool described = false;
        for (const std::string& text : driver.visibleStrings()) {
            titled = titled || text == "Load Error";
            described = described || text.find("could not be read") != std::string::npos;
        }
        EXPECT_TRUE(titled);
        EXPECT_TRUE(described);
        EXPECT_FALSE(driver.isShown("Panel/Loading"));
        EXPECT_FALSE(driver.isShown("Panel/Panel/Button2"));
        // The default is true here, so false must have been stored by the failed load.
        EXPECT_FALSE(driver.settings().getBool("IsEnableLoad", true));
        EXPECT_FALSE(title->isButtonPressed());
        // The title holds on to no registry from the failed load.
        EXPECT_EQ(title->getPipe(), nullptr);
        // Compared with the content from just before the restart: the cut file stays cut, and the
        // missing one still reads as empty.
        EXPECT_EQ(readAll(path), before);
        EXPECT_TRUE(driver.tap("Panel/MessageBox/OKButton"));
        driver.settle();
        EXPECT_TRUE(driver.enabled("Panel/Panel/Button1"));
        EXPECT_EQ(driver.opacity("Panel/Panel/Button2"), 255);
        ASSERT_TRUE(driver.tap("Panel/Panel/Button1")); // the menu acts again
        EXPECT_NE(driver.waitForScreen<Holvaren::Qel::Scene::CharacterMakeScene>(), nullptr);
    }
}

} // namespace
