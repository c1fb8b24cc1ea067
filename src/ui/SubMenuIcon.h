#pragma once

#include <cstdint>

#include "ui/Object.h"

namespace stage {
class Panel;
class PushButton;
} // namespace stage

namespace Holvaren::Qel::Icon {

// A sub-menu entry of the command menu: the bound node's first child "Panel" holds one button per sub-menu
// id, in id order.
class SubMenuIcon : public Object {
public:
    // Null when the widget's own initialisation fails; otherwise autoreleased.
    static SubMenuIcon* create(stage::Node* node, int subMenuID);

    virtual bool init(stage::Node* node, int subMenuID);

    // Keeps the id and shows the child at that position of the first child (every child counted), hiding
    // the others. A node without a first child shows nothing.
    void setSubMenu(int subMenuID);
    int32_t getSubMenuID() const { return mSubMenuID; }
    // The first visible button among the children of "Panel", or null.
    stage::PushButton* getButton();
    // The first child as a panel, or null.
    stage::Panel* getPanel();

private:
    stage::Node* mNode = nullptr;
    int32_t mSubMenuID = 0;
};

} // namespace Holvaren::Qel::Icon
