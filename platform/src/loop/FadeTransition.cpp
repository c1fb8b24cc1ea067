/*
 * Times a fade between two scenes and keeps both alive by holding a count on each until its own
 * destruction. The caller feeds it time through advance and asks isFinished; either scene may be
 * null.
 */
#include "stage/loop/FadeTransition.h"

#include <algorithm>

#include "stage/actions/Action.h"
#include "stage/scene/SceneRoot.h"

namespace stage {

FadeTransition* FadeTransition::create(float seconds, SceneRoot* from, SceneRoot* to, Rgb color) {
    auto* fade = new FadeTransition();
    if (!fade->init()) {
        delete fade;
        return nullptr;
    }
    // A NaN is no time too: a fade that never ended would block every touch.
    fade->mSeconds = seconds > 0.0f ? seconds : 0.0f;
    fade->mFrom = from;
    fade->mTo = to;
    if (from != nullptr) {
        from->retain();
    }
    if (to != nullptr) {
        to->retain();
    }
    fade->setColor(color);
    fade->autorelease();
    return fade;
}

FadeTransition::~FadeTransition() {
    if (mFrom != nullptr) {
        mFrom->release();
    }
    if (mTo != nullptr) {
        mTo->release();
    }
}

float FadeTransition::progress() const {
    // Keeps the division below from a zero length; a fade of 2 seconds gives 0.25 after 0.5.
    if (mSeconds <= 0.0f) {
        return 1.0f;
    }
    return static_cast<float>(std::min(1.0, mElapsed / mSeconds));
}

bool FadeTransition::isFinished() const {
    // The tolerance absorbs rounding in the summed steps.
    return mElapsed + Action::kTimeEpsilon >= mSeconds;
}

void FadeTransition::advance(float dt) {
    // Also ignores a NaN, which would spoil the sum for good.
    if (dt > 0.0f) {
        mElapsed += dt;
    }
}

} // namespace stage
