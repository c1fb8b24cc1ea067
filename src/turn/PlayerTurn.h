#pragma once

#include "turn/Turn.h"

namespace Holvaren::Qel::Turn {

// The player's officer's turn. Its start checks his end, saves, scrolls the map to him, unlocks the menu and
// offers him the month's event (change of post, invitation, mission, guardian's order); the menu's rest ends
// it.
class PlayerTurn : public Turn {
public:
    static PlayerTurn* create();

    void initTurn(Human::Human* human) override;
    virtual void startMission(Human::Human* human);
    virtual void startOrderGuardian(Human::Human* human);

    void changePostEvent(Human::Human* human);
    void inviteNationEvent(Human::Human* human);

private:
    PlayerTurn() = default;
};

} // namespace Holvaren::Qel::Turn
