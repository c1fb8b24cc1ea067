#pragma once

#include "stage/actions/Action.h"

namespace stage {

// Blinks the node `times` times within `seconds`: each of the `times` equal slices shows the node toggled in
// its first half and as it was in its second. The visibility the node had at the start is restored at the
// end, and when the action is stopped early, but only while the node's visibility is still the blink's own:
// once something else sets it (a panel hidden for good during the blink, even while the blink hides it),
// the blink leaves the node alone.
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
    // False, and the blink lets go, once the node's visibility is no longer the blink's own.
    bool stillOwned();

    int mTimes;
    bool mOriginal = true;
    unsigned mWrites = 0; // the node's visibility writes after the blink's last
    bool mActive = false;
};

} // namespace stage
