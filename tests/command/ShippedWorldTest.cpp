// Every castle and personal command once on each path on a new game of the shipped world: the events, the
// dialogs' texts and the error texts the commands rely on are all there.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "command/Build.h"
#include "command/BuildAdvise.h"
#include "command/ChangeTax.h"
#include "command/CommanderPlan.h"
#include "command/DurabilityUp.h"
#include "command/Rebellion.h"
#include "command/StatusUp.h"
#include "command/Trade.h"
#include "gameevent/GameEventDatabase.h"
#include "model/castle/Castle.h"
#include "model/castle/CastleDatabase.h"
#include "model/human/Human.h"
#include "model/human/HumanDatabase.h"
#include "shell/MainScreenFixture.h"
#include "stage/scene/RetainVector.h"
#include "ui/SceneBase.h"

namespace {

using namespace Holvaren::Qel;

// Drives the commands through the running main screen of a new game and, after that, through
// executeAI. The kept vector holds a reference to each command the player starts, because play()
// still reads the command after it has left the screen.
class ShippedCommandsTest : public shelltest::MainScreenTest {
protected:
    // The player's path as the menu takes it, then the dialog's Submit and the event paged to its end.
    void play(Command::Command* command, const std::function<void()>& inDialog, bool charged = true) {
        // Retained before it joins the screen: a finished command leaves the tree, and the
        // parent() check near the end needs a live object.
        kept.pushBack(command);
        Human::Human* officer = player();
        // Refilled for each command, so the costs of earlier ones cannot make getError() refuse
        // this one. The 1000 is also the figure the last check compares the remaining life with.
        officer->setLife(1000);
        officer->setMoney(99999);
        command->setHuman(officer);
        // An ASSERT leaves play() alone, not the test that called it, so a command that is refused
        // here does not stop the commands after it.
        ASSERT_EQ(command->getError(), 0);
        screen->attach(command);
        driver.settle();
        // A command without a dialog is started with nullptr, which makes an empty function that
        // tests false; its event is then expected straight away.
        if (inDialog) {
            inDialog();
            driver.settle();
        }
        ASSERT_TRUE(driver.isShown("EventMessage"));
        EXPECT_NE(driver.text("EventMessage/Panel/MessageBox/Text"), "");
        // The limit of 20 taps keeps an event that does not close from hanging the test. The
        // parent() check after the loop then shows whether the command really ended.
        for (int taps = 0; taps < 20 && driver.isShown("EventMessage"); ++taps) {
            ASSERT_TRUE(driver.tap("EventMessage/Panel"));
            driver.settle();
        }
        driver.settle();
        EXPECT_EQ(command->parent(), nullptr);
        // Compares in both directions: a charged command must have lowered the life below 1000,
        // and an uncharged one must have left it there.
        EXPECT_EQ(officer->getLife() < 1000, charged);
    }
    void submit(const std::string& dialog) { EXPECT_TRUE(driver.tap(dialog + "/Panel/SubmitButton")); }

