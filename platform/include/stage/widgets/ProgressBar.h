#pragma once

#include "stage/widgets/Control.h"

namespace stage {

// Loading bar. The percent is clamped to 0..100 and a NaN reads as 0, since callers may divide by zero.
class ProgressBar : public Control {
public:
    static ProgressBar* create(float percent = 0.0f);

    void setPercent(float percent);
    float getPercent() const { return mPercent; }

protected:
    ProgressBar() = default;

private:
    float mPercent = 0.0f;
};

} // namespace stage
