#pragma once

#include <vector>

#include "command/Command.h"

namespace Holvaren::Qel::Command {

// Raises the relation of the officer's nation with another (event 50013).
class Diplomacy : public Command {
public:
    static Diplomacy* create();

    bool init() override;
    void executeAI() override;
    // The nation dialog with every other nation.
    void phaseFirst() override;
    void phaseSecond() override {}
    void phaseExecute() override;
    GameEvent::GameEvent* getCommandEvent() override;

    // 5 + diplomacy / 20 + intellect / 25, the skill's bonus, 2 more when a draw of 100 is below his luck;
    // at most 100.
    void executeDiplomacy(int own, int other);

    // The computer's choice: the first friendly (80 or more) nation not allied, else the strongest nation
    // stronger than own and not allied; null when none.
    static Nation::Nation* chooseComputerTarget(DatabasePipe* pipe, int own);

    Nation::Nation* getTarget() const { return mTarget; }

private:
    Nation::Nation* mTarget = nullptr;
    std::vector<Nation::Nation*> mNations;
};

} // namespace Holvaren::Qel::Command
