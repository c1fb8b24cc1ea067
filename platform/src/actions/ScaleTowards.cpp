/*
 * Moves a node's scale evenly from its value at start to a goal; from 1 to 2, progress 0.25 gives
 * 1.25. The last update writes the goal itself, free of rounding error.
 */
#include "stage/actions/ScaleTowards.h"

#include "stage/scene/Node.h"

namespace stage {

ScaleTowards* ScaleTowards::create(float seconds, float scale) {
    auto* action = new ScaleTowards(seconds, scale);
    action->autorelease();
    return action;
}

void ScaleTowards::start(Node* target) {
    TimedAction::start(target);
    mFrom = target != nullptr ? target->getScale() : 1.0f;
}

void ScaleTowards::update(float progress) {
    if (target() == nullptr) {
        return;
    }
    target()->setScale(progress >= 1.0f ? mTo : mFrom + (mTo - mFrom) * progress);
}

} // namespace stage
