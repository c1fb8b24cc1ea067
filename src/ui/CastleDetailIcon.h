#pragma once

#include <string>

#include "ui/Object.h"

namespace Holvaren::Qel::Icon {

// A facility cell: "Panel" holds "Text", the selection frame "Frame" and the facility pictures in picture
// order.
class CastleDetailIcon : public Object {
public:
    // Null when the widget's own initialisation fails; otherwise autoreleased.
    static CastleDetailIcon* create(stage::Node* node, int picture);

    virtual bool init(stage::Node* node, int picture);

    // Shows facility picture number picture (from 1), hides the other pictures; "Text" and "Frame" keep
    // their visibility. 0 or a number past the last shows none.
    void setIcon(int picture);
    // Shows "Panel/Text" with text.
    void setString(const std::string& text);
    void setVisibleFrame(bool visible);
    // The icon and its bound node together.
    void setVisible(bool visible) override;

private:
    stage::Node* mNode = nullptr;
};

} // namespace Holvaren::Qel::Icon
