#pragma once

#include <vector>

#include "command/Command.h"

namespace Holvaren::Qel::Command {

// Moves an officer to another castle (event 50008): the player picks one, a computer officer moves by the
// rule of his post.
class Move : public Command {
public:
    static Move* create();

    bool init() override;
    // The shared costs, then 5 at war, then (the player's officer only) 7 with no castle to go to.
    int getError() override;
    // Refills the castles the officer may go to: his nation's (every castle without a post) but his own.
    void getCanMoveCastle();
    void executeAI() override;
    void phaseFirst() override;
    void phaseSecond() override;
    void phaseExecute() override {}
    GameEvent::GameEvent* getCommandEvent() override;

    const std::vector<Castle::Castle*>& getCanMoveCastles() const { return mCanMoveCastles; }

private:
    std::vector<Castle::Castle*> mCanMoveCastles;
    Castle::Castle* mMoveCastle = nullptr;
};

} // namespace Holvaren::Qel::Command
