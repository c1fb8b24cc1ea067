#pragma once

#include <string>

#include <gtest/gtest.h>

#include "LocalService.h"
#include "history/History.h"
#include "shell/AppDelegate.h"
#include "shell/CharacterMakeScene.h"
#include "shell/MainScene.h"
#include "shell/NationSelectScene.h"
#include "shell/TitleScene.h"
#include "stage/testkit/Driver.h"
#include "util/Utility.h"

namespace apptest {

// The widget at the path would take a tap now (shown, enabled, not covered).
bool usable(stage::testkit::Driver& driver, const std::string& path);
// Answers what the game shows as a player would: an event's first choice or its next page, a tutorial's
// close; on his own turn he rests (unless rest is false). False when nothing waits for him.
bool playOn(stage::testkit::Driver& driver, bool rest = true);
// Plays on until the rest button takes a tap: the player's turn.
bool untilPlayersTurn(stage::testkit::Driver& driver);

// Writes play history n into the writable folder.
bool writeHistory(int n, const Holvaren::Qel::History::History& record);

// The real start-up on the shipped data, through the story to a title screen whose menu is open.
class AppTest : public ::testing::Test {
protected:
    stage::testkit::Driver driver;
    qeltest::LocalService service;

    // The supporter store that the first login opens over the title.
    void closeStore() {
        if (driver.isShown("Panel/Purchase")) {
            EXPECT_TRUE(driver.tap("Panel/Purchase/Panel/CloseButton"));
            driver.settle();
        }
    }

    void launch() {
        driver.launch<AppDelegate>();
        service.pointClient();
    }

    // Launch, touch the story away, wait for the title and open its menu.
    template <class Title>
    Title* toTitleMenu() {
        launch();
        driver.step();
        EXPECT_TRUE(driver.tap("Panel"));
        Title* title = driver.waitForScreen<Title>();
        if (title != nullptr) {
            driver.run(1.1f); // the login's overlay comes and goes
            driver.settle();
            closeStore();
            EXPECT_TRUE(driver.tap("Panel"));
            driver.settle();
        }
        return title;
    }

    // From the title's menu to character creation.
    Holvaren::Qel::Scene::CharacterMakeScene* toCharacterMake() {
        if (toTitleMenu<Holvaren::Qel::Scene::TitleScene>() == nullptr) {
            return nullptr;
        }
        EXPECT_TRUE(driver.tap("Panel/Panel/Button1"));
        return driver.waitForScreen<Holvaren::Qel::Scene::CharacterMakeScene>();
    }

    // Gives each of the five statuses `each` points by the plus buttons.
    void dealEvenly(int each) {
        for (const char* panel :
             {"PowerPanel", "IntellectPanel", "DiplomacyPanel", "EconomyPanel", "LuckPanel"}) {
            for (int i = 0; i < each; ++i) {
                EXPECT_TRUE(driver.tap(std::string("Panel/BackPanel/StatusPanel/") + panel + "/Button_2"));
            }
        }
    }

    // A new game in the nation through the screens, up to the built main screen.
    Holvaren::Qel::Scene::MainScene* toMainScreen(int nation, const std::string& name = "Player");

    // Character creation with a name and five points each, submitted: the nation selection screen.
    Holvaren::Qel::Scene::NationSelectScene* toNationSelect(const std::string& name = "Player") {
        if (toCharacterMake() == nullptr) {
            return nullptr;
        }
        EXPECT_TRUE(driver.type("Panel/BackPanel/NamePanel/PlayerName", name));
        dealEvenly(5);
        EXPECT_TRUE(driver.tap("Panel/Submit"));
        return driver.waitForScreen<Holvaren::Qel::Scene::NationSelectScene>();
    }
};

} // namespace apptest
