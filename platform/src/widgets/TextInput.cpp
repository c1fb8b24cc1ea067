/*
 * Creates an autoreleased text field holding the given text, or null when init() fails.
 */
#include "stage/widgets/TextInput.h"

namespace stage {

TextInput* TextInput::create(const std::string& text) {
    auto* widget = new TextInput();
    if (!widget->init()) {
        delete widget;
        return nullptr;
    }
    widget->setText(text);
    widget->autorelease();
    return widget;
}

} // namespace stage