    stage::RetainVector<Command::Command> kept;
};

TEST_F(ShippedCommandsTest, EachCommandRunsOnThePlayersAndTheComputersPath) {
    ASSERT_NE(startNewGame(1), nullptr);
    DatabasePipe* pipe = screen->getPipe();
    for (int id : {50000, 50001, 50002, 50007, 50009, 50010, 50012, 50015, 50017, 50018, 50019, 5000}) {
        EXPECT_NE(pipe->getGameEventDatabase()->getGameEventByID(id), nullptr) << id;
    }
    std::vector<std::string> errors;
    screen->getCommandErrorMessage(&errors);
    // One text for each error code from 0 to 7. The size is asserted first, as a short list would
    // otherwise pass the loop below.
    ASSERT_EQ(errors.size(), 8u);
    for (const std::string& text : errors) {
        EXPECT_NE(text, "");
    }

    // The player guards a castle of his nation that is not its ruler's.
    Human::Human* officer = player();
    Castle::Castle* seat = nullptr;
    for (int i = 0; i < pipe->getCastleDatabase()->getCount(); ++i) {
        Castle::Castle* castle = pipe->getCastleDatabase()->getCastle(static_cast<unsigned>(i));
        if (castle->getNationID() == officer->getMasterID() &&
            castle->getCastleID() != officer->getCastleID()) {
            seat = castle;
            break;
        }
    }
    ASSERT_NE(seat, nullptr);
    // A castle may have no master, hence the null test. The former one becomes NORMAL, so that he
    // does not keep the GUARDIAN post of a castle he no longer masters.
    if (Human::Human* before = pipe->getHumanDatabase()->getHumanByID(seat->getCastleMasterID())) {
        before->setPost(Human::NORMAL);
    }
    // The link between castle and guardian is stored on both sides, so the castle's master, the
    // officer's castle and his post are changed together. The castle commands below depend on it.
    seat->setCastleMasterID(officer->getHumanID());
    officer->setCastleID(seat->getCastleID());
    officer->setPost(Human::GUARDIAN);

    play(Command::ChangeTax::create(), [&] {
        EXPECT_TRUE(driver.slide("TaxSetting/Panel/Background/TaxBack/TaxBar", 45));
        submit("TaxSetting");
    });
    EXPECT_EQ(seat->getTaxRate(), 45);
    play(Command::Build::create(), [&] {
        EXPECT_EQ(driver.text("CastleBuild/Panel/Background/BuildBack/BuildIcon4/Panel/Text"),
                  screen->getCastleBuildName(Castle::TOWN_OTHER));
        EXPECT_NE(screen->getCastleBuildName(Castle::TOWN_OTHER), "");
        submit("CastleBuild");
    });
    play(Command::BuildAdvise::create(), [&] { submit("Government"); });
    play(Command::DurabilityUp::create(), nullptr);
    play(Command::Trade::create(), [&] {
        EXPECT_NE(driver.text("Trade/Panel/Background/LabelBack/Text"), "");
        EXPECT_NE(driver.text("Trade/Panel/Background/FrameBack/Text"), "");
        submit("Trade");
    });
    play(Command::CommanderPlan::create(Command::CommanderPlanType::POLICY), nullptr);
    play(Command::CommanderPlan::create(Command::CommanderPlanType::DEFENSE), nullptr);
    for (auto type :
         {Command::StatusUpType::POWER, Command::StatusUpType::INTELLECT, Command::StatusUpType::DIPLOMACY}) {
        play(Command::StatusUp::create(type), nullptr);
    }
    // A failed rebellion charges nothing.
    srand48(1);
    // Works out the outcome beforehand from the first draw after the seed. The divisions are
    // whole: intellect 85 and luck 60 give 10 + 4 + 2 = 16, so draws 16 to 99 fail and 0 to 15
    // succeed.
    const bool fails = lrand48() % 100 >= 10 + officer->getIntellect() / 20 + officer->getLuck() / 25;
    // Seeding again lets the command start from the same sequence as the prediction above, which
    // has already used up one draw.
    srand48(1);
    play(Command::Rebellion::create(), nullptr, !fails);

    // The computer's path, for officers of another nation who guard castles.
    std::vector<Human::Human*> guards;
    for (int i = 0; i < pipe->getCastleDatabase()->getCount(); ++i) {
        Castle::Castle* castle = pipe->getCastleDatabase()->getCastle(static_cast<unsigned>(i));
        Human::Human* master = pipe->getHumanDatabase()->getHumanByID(castle->getCastleMasterID());
        // Leaves out castles whose master is not found, and the player's officer, who became
        // master of the seat above.
        if (master != nullptr && master != officer) {
            guards.push_back(master);
        }
    }
    ASSERT_FALSE(guards.empty());
    Human::Human* guard = guards.front();
    using Make = std::function<Command::Command*()>;
    // Factories instead of finished commands, so each one is created just before its run. Build
    // gets its two towns set by hand, since no dialog is there to choose them. The rebellion stays
    // last, because its success changes whom the officer serves.
    const Make makers[] = {
        [] { return Command::ChangeTax::create(); },
        [] {
            Command::Build* build = Command::Build::create();
            build->setTown1(Castle::TOWN_MILITARY);
            build->setTown2(Castle::TOWN_OTHER);
            return build;
        },
        [] { return Command::BuildAdvise::create(); },
        [] { return Command::DurabilityUp::create(); },
        [] { return Command::Trade::create(); },
        [] { return Command::CommanderPlan::create(Command::CommanderPlanType::POLICY); },
        [] { return Command::CommanderPlan::create(Command::CommanderPlanType::DEFENSE); },
        [] { return Command::StatusUp::create(Command::StatusUpType::POWER); },
        [] { return Command::Rebellion::create(); },
    };
    for (const Make& make : makers) {
        // Life and money are refilled here too, so that no command is refused for what the ones
        // before it cost.
        guard->setLife(1000);
        guard->setMoney(99999);
        Command::Command* command = make();
        command->setHuman(guard);
        ASSERT_EQ(command->getError(), 0);
        command->executeAI();
        // On this path the command must not hang in the scene tree, and the player must not be
        // shown an event for it.
        EXPECT_EQ(command->parent(), nullptr);
        EXPECT_FALSE(driver.isShown("EventMessage"));
    }
}

} // namespace
