#pragma once

#include <vector>

#include "command/Command.h"

namespace Holvaren::Qel::Command {

// Names an enemy castle next to the nation as its attack target (value 6), which its computer ruler then
// attacks first (event 50011). A ruling player hears of any such advice.
class AttackAdvise : public Command {
public:
    static AttackAdvise* create();

    bool init() override;
    // Against the border castle with the most soldiers: its weakest non-allied neighbour, when not stronger.
    void executeAI() override;
    // The castle dialog with the non-allied castles next to the nation.
    void phaseFirst() override;
    void phaseSecond() override {}
    void phaseExecute() override;
    GameEvent::GameEvent* getCommandEvent() override;

    Castle::Castle* getTargetCastle() const { return mTargetCastle; }

private:
    // Records the target in the nation's list and tells a ruling player.
    void recordTarget(Castle::Castle* target);

    Castle::Castle* mTargetCastle = nullptr;
    std::vector<Castle::Castle*> mCastles;
};

} // namespace Holvaren::Qel::Command
