#pragma once

#include "ui/Object.h"

namespace Holvaren::Qel::Icon {

// A castle's picture: the bound node's own children are the castle pictures in picture order.
class CastleIcon : public Object {
public:
    // Null when the widget's own initialisation fails; otherwise autoreleased.
    static CastleIcon* create(stage::Node* node, int picture);

    virtual bool init(stage::Node* node, int picture);

    // Shows picture number picture (from 1) and hides the others; 0 or a number past the last shows none.
    void setCastle(int picture);

private:
    stage::Node* mNode = nullptr;
};

} // namespace Holvaren::Qel::Icon
