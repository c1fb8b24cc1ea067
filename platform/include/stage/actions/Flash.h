#pragma once

#include "stage/actions/Action.h"

namespace stage {

// Blinks the node `times` times within `seconds`: each of the `times` equal slices shows the node toggled in
// its first half and as it was in its second. The visibility the node had at the start is restored at the
// end, and when the action is stopped early.
class Flash : public TimedAction {
public:
    static Flash* create(float seconds, int times);

    void start(Node* target) override;
    void stop() override;

protected:
    Flash(float seconds, int times) : TimedAction(seconds), mTimes(times < 1 ? 1 : times) {}
    void update(float progress) override;

private:
    void show(bool visible);

    int mTimes;
    bool mOriginal = true;
    bool mActive = false;
};

} // namespace stage
