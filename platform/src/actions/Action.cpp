/*
 * Holds the target between start and stop, and turns elapsed time into a progress of 0 to 1 for
 * timed actions.
 */
#include "stage/actions/Action.h"

namespace stage {

void Action::start(Node* target) {
    mTarget = target;
}

void Action::stop() {
    mTarget = nullptr;
}

double TimedAction::leftover() const {
    // With a duration of 0.5 and 0.52 elapsed this gives 0.02.
    return mDone && mElapsed > mDuration ? mElapsed - mDuration : 0.0;
}

void TimedAction::start(Node* target) {
    Action::start(target);
    mElapsed = 0.0;
    mDone = false;
}

void TimedAction::step(float dt) {
    if (mDone) {
        return;
    }
    if (dt > 0.0f) {
        mElapsed += dt;
    }
    // Also catches a zero duration, so the division below can't be by zero.
    if (mElapsed + kTimeEpsilon >= mDuration) {
        mDone = true;
        update(1.0f);
        return;
    }
    update(static_cast<float>(mElapsed / mDuration));
}

} // namespace stage
