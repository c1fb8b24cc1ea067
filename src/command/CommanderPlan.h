#pragma once

#include "command/Command.h"

namespace Holvaren::Qel::Command {

// Which plan a commander makes; the values are the sub-menu's, not event ids.
enum class CommanderPlanType : int32_t {
    POLICY = 50010,  // a government commander's plan, event 50018
    DEFENSE = 50011, // a military commander's plan, event 50019
};

// A commander's plan: its whole effect is its event, whose group is drawn when the command is made.
class CommanderPlan : public Command {
public:
    static CommanderPlan* create(CommanderPlanType type);

    // Commits at once.
    void executeAI() override;
    void phaseFirst() override;
    void phaseSecond() override;
    void phaseExecute() override {}
    GameEvent::GameEvent* getCommandEvent() override;

    virtual bool init(CommanderPlanType type);

    CommanderPlanType getPlanType() const { return mPlanType; }

private:
    using Command::init;

    CommanderPlanType mPlanType = CommanderPlanType::POLICY;
};

} // namespace Holvaren::Qel::Command
