#pragma once

#include "stage/actions/Action.h"

namespace stage {

// Opacity from its value when the action starts to `opacity`, linear over `seconds`.
class OpacityTo : public TimedAction {
public:
    static OpacityTo* create(float seconds, int opacity);
    static OpacityTo* fadeIn(float seconds) { return create(seconds, 255); }
    static OpacityTo* fadeOut(float seconds) { return create(seconds, 0); }

    void start(Node* target) override;

protected:
    OpacityTo(float seconds, int opacity);
    void update(float progress) override;

private:
    int mFrom = 255;
    int mTo;
};

} // namespace stage
