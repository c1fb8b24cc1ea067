/*
 * Trains an officer through the event whose id is the training type's value: a computer officer
 * commits it directly, the player sees its dialog first.
 */
#include "command/StatusUp.h"

namespace Holvaren::Qel::Command {

StatusUp* StatusUp::create(StatusUpType type) {
    auto* command = new StatusUp();
    if (command->init(type)) {
        command->autorelease();
        return command;
    }
    delete command;
    return nullptr;
}

bool StatusUp::init(StatusUpType type) {
    if (!Command::init()) {
        return false;
    }
    mPhase = PHASE_FIRST;
    mStatusUpType = type;
    return true;
}

GameEvent::GameEvent* StatusUp::getCommandEvent() {
    return lookUpCommandEvent(static_cast<int>(mStatusUpType));
}

void StatusUp::executeAI() {
    commitCommand(getCommandEvent(), mHuman, nullptr);
}

void StatusUp::phaseFirst() {
    mPhase = PHASE_SECOND;
}

void StatusUp::phaseSecond() {
    // phaseExecute is empty, so the command idles in this phase until the dialog's callback
    // finishes it.
    mPhase = PHASE_EXECUTE;
    GameEvent::GameEvent* event = getCommandEvent();
    openEventDialog(event, [this, event] { finishCommand(event, nullptr); });
}

} // namespace Holvaren::Qel::Command
