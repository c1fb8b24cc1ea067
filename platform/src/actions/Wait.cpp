/*
 * Makes an autoreleased action from a number of seconds.
 */
#include "stage/actions/Wait.h"

namespace stage {

Wait* Wait::create(float seconds) {
    auto* action = new Wait(seconds);
    action->autorelease();
    return action;
}

} // namespace stage
