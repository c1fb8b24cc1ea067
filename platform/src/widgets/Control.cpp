#include "stage/widgets/Control.h"

namespace stage {

Control* Control::create() {
    auto* control = new Control();
    if (control->init()) {
        control->autorelease();
        return control;
    }
    delete control;
    return nullptr;
}

void Control::deliverTouch(TouchPhase phase) {
    onTouch(phase);
    // The listener may replace itself or destroy its widget's owner: call a copy.
    const TouchListener listener = mTouchListener;
    if (listener) {
        listener(this, phase);
    }
}

} // namespace stage
