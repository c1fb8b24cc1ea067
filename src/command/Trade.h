#pragma once

#include "command/Command.h"

namespace Holvaren::Qel::Command {

// Chooses the trade castle of the officer's nation (event 50010).
class Trade : public Command {
public:
    static Trade* create();

    bool init() override;
    // The castle of the nation with the highest trade rate x goods (the first of equals, none at 0); commits
    // only when that changes the nation's trade castle.
    void executeAI() override;
    void phaseFirst() override;
    void phaseSecond() override;
    void phaseExecute() override {}
    GameEvent::GameEvent* getCommandEvent() override;
};

} // namespace Holvaren::Qel::Command
