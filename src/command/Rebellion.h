#pragma once

#include "command/Command.h"

namespace Holvaren::Qel::Command {

// The officer rises against his lord (event 50007): a draw on intellect and luck sets the event's group, 0
// success and 1 failure. A success commits the event, whose effect founds the rebel's nation; a failure makes
// him masterless at a castle drawn among all and charges nothing.
class Rebellion : public Command {
public:
    static Rebellion* create();

    bool init() override;
    // The draw and its outcome, without save or dialog.
    void executeAI() override;
    // The draw and its outcome, the save, then the event's pages of that outcome.
    void phaseFirst() override;
    void phaseSecond() override {}
    void phaseExecute() override {}
    // Event 50007, looked up once; its group is the command's to set, never drawn.
    GameEvent::GameEvent* getCommandEvent() override;
    // 3 when the officer's nation holds exactly one castle; then the costs of the success group (the only one
    // ever charged), with the life as the event charges it: a cost equal to his life or money passes.
    int getError() override;

    virtual void executeRebbelion(GameEvent::GameEvent* event);

private:
    // Sets the group by the draw and applies the outcome; false without the event.
    bool drawAndExecute();

    GameEvent::GameEvent* mRebellionEvent = nullptr;
};

} // namespace Holvaren::Qel::Command
