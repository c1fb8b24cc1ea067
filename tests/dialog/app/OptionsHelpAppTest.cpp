/*
 * Plays the options, the store opened from them and the help in the real application, started from
 * its launch and led through title, character and nation screens to a new game. OnTheMainScreen
 * makes that journey against a local service, and its start() must succeed before the options or
 * the help are opened. The Options tests use the driver's default data, while the HelpFile cases
 * first build a data folder with a help file of their own. Results are read from the screen, the
 * stored settings, the recorded store calls and the requests the service received.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "LocalService.h"
#include "dialog/ConfigDialog.h"
#include "dialog/HelpDialog.h"
#include "shell/AppDelegate.h"
#include "shell/CharacterMakeScene.h"
#include "shell/MainScene.h"
#include "shell/NationSelectScene.h"
#include "shell/TitleScene.h"
#include "stage/store/PurchaseStore.h"
#include "stage/system/Log.h"
#include "stage/system/Settings.h"
#include "stage/testkit/Driver.h"
#include "stage/widgets/ScrollBox.h"
#include "util/Utility.h"

namespace {

namespace fs = std::filesystem;
using Holvaren::Qel::Scene::MainScene;
using Holvaren::Qel::Scene::TitleScene;
using Holvaren::Util::Utility;

// A data folder like the shipped one whose help file is the test's: absent, or the given text.
std::string dataWithHelp(const fs::path& folder, const std::string* help) {
    // Only the Data folder is made anew. The rest of the resources are links, so one file can be
    // replaced without copying the resources or touching the shipped file.
    const fs::path shipped = fs::path(QEL_SOURCE_DIR) / "res";
    fs::create_directories(folder / "res" / "Data");
    for (const auto& entry : fs::directory_iterator(shipped)) {
        if (entry.path().filename() != "Data") {
            fs::create_directory_symlink(entry.path(), folder / "res" / entry.path().filename());
        }
    }
    for (const auto& entry : fs::directory_iterator(shipped / "Data")) {
        // Left out even when no text is given: that is how the "missing" case gets a folder
        // without a help file.
        if (entry.path().filename() != "Help.json") {
            fs::create_symlink(entry.path(), folder / "res" / "Data" / entry.path().filename());
        }
    }
    if (help != nullptr) {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before an application reads it.
        std::ofstream(folder / "res" / "Data" / "Help.json") << *help;
    }
    return folder.string();
}

// The real application up to the main screen of a new game.
class OnTheMainScreen {
public:
    // Keeps a reference only, so the driver must outlive this object.
    explicit OnTheMainScreen(stage::testkit::Driver& driver) : driver(driver) {}

    // Gives null as soon as an awaited screen fails to appear, so callers assert on the result
    // before going on.
    MainScene* start() {
        driver.launch<AppDelegate>();
        // Done between the launch and the first step, so the client is pointed at the local
        // service before the test runs any frame.
        service.pointClient();
        driver.step();
        EXPECT_TRUE(driver.tap("Panel"));
        if (driver.waitForScreen<TitleScene>() == nullptr) {
            return nullptr;
        }
        driver.run(1.1f);
        // The login's replies, then the store the first login opens.
        driver.settle();
        // The store lies over the title and is closed before the title's own buttons are used;
        // when it did not open, there is nothing to close.
        if (driver.isShown("Panel/Purchase")) {
            EXPECT_TRUE(driver.tap("Panel/Purchase/Panel/CloseButton"));
            driver.settle();
        }
        EXPECT_TRUE(driver.tap("Panel"));
        EXPECT_TRUE(driver.tap("Panel/Panel/Button1"));
        if (driver.waitForScreen<Holvaren::Qel::Scene::CharacterMakeScene>() == nullptr) {
            return nullptr;
        }
        EXPECT_TRUE(driver.tap("Panel/Submit"));
        if (driver.waitForScreen<Holvaren::Qel::Scene::NationSelectScene>() == nullptr) {
            return nullptr;
        }
        EXPECT_TRUE(driver.tap("Panel/Submit"));
        MainScene* main = driver.waitForScreen<MainScene>();
        // The opening event and the tutorials, until the player's turn waits for him.
        for (int i = 0; i < 40 && main != nullptr; ++i) {
            driver.settle();
            if (driver.isShown("EventMessage/Panel")) {
                driver.tap("EventMessage/Panel");
            } else if (driver.isShown("Tutorial/Panel")) {
                driver.tap("Tutorial/Panel/Background/CloseButton");
            } else {
                break;
            }
        }
        return main;
    }
    void openOptions() {
        EXPECT_TRUE(driver.tap("Main/Config"));
        driver.settle();
    }
    // The help is reached through a button of the options, so those are opened first.
    void openHelp() {
        openOptions();
        EXPECT_TRUE(driver.tap("Config/Panel/Background/HelpButton"));
        driver.settle();
    }

    stage::testkit::Driver& driver;
    qeltest::LocalService service;
};

class Options : public ::testing::Test {
protected:
    // Declared before the game, which holds a reference to it: members are built in this order and
    // destroyed in reverse.
    stage::testkit::Driver driver;
    OnTheMainScreen game{driver};
};

// The options' store sells as the title's does: the free tier straight to the service, the others through the
// purchase package, whose success the main screen registers.
TEST_F(Options, TheStoreBuysTheFreeTierAndAPaidOne) {
    ASSERT_NE(game.start(), nullptr);
    game.openOptions();
    EXPECT_TRUE(driver.tap("Config/Panel/Background/Button1"));
    driver.settle();
    const std::string store = "Purchase/Panel/Background/";
    // Choosing a tier and paying are two taps; the payment goes to the tier touched last.
    EXPECT_TRUE(driver.tap(store + "Button1"));
    EXPECT_TRUE(driver.tap(store + "Payment"));
    driver.run(1.1f);
    driver.settle();
    EXPECT_TRUE(driver.settings().getBool("CachePayment", false));
    EXPECT_TRUE(driver.isShown(store + "BuyText"));
    // Confirming the message closes the store with it and leads back to the options, from where
    // the store is opened again for the paid tier.
    EXPECT_TRUE(driver.tap("Panel/MessageBox/OKButton"));
    driver.settle();
    EXPECT_FALSE(driver.isShown("Purchase"));
    EXPECT_TRUE(driver.isShown("Config/Panel"));

    EXPECT_TRUE(driver.tap("Config/Panel/Background/Button1"));
    driver.settle();
    EXPECT_TRUE(driver.tap(store + "Button2"));
    // Drops the calls recorded so far, so that the comparison below sees the purchase alone.
    driver.store().clearCalls();
    EXPECT_TRUE(driver.tap(store + "Payment"));
    driver.run(1.1f);
    driver.settle();
    EXPECT_EQ(driver.store().calls(), std::vector<std::string>{"purchase qel_content120"});
    // The purchase stays open until the test delivers its success. Only then does the request
    // compared below go out to the service, which is why the last one received is read.
    driver.store().deliverSuccess("qel_content120");
    driver.settle();
    const auto requests = game.service.fake.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().body, "param1=qel_content120&param2=GOLD");
}

TEST_F(Options, TheBattleSwitchStoresAndShowsTheSetting) {
    ASSERT_NE(game.start(), nullptr);
    game.openOptions();
    EXPECT_TRUE(driver.isShown("Config/Panel"));
    const std::string text = "Config/Panel/Background/OptionBattle/ConfigText";
    EXPECT_EQ(driver.text(text), "OFF");
    EXPECT_TRUE(driver.tap("Config/Panel/Background/OptionBattle"));
    EXPECT_EQ(driver.text(text), "ON");
    // The fallback is the opposite of the expected value here and in the check for false below, so
    // a setting that was never stored fails the test.
    EXPECT_TRUE(driver.settings().getBool("FastRPGBattle", false));
    EXPECT_TRUE(driver.tap("Config/Panel/Background/OptionBattle"));
    EXPECT_EQ(driver.text(text), "OFF");
    EXPECT_FALSE(driver.settings().getBool("FastRPGBattle", true));
    // The options cover the map while they show.
    EXPECT_FALSE(driver.tap("MapLayer/ScrollView/Castle1"));
    // The store opens over the options, its "Text" hidden; closing it leaves the options shown.
    EXPECT_TRUE(driver.tap("Config/Panel/Background/Button1"));
    driver.settle();
    EXPECT_TRUE(driver.isShown("Purchase"));
    EXPECT_FALSE(driver.isShown("Purchase/Panel/Background/Text"));
    EXPECT_TRUE(driver.tap("Purchase/Panel/CloseButton"));
    driver.settle();
    EXPECT_TRUE(driver.isShown("Config/Panel"));
    EXPECT_TRUE(driver.tap("Config/Panel/Background/CloseButton"));
    driver.settle();
    EXPECT_FALSE(driver.isShown("Config"));
    // Changed behind the closed dialog, so "ON" can only come from reading the setting again.
    driver.settings().setBool("FastRPGBattle", true);
    game.openOptions();
    EXPECT_EQ(driver.text(text), "ON"); // read afresh at each opening
}

TEST_F(Options, BackToTitleLeavesOnTheNextFrameWithoutLogin) {
    MainScene* main = game.start();
    ASSERT_NE(main, nullptr);
    game.openOptions();
    EXPECT_TRUE(driver.tap("Config/Panel/Background/Button4"));
    // The tap only notes where to go; the change of screen comes with a later frame, so the
    // options are still up here.
    EXPECT_EQ(main->getNextScene(), Holvaren::Qel::Scene::NEXT_SCENE_TITLE);
    EXPECT_TRUE(driver.isShown("Config/Panel")); // not hidden first
    TitleScene* title = driver.waitForScreen<TitleScene>();
    ASSERT_NE(title, nullptr);
    // Coming back from a game asks for no new login, so no loading sign shows either.
    EXPECT_FALSE(title->getMustConnect());
    EXPECT_FALSE(driver.isShown("Panel/Loading"));
}

TEST_F(Options, HelpReplacesTheOptionsAndClosesFromItsList) {
    MainScene* main = game.start();
    ASSERT_NE(main, nullptr);
    game.openHelp();
    EXPECT_FALSE(driver.isShown("Config"));
    EXPECT_TRUE(driver.isShown("Help/Panel/Background/ListView"));
    EXPECT_FALSE(driver.isShown("Help/Panel/Background/ScrollView"));
    auto* view = driver.get<stage::ScrollBox>("Help/Panel/Background/ScrollView");
    ASSERT_NE(view, nullptr);
    // Scrolled down beforehand, while still hidden, so that the 0 percent below proves that
    // choosing a topic returns to the top.
    view->jumpToVerticalPercent(80.0f);
    EXPECT_TRUE(driver.tap("Help/Panel/Background/ListView/Turns"));
    EXPECT_FALSE(driver.isShown("Help/Panel/Background/ListView"));
    EXPECT_TRUE(driver.isShown("Help/Panel/Background/ScrollView"));
    EXPECT_FLOAT_EQ(view->verticalPercent(), 0.0f);
    EXPECT_EQ(driver.text("Help/Panel/Background/ScrollView/Text"),
              main->getHelpDialog()->getTopicText("Turns"));
    EXPECT_NE(driver.text("Help/Panel/Background/ScrollView/Text").find("four months"), std::string::npos);
    // The close button has two steps: from a topic it returns to the list, and only from the list
    // does it close the help.
    EXPECT_TRUE(driver.tap("Help/Panel/Background/CloseButton")); // back to the list
    EXPECT_TRUE(driver.isShown("Help/Panel/Background/ListView"));
    EXPECT_TRUE(driver.isShown("Help"));
    EXPECT_TRUE(driver.tap("Help/Panel/Background/CloseButton"));
    driver.settle();
    EXPECT_FALSE(driver.isShown("Help"));
    EXPECT_FALSE(driver.isShown("Config")); // closing the help does not bring the options back
    // A new opening begins at the list.
    game.openHelp();
    EXPECT_TRUE(driver.isShown("Help/Panel/Background/ListView"));
}

// The help on help files it cannot use: still built, one debug line, the topics it lacks empty.
class HelpFile : public ::testing::TestWithParam<const char*> {};

// Builds its own driver instead of using the Options fixture, because the data folder has to exist
// before the driver is given its path.
TEST_P(HelpFile, ADamagedFileStillGivesTheDialog) {
    const std::string param = GetParam();
    // The process number and the hash of the case keep parallel runs and the different cases out
    // of each other's folders.
    const fs::path folder = fs::temp_directory_path() / ("qel-help-" + std::to_string(::getpid()) + "-" +
                                                         std::to_string(std::hash<std::string>()(param)));
    // Creating a link fails where one already exists, so leftovers are removed first.
    fs::remove_all(folder);
    // "missing" is a marker and not file content; every other parameter is written to the file as
    // it stands.
    const std::string* help = param == "missing" ? nullptr : &param;
    stage::testkit::Driver driver(dataWithHelp(folder, help));
    OnTheMainScreen game(driver);
    MainScene* main = game.start();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->getHelpDialog(), nullptr);
    EXPECT_TRUE(driver.log().contains("Help: "));
    game.openHelp();
    EXPECT_TRUE(driver.tap("Help/Panel/Background/ListView/War"));
    // Empty in all the cases: even the last one, which has a "War" entry, gives it the number 12
    // and not a text.
    EXPECT_EQ(driver.text("Help/Panel/Background/ScrollView/Text"), "");
    // True only for the last case. Its "Life" text must survive the unusable "War" beside it, so
    // one bad topic does not discard the good ones.
    const bool lifeGiven = param.find("\"Life\": \"") != std::string::npos;
    EXPECT_EQ(main->getHelpDialog()->getTopicText("Life").empty(), !lifeGiven);
    // Removes the links themselves and does not follow them, so the shipped resources stay.
    fs::remove_all(folder);
}

// From no file at all to nearly good: broken JSON, an array at the top, a "root" that is no
// object, and a "root" with one usable topic and one of the wrong type.
INSTANTIATE_TEST_SUITE_P(Cases, HelpFile,
                         ::testing::Values("missing", "{ not json", "[\"root\"]", "{\"root\": 3}",
                                           "{\"root\": {\"Life\": \"Live.\", \"War\": 12}}"));

} // namespace
