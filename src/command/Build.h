#pragma once

#include "command/Command.h"

namespace Holvaren::Qel::Command {

// Changes the two town facilities of the castle the officer is master of, paid from the castle's money
// (event 50009).
class Build : public Command {
public:
    static Build* create();

    bool init() override;
    // Builds town1 and town2 (set by the computer turn) where they differ; the levels stay.
    void executeAI() override;
    // The build dialog on the officer's castle; an officer without a castle leaves at once, unsaved.
    void phaseFirst() override;
    void phaseSecond() override;
    void phaseExecute() override {}
    GameEvent::GameEvent* getCommandEvent() override;

    virtual int getTown1() { return mTown1; }
    virtual void setTown1(int town) { mTown1 = town; }
    virtual int getTown2() { return mTown2; }
    virtual void setTown2(int town) { mTown2 = town; }

private:
    int32_t mTown1 = 0;
    int32_t mTown2 = 0;
};

} // namespace Holvaren::Qel::Command
