/*
 * Holds a text with its colour and alignment for other code to read back; the setters store the
 * value and do nothing else.
 */
#pragma once

#include <string>

#include "stage/widgets/Control.h"

namespace stage {

class TextLabel : public Control {
public:
    static TextLabel* create(const std::string& text = "");

    void setText(const std::string& text) { mText = text; }
    const std::string& getText() const { return mText; }
    // An RGB colour is opaque.
    void setTextColor(Rgb color) { mTextColor = Rgba{color.r, color.g, color.b, 255}; }
    void setTextColor(Rgba color) { mTextColor = color; }
    Rgba getTextColor() const { return mTextColor; }
    void setAlignment(Align align) { mAlign = align; }
    Align getAlignment() const { return mAlign; }

protected:
    // Unlike TextInput, touch is not switched on here, so a label takes touches after
    // setTouchEnabled(true) and a listener.
    TextLabel() = default;

private:
    std::string mText;
    Rgba mTextColor;
    Align mAlign = Align::Left;
};

} // namespace stage
