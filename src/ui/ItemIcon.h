#pragma once

#include "ui/Object.h"

namespace Holvaren::Qel::Icon {

// An item's picture: "Panel" holds the pictures "Image<number>".
class ItemIcon : public Object {
public:
    // Null when the widget's own initialisation fails; otherwise autoreleased.
    static ItemIcon* create(stage::Node* node, int picture);

    virtual bool init(stage::Node* node, int picture);

    // Shows "Panel/Image<picture>" when there is one and hides the other pictures (an empty slot passes 0;
    // the shipped cells have no "Image0").
    void setItem(int picture);

private:
    stage::Node* mNode = nullptr;
};

} // namespace Holvaren::Qel::Icon
