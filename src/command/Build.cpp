/*
 * Changes the two town facilities of the officer's castle and takes the price from the castle's
 * money. The computer sets mTown1 and mTown2 first, and executeAI then applies them and commits.
 * For the player, phaseFirst opens the build dialog, whose callback changes the rows through
 * rebuildRow and moves to PHASE_SECOND, where the event is shown and the command finished. Only
 * the player's way lowers a level.
 */
#include "command/Build.h"

#include "dialog/CastleBuildDialog.h"
#include "model/castle/Castle.h"
#include "shell/MainScene.h"
#include "stage/scene/Watch.h"
#include "util/Utility.h"

namespace Holvaren::Qel::Command {

namespace {

constexpr int kEventID = 50009;

// The player's change of one row: the new facility, the level one lower (at least 1), the price taken.
void rebuildRow(Castle::Castle* castle, int wanted, bool first) {
    const Castle::TownType type = static_cast<Castle::TownType>(wanted);
    if (first) {
        castle->setTown(type);
        // Level 5 becomes 4, while level 1 would give 0 and is held at 1.
        castle->setTown1Level(castle->getTown1Level() - 1 < 1 ? 1 : castle->getTown1Level() - 1);
    } else {
        castle->setTown2(type);
        castle->setTown2Level(castle->getTown2Level() - 1 < 1 ? 1 : castle->getTown2Level() - 1);
    }
    // addMoney takes a signed amount, so the price of the new facility is passed as a negative
    // number.
    castle->addMoney(-Castle::Castle::getBuildCost(wanted));
}

} // namespace

Build* Build::create() {
    auto* command = new Build();
    if (command->init()) {
        command->autorelease();
        return command;
    }
    delete command;
    return nullptr;
}

bool Build::init() {
    if (!Command::init()) {
        return false;
    }
    mPhase = PHASE_FIRST;
    return true;
}

GameEvent::GameEvent* Build::getCommandEvent() {
    return lookUpCommandEvent(kEventID);
}

void Build::executeAI() {
    Castle::Castle* castle = getMasterCastle();
    // An officer without a castle ends here, before the commit.
    if (castle == nullptr) {
        return;
    }
    GameEvent::GameEvent* event = getCommandEvent();
    // A row is paid for only when its facility changes, so asking for the present one costs
    // nothing; when both rows change, both prices are taken.
    if (castle->getTown() != mTown1) {
        castle->addMoney(-Castle::Castle::getBuildCost(mTown1));
        castle->setTown(static_cast<Castle::TownType>(mTown1));
    }
    if (castle->getTown2() != mTown2) {
        castle->addMoney(-Castle::Castle::getBuildCost(mTown2));
        castle->setTown2(static_cast<Castle::TownType>(mTown2));
    }
    commitCommand(event, mHuman, nullptr);
}

void Build::phaseFirst() {
    Scene::MainScene* screen = Util::Utility::runningMainScene();
    Dialog::CastleBuildDialog* dialog = screen != nullptr ? screen->getCastleBuildDialog() : nullptr;
    Castle::Castle* castle = getMasterCastle();
    if (castle == nullptr || dialog == nullptr) {
        abandon();
        return;
    }
    dialog->initDialog(castle);
    stage::Watch<Build> self(this);
    dialog->setCallback([self, castle](int town1, int town2) {
        // If the command is gone by the time the player answers, no row changes and no money is
        // taken.
        Build* command = self.get();
        if (command == nullptr) {
            return;
        }
        if (town1 != castle->getTown()) {
            rebuildRow(castle, town1, true);
        }
        if (town2 != castle->getTown2()) {
            rebuildRow(castle, town2, false);
        }
        // The rows are already changed and paid for at this point, so phaseSecond only has to show
        // the event and finish.
        command->mPhase = PHASE_SECOND;
    });
    dialog->setVisible(true);
    mPhase = PHASE_WAIT;
}

void Build::phaseSecond() {
    mPhase = PHASE_WAIT;
    GameEvent::GameEvent* event = getCommandEvent();
    openEventDialog(event, [this, event] { finishCommand(event, nullptr); });
}

} // namespace Holvaren::Qel::Command
