/*
 * Keeps a scroll position as two percents and reports an inner area at least as large as the view.
 */
#include "stage/widgets/ScrollBox.h"

#include <algorithm>
#include <cmath>

namespace stage {

namespace {

float clampPercent(float percent) {
    // std::clamp would return NaN unchanged, so it becomes 0 first.
    return std::isnan(percent) ? 0.0f : std::clamp(percent, 0.0f, 100.0f);
}

} // namespace

ScrollBox* ScrollBox::create() {
    auto* widget = new ScrollBox();
    if (!widget->init()) {
        delete widget;
        return nullptr;
    }
    widget->autorelease();
    return widget;
}

Size ScrollBox::getInnerSize() const {
    const Size view = getContentSize();
    // Taken per axis: an inner size of 50x300 in a 100x200 view gives 100x300.
    return Size{std::max(mInnerSize.width, view.width), std::max(mInnerSize.height, view.height)};
}

void ScrollBox::jumpToHorizontalPercent(float percent) {
    mHorizontal = clampPercent(percent);
}

void ScrollBox::jumpToVerticalPercent(float percent) {
    mVertical = clampPercent(percent);
}

} // namespace stage
