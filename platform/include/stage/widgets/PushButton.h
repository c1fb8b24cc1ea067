#pragma once

#include <string>

#include "stage/widgets/Control.h"

namespace stage {

// Button with a title. Touch is on from creation.
class PushButton : public Control {
public:
    static PushButton* create(const std::string& title = "");

    void setTitle(const std::string& title) { mTitle = title; }
    const std::string& getTitle() const { return mTitle; }
    void setTitleColor(Rgb color) { mTitleColor = color; }
    Rgb getTitleColor() const { return mTitleColor; }

protected:
    PushButton() { setTouchEnabled(true); }

private:
    std::string mTitle;
    Rgb mTitleColor;
};

} // namespace stage
