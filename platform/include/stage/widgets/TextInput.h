#pragma once

#include <string>

#include "stage/widgets/Control.h"

namespace stage {

// Text field: holds what the player typed (the router's `type`), or what the layout or code put there.
class TextInput : public Control {
public:
    static TextInput* create(const std::string& text = "");

    void setText(const std::string& text) { mText = text; }
    const std::string& getText() const { return mText; }
    void setPlaceholder(const std::string& text) { mPlaceholder = text; }
    const std::string& getPlaceholder() const { return mPlaceholder; }
    void setTextColor(Rgb color) { mTextColor = Rgba{color.r, color.g, color.b, 255}; }
    void setTextColor(Rgba color) { mTextColor = color; }
    Rgba getTextColor() const { return mTextColor; }
    void setAlignment(Align align) { mAlign = align; }
    Align getAlignment() const { return mAlign; }

    bool reactsToTouch() const override { return true; }

protected:
    TextInput() { setTouchEnabled(true); }

private:
    std::string mText;
    std::string mPlaceholder;
    Rgba mTextColor;
    Align mAlign = Align::Left;
};

} // namespace stage
