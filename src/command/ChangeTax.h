#pragma once

#include "command/Command.h"

namespace Holvaren::Qel::Command {

// Sets the tax rate of the castle the officer is master of (event 50012).
class ChangeTax : public Command {
public:
    static ChangeTax* create();

    bool init() override;
    // The rate from the officer's economy and the castle's dissatisfaction, then the commit; nothing without
    // a castle.
    void executeAI() override;
    // The tax dialog on the officer's castle; an officer without a castle leaves at once, unsaved.
    void phaseFirst() override;
    void phaseSecond() override;
    void phaseExecute() override {}
    GameEvent::GameEvent* getCommandEvent() override;

    // The rate a slider's percent stores: clamped to 0..100 (NaN gives 0).
    static uint8_t toTaxRate(float percent);
};

} // namespace Holvaren::Qel::Command
