/*
 * Blinks a node by switching its visibility, then puts back the state it had at the start. It
 * remembers the node's count of visibility writes, and gives up for good once another writer has
 * changed that count.
 */
#include "stage/actions/Flash.h"

#include <cmath>

#include "stage/scene/Node.h"

namespace stage {

Flash* Flash::create(float seconds, int times) {
    auto* action = new Flash(seconds, times);
    action->autorelease();
    return action;
}

void Flash::start(Node* target) {
    TimedAction::start(target);
    mOriginal = target != nullptr ? target->isVisible() : true;
    mWrites = target != nullptr ? target->visibilityWrites() : 0;
    mActive = target != nullptr;
}

void Flash::stop() {
    // Must come before the base stop, which clears the target that show needs.
    if (mActive && stillOwned()) {
        show(mOriginal);
        mActive = false;
    }
    TimedAction::stop();
}

void Flash::update(float progress) {
    if (!mActive || !stillOwned()) {
        return;
    }
    if (progress >= 1.0f) {
        show(mOriginal);
        mActive = false;
        return;
    }
    const float slice = 1.0f / static_cast<float>(mTimes);
    // Each slice starts with the switched state. With two times a slice is 0.5, so progress 0.1
    // and 0.6 are switched while 0.3 and 0.8 show the original.
    const bool toggled = std::fmod(progress, slice) < slice / 2.0f;
    show(toggled ? !mOriginal : mOriginal);
}

bool Flash::stillOwned() {
    if (target() == nullptr || target()->visibilityWrites() != mWrites) {
        mActive = false;
    }
    return mActive;
}

void Flash::show(bool visible) {
    // Only on a change: screens override setVisible with work of their own.
    if (target() != nullptr && target()->isVisible() != visible) {
        target()->setVisible(visible);
        // Takes in its own write, which stillOwned would otherwise mistake for someone else's.
        mWrites = target()->visibilityWrites();
    }
}

} // namespace stage
