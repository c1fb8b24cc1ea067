/*
 * Holds a whole percent from 0 to 100 and reports touches and drags to one listener.
 */
#include "stage/widgets/PercentSlider.h"

#include <algorithm>

namespace stage {

PercentSlider* PercentSlider::create(int percent) {
    auto* widget = new PercentSlider();
    if (!widget->init()) {
        delete widget;
        return nullptr;
    }
    widget->setPercent(percent);
    widget->autorelease();
    return widget;
}

// Does not call the listener; dragTo() does.
void PercentSlider::setPercent(int percent) {
    mPercent = std::clamp(percent, 0, 100);
}

void PercentSlider::dragTo(int percent) {
    // Stored before the event, so the listener reads the new value: dragTo(120) reports with 100
    // set.
    setPercent(percent);
    fire(SliderEvent::PercentChanged);
}

void PercentSlider::onTouch(TouchPhase phase) {
    switch (phase) {
    case TouchPhase::Began:
        fire(SliderEvent::Pressed);
        break;
    case TouchPhase::Ended:
        fire(SliderEvent::Released);
        break;
    case TouchPhase::Cancelled:
        fire(SliderEvent::Cancelled);
        break;
    case TouchPhase::Moved:
        break;
    }
}

void PercentSlider::fire(SliderEvent event) {
    // Calling a copy lets the listener replace itself while it runs.
    const SliderListener listener = mSliderListener;
    if (listener) {
        listener(this, event);
    }
}

} // namespace stage
