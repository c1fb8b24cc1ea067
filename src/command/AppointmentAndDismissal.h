#pragma once

#include <cstdint>
#include <vector>

#include "command/Command.h"

namespace Holvaren::Qel::Command {

enum class AppointmentAndDismissalType : int32_t {
    APPOINTMENT = 0,
    DISMISSAL = 1,
};

// Hires a masterless officer staying at the officer's castle (event 50020) or dismisses one of lower post
// there (event 50021). The officer's castle is the one he is master of, else the one he stays at.
class AppointmentAndDismissal : public Command {
public:
    static AppointmentAndDismissal* create(AppointmentAndDismissalType type);

    virtual bool init(AppointmentAndDismissalType type);
    // The shared costs, then 4 when there is nobody to hire or dismiss.
    int getError() override;
    // The first candidate, never the player's officer.
    void executeAI() override;
    void phaseFirst() override;
    void phaseSecond() override {}
    void phaseExecute() override;
    GameEvent::GameEvent* getCommandEvent() override;

    AppointmentAndDismissalType getType() const { return mType; }
    // Clears the list, then the candidates at the officer's castle.
    void createCandidates(std::vector<Human::Human*>* list);

private:
    using Command::init;

    // The castle the candidates stand at: the one the officer is master of, else his own.
    int candidatesCastleID();

    AppointmentAndDismissalType mType = AppointmentAndDismissalType::APPOINTMENT;
    Human::Human* mChosenHuman = nullptr;
    std::vector<Human::Human*> mCandidates;
};

} // namespace Holvaren::Qel::Command
