#pragma once

#include <vector>

#include "command/Command.h"

namespace Holvaren::Qel::Command {

// Makes another nation an ally (event 50016); the alliance ends every siege of the ally's castles.
class Aliance : public Command {
public:
    static Aliance* create();

    bool init() override;
    // The shared costs, then 6 when no other nation is related above 79.
    int getError() override;
    // Allies with the computer's choice only above 89; the command is spent either way.
    void executeAI() override;
    // The nation dialog with the nations related above 79.
    void phaseFirst() override;
    void phaseSecond() override {}
    void phaseExecute() override;
    GameEvent::GameEvent* getCommandEvent() override;

    void executeAliance(int other);

    Nation::Nation* getTarget() const { return mTarget; }

private:
    Nation::Nation* mTarget = nullptr;
    std::vector<Nation::Nation*> mNations;
};

} // namespace Holvaren::Qel::Command
