/*
 * Creates an autoreleased label showing the given text, or null when init() fails.
 */
#include "stage/widgets/TextLabel.h"

namespace stage {

TextLabel* TextLabel::create(const std::string& text) {
    auto* widget = new TextLabel();
    if (!widget->init()) {
        delete widget;
        return nullptr;
    }
    widget->setText(text);
    widget->autorelease();
    return widget;
}

} // namespace stage
