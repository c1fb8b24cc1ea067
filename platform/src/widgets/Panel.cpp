/*
 * Creates an autoreleased panel, or returns null when its init() fails.
 */
#include "stage/widgets/Panel.h"

namespace stage {

Panel* Panel::create() {
    auto* widget = new Panel();
    if (!widget->init()) {
        delete widget;
        return nullptr;
    }
    widget->autorelease();
    return widget;
}

} // namespace stage
