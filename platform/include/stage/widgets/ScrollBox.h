#pragma once

#include "stage/widgets/Control.h"

namespace stage {

// Scroll view: its children sit on an inner area that scrolls; they are reached by name directly. The scroll
// position is kept as horizontal and vertical percents (0 = left / top). Touch is on from creation.
class ScrollBox : public Control {
public:
    static ScrollBox* create();

    // The inner area; never smaller than the view's content size.
    Size getInnerSize() const;
    void setInnerSize(Size size) { mInnerSize = size; }
    // Clamped to 0..100, no animation; a NaN goes to 0.
    void jumpToHorizontalPercent(float percent);
    void jumpToVerticalPercent(float percent);
    float horizontalPercent() const { return mHorizontal; }
    float verticalPercent() const { return mVertical; }
    void setScrollBarEnabled(bool enabled) { mScrollBar = enabled; }
    bool isScrollBarEnabled() const { return mScrollBar; }

    bool reactsToTouch() const override { return true; }

protected:
    ScrollBox() { setTouchEnabled(true); }

private:
    Size mInnerSize;
    float mHorizontal = 0.0f;
    float mVertical = 0.0f;
    bool mScrollBar = true;
};

} // namespace stage
