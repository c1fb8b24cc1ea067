/*
 * Creates an autoreleased button with its title set, or returns null when init() fails.
 */
#include "stage/widgets/PushButton.h"

namespace stage {

PushButton* PushButton::create(const std::string& title) {
    auto* widget = new PushButton();
    if (!widget->init()) {
        delete widget;
        return nullptr;
    }
    widget->setTitle(title);
    widget->autorelease();
    return widget;
}

} // namespace stage
