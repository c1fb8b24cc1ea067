#include "stage/actions/Invoke.h"

namespace stage {

Invoke* Invoke::create(std::function<void()> function) {
    auto* action = new Invoke(std::move(function));
    action->autorelease();
    return action;
}

void Invoke::start(Node* target) {
    Action::start(target);
    mDone = false;
}

void Invoke::step(float) {
    if (mDone) {
        return;
    }
    mDone = true;
    // The call may destroy what owns this action or re-arm it: work on a copy.
    const std::function<void()> function = mFunction;
    if (function) {
        function();
    }
}

} // namespace stage
