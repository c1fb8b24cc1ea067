#pragma once

// The main screen on its shipped layout over the command world (see CommandWorld.h), with the player's
// officer 3 and neither turn manager nor next screen (the shell tests' screen with its seams left empty): the
// commands are made as the menu makes them and added to the screen in its place, and nothing else moves.
// Paths of the driver start at the screen's layout root.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "command/Command.h"
#include "command/CommandWorld.h"
#include "dialog/EventMessageDialog.h"
#include "model/PlayerAttribute.h"
#include "shell/MainScene.h"
#include "shell/MainScreenFixture.h"
#include "stage/scene/RetainVector.h"
#include "stage/testkit/Driver.h"
#include "stream/SaveData.h"
#include "ui/CustomScene.h"
#include "util/Utility.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Test {

class PlayerScreenTest : public ::testing::Test {
protected:
    static constexpr int kPlayer = 3;

    void SetUp() override {
        shelltest::prepareScreenDriver(driver);
        prepareCommandWorld(world);
        screen = shelltest::showStillScreen(driver, Util::WidgetUtility::loadUI("res/Scene/MainScene.csb"),
                                            world.pipe(), kPlayer, Fixtures::FixtureWorld::kYear, true);
        ASSERT_NE(screen, nullptr);
        driver.settle();
    }

    Human::Human* human(int id) const { return world.human(id); }
    Castle::Castle* castle(int id) const { return world.castle(id); }
    Human::Human* player() const { return human(kPlayer); }

    // As the menu does it: the officer set, the check, and on 0 the command added; then the first phase runs.
    // Returns the error code.
    int start(Command::Command* command, int humanID = kPlayer) {
        // Held for the test's questions: a command that ends leaves the tree and would be gone.
        kept.pushBack(command);
        command->setHuman(human(humanID));
        const int error = command->getError();
        if (error != Command::COMMAND_ERROR_NONE) {
            command->showCommandError();
            return error;
        }
        screen->attach(command);
        driver.settle();
        return error;
    }
    bool running(Command::Command* command) const { return command->parent() == screen; }

    bool eventShown() const { return driver.isShown("EventMessage"); }
    // Pages through the shown event until it closes, then lets its "out" and callback run.
    void closeEvent() {
        for (int taps = 0; taps < 20 && eventShown(); ++taps) {
            EXPECT_TRUE(driver.tap("EventMessage/Panel"));
            driver.settle();
        }
        EXPECT_FALSE(eventShown());
        driver.settle();
    }
    bool showing(const std::string& text) const {
        const std::vector<std::string> shown = driver.visibleStrings();
        return std::find(shown.begin(), shown.end(), text) != shown.end();
    }
    bool saved() const { return std::filesystem::exists(Stream::SaveData::getAutoSaveFullFilename()); }

    stage::testkit::Driver driver;
    Fixtures::FixtureWorld world;
    Scene::MainScene* screen = nullptr;
    stage::RetainVector<Command::Command> kept;
};

} // namespace Holvaren::Qel::Test
