/*
 * Starting a turn clears the ended flag, so an object used before can run again.
 */
#include "turn/Turn.h"

#include "util/MapScroller.h"

namespace Holvaren::Qel::Turn {

void Turn::initTurn(Human::Human* human) {
    mHuman = human;
    mEnded = false;
}

void Turn::jumpToCastle(int castleID) {
    Util::MapScroller::jumpToCastle(castleID);
}

} // namespace Holvaren::Qel::Turn
