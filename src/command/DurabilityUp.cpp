/*
 * Adds durability to the castle the acting officer is master of and commits the command's event.
 * The player's first frame checks that there is such a castle, the second opens the event dialog,
 * and its closing does the work and ends the command. The computer does both in one call.
 */
#include "command/DurabilityUp.h"

#include "model/castle/Castle.h"
#include "model/human/Human.h"
#include "shell/MainScene.h"
#include "util/Utility.h"

namespace Holvaren::Qel::Command {

namespace {

constexpr int kEventID = 50017;

} // namespace

DurabilityUp* DurabilityUp::create() {
    auto* command = new DurabilityUp();
    if (command->init()) {
        command->autorelease();
        return command;
    }
    delete command;
    return nullptr;
}

bool DurabilityUp::init() {
    if (!Command::init()) {
        return false;
    }
    mPhase = PHASE_FIRST;
    return true;
}

GameEvent::GameEvent* DurabilityUp::getCommandEvent() {
    return lookUpCommandEvent(kEventID);
}

// Each division drops its remainder: economy 75, intellect 60 and luck 50 give 5 + 7 + 3 + 2 = 17.
// Without an officer the base of 5 remains.
int DurabilityUp::getDurabilityValue() {
    if (mHuman == nullptr) {
        return 5;
    }
    return 5 + mHuman->getEconomy() / 10 + mHuman->getIntellect() / 20 + mHuman->getLuck() / 25;
}

void DurabilityUp::executeAI() {
    GameEvent::GameEvent* event = getCommandEvent();
    Castle::Castle* castle = getMasterCastle();
    if (castle == nullptr) {
        return;
    }
    castle->addDurability(getDurabilityValue());
    commitCommand(event, mHuman, nullptr);
}

void DurabilityUp::phaseFirst() {
    if (getMasterCastle() == nullptr) {
        abandon();
        return;
    }
    mPhase = PHASE_SECOND;
}

void DurabilityUp::phaseSecond() {
    // The execute step is empty, so the command idles while the dialog is open.
    mPhase = PHASE_EXECUTE;
    GameEvent::GameEvent* event = getCommandEvent();
    openEventDialog(event, [this, event] {
        // Spells out the steps of finishCommand so that the repair falls between the commit and
        // the header's refresh.
        commitCommand(event, mHuman, nullptr);
        // The castle may have changed hands meanwhile.
        if (Castle::Castle* castle = getMasterCastle()) {
            castle->addDurability(getDurabilityValue());
        }
        if (Scene::MainScene* screen = Util::Utility::runningMainScene()) {
            screen->updateHeader();
        }
        endCommand();
    });
}

} // namespace Holvaren::Qel::Command
