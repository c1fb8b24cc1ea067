/*
 * Creates a progress bar whose percent is kept within 0 to 100.
 */
#include "stage/widgets/ProgressBar.h"

#include <algorithm>
#include <cmath>

namespace stage {

ProgressBar* ProgressBar::create(float percent) {
    auto* widget = new ProgressBar();
    if (!widget->init()) {
        delete widget;
        return nullptr;
    }
    widget->setPercent(percent);
    widget->autorelease();
    return widget;
}

void ProgressBar::setPercent(float percent) {
    // NaN becomes 0 here, since std::clamp would let it through.
    mPercent = std::isnan(percent) ? 0.0f : std::clamp(percent, 0.0f, 100.0f);
}

} // namespace stage
