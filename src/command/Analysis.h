#pragma once

#include <vector>

#include "command/Command.h"

namespace Holvaren::Qel::Command {

// The player's officer studies an officer of his castle or of a castle next to it whose details are hidden
// to him; event 50004 decides what he learns. The command books the event's money itself. Only the player
// analyses; the computer side is the base's empty executeAI.
class Analysis : public Command {
public:
    static constexpr int kEventID = 50004;

    static Analysis* create();
    bool init() override;

    // Builds the candidates and opens the officer pick list.
    void phaseFirst() override;
    // Waits for a dialog.
    void phaseSecond() override {}
    // Shows the event.
    void phaseExecute() override;
    GameEvent::GameEvent* getCommandEvent() override;

    // The pick list's answer: an officer moves the command on to its event; null changes nothing.
    void choose(Human::Human* target);

    // Officers of the player's castle other than himself, and of the castles next to it, whose details he
    // may still analyse; replaces *out.
    static void createCandidates(DatabasePipe* pipe, Human::Human* player, std::vector<Human::Human*>* out);
    // The money the command books for a "MONEY" amount: the analysis skill (target 6) lowers a cost by its
    // value in percent and raises a gain by it. The cost check compares the same amount.
    static int getBookedMoney(DatabasePipe* pipe, const Human::Human* player, int amount);

    const std::vector<Human::Human*>& getCandidates() const { return mCandidates; }
    Human::Human* getTarget() const { return mTarget; }

protected:
    int getMoneyCost(const GameEvent::EVENT_RESULT_ACTION& action) override;

private:
    void onEventClosed();

    Human::Human* mTarget = nullptr;
    // Read by the pick list while it shows.
    std::vector<Human::Human*> mCandidates;
};

} // namespace Holvaren::Qel::Command
