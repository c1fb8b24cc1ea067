#pragma once

#include "stage/actions/Action.h"

namespace stage {

// Does nothing for `seconds`; a member of a chain to delay what follows.
class Wait : public TimedAction {
public:
    static Wait* create(float seconds);

protected:
    explicit Wait(float seconds) : TimedAction(seconds) {}
    void update(float) override {}
};

} // namespace stage
