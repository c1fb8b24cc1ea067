/*
 * Moves a node's opacity in a straight line from its value at start to a given one.
 */
#include "stage/actions/OpacityTo.h"

#include <algorithm>
#include <cmath>

#include "stage/scene/Node.h"

namespace stage {

OpacityTo* OpacityTo::create(float seconds, int opacity) {
    auto* action = new OpacityTo(seconds, opacity);
    action->autorelease();
    return action;
}

OpacityTo::OpacityTo(float seconds, int opacity) : TimedAction(seconds), mTo(std::clamp(opacity, 0, 255)) {}

void OpacityTo::start(Node* target) {
    TimedAction::start(target);
    // Read at start and not at creation, so inside a chain it picks up what earlier members left.
    mFrom = target != nullptr ? target->getOpacity() : 255;
}

void OpacityTo::update(float progress) {
    if (target() == nullptr) {
        return;
    }
    const float value = static_cast<float>(mFrom) + static_cast<float>(mTo - mFrom) * progress;
    // From 255 to 0, progress 0.5 gives 127.5, rounded to 128. The end writes the goal itself.
    target()->setOpacity(progress >= 1.0f ? mTo : static_cast<int>(std::lround(value)));
}

} // namespace stage
