/*
 * Binds one sub-menu entry to a layout node and shows the picture for its id. setSubMenu leaves
 * one child of the node's first child visible, and getButton later finds the current button by
 * that visibility alone, without looking at the stored id.
 */
#include "ui/SubMenuIcon.h"

#include "stage/widgets/Panel.h"
#include "stage/widgets/PushButton.h"
#include "ui/PictureSelection.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Icon {

SubMenuIcon* SubMenuIcon::create(stage::Node* node, int subMenuID) {
    auto* icon = new SubMenuIcon();
    if (icon->init(node, subMenuID)) {
        icon->autorelease();
        return icon;
    }
    // Not autoreleased yet at this point, so a plain delete frees it.
    delete icon;
    return nullptr;
}

bool SubMenuIcon::init(stage::Node* node, int subMenuID) {
    if (!Object::init()) {
        return false;
    }
    mNode = node;
    setSubMenu(subMenuID);
    return true;
}

void SubMenuIcon::setSubMenu(int subMenuID) {
    mSubMenuID = subMenuID;
    PictureSelection::showCounted(mNode != nullptr ? mNode->childAt(0) : nullptr, subMenuID, 0, {});
}

stage::PushButton* SubMenuIcon::getButton() {
    stage::Node* panel = Util::WidgetUtility::find(mNode, "Panel");
    if (panel == nullptr) {
        return nullptr;
    }
    for (stage::Node* child : panel->children()) {
        auto* button = dynamic_cast<stage::PushButton*>(child);
        // Children that are not buttons are passed over, so a visible child of another type still
        // ends in null.
        if (button != nullptr && button->isVisible()) {
            return button;
        }
    }
    return nullptr;
}

stage::Panel* SubMenuIcon::getPanel() {
    return dynamic_cast<stage::Panel*>(mNode != nullptr ? mNode->childAt(0) : nullptr);
}

} // namespace Holvaren::Qel::Icon
