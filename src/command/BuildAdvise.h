#pragma once

#include "command/Command.h"

namespace Holvaren::Qel::Command {

// Sets the government policy of the castles of the officer's nation (event 50015).
class BuildAdvise : public Command {
public:
    static BuildAdvise* create();

    bool init() override;
    // Border castles get policy 0; each other castle one time in five a new policy, 1 or 2 by a second draw.
    // Always commits.
    void executeAI() override;
    // The policy dialog on the nation's castles; the command then waits in PHASE_SECOND.
    void phaseFirst() override;
    void phaseSecond() override {}
    void phaseExecute() override;
    GameEvent::GameEvent* getCommandEvent() override;
};

} // namespace Holvaren::Qel::Command
