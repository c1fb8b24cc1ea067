#pragma once

#include "command/Command.h"

namespace Holvaren::Qel::Command {

// Repairs the walls of the castle the officer is master of (event 50017). The player's path commits first
// and repairs after, so what the event does to the officer counts in the repair; the computer repairs first.
class DurabilityUp : public Command {
public:
    static DurabilityUp* create();

    bool init() override;
    void executeAI() override;
    // An officer without a castle leaves at once, unsaved.
    void phaseFirst() override;
    void phaseSecond() override;
    void phaseExecute() override {}
    GameEvent::GameEvent* getCommandEvent() override;

    // 5 + economy / 10 + intellect / 20 + luck / 25 of the officer.
    virtual int getDurabilityValue();
};

} // namespace Holvaren::Qel::Command
