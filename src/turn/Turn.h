#pragma once

#include "ui/Object.h"

namespace Holvaren::Qel::Human {
class Human;
}

namespace Holvaren::Qel::Turn {

// One officer's turn within the month. The turn manager starts it with initTurn, drives it with execute and
// asks isEnd whether it is over.
class Turn : public Object {
public:
    virtual void initTurn(Human::Human* human);
    virtual void execute() {}
    virtual bool isEnd() { return mEnded; }

    void end() { mEnded = true; }
    Human::Human* getHuman() const { return mHuman; }
    // Scrolls the main map to the castle's button; a castle, map or button that is missing leaves it alone.
    void jumpToCastle(int castleID);

protected:
    // Not owned: the officer database holds him.
    Human::Human* mHuman = nullptr;
    bool mEnded = false;
};

} // namespace Holvaren::Qel::Turn
