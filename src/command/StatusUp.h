#pragma once

#include "command/Command.h"

namespace Holvaren::Qel::Command {

// Which training; each value is also the id of its event.
enum class StatusUpType : int32_t {
    POWER = 50000,
    INTELLECT = 50001,
    DIPLOMACY = 50002,
};

// Trains the officer: its whole effect is the training event.
class StatusUp : public Command {
public:
    static StatusUp* create(StatusUpType type);

    // Commits at once.
    void executeAI() override;
    void phaseFirst() override;
    void phaseSecond() override;
    void phaseExecute() override {}
    GameEvent::GameEvent* getCommandEvent() override;

    virtual bool init(StatusUpType type);

    StatusUpType getStatusUpType() const { return mStatusUpType; }

private:
    using Command::init;

    StatusUpType mStatusUpType = StatusUpType::POWER;
};

} // namespace Holvaren::Qel::Command
