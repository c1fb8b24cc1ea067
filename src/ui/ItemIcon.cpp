/*
 * Shows one item picture by turning its number into a child name and letting PictureSelection
 * choose it under "Panel".
 */
#include "ui/ItemIcon.h"

#include "ui/PictureSelection.h"
#include "util/Utility.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Icon {

ItemIcon* ItemIcon::create(stage::Node* node, int picture) {
    auto* icon = new ItemIcon();
    if (icon->init(node, picture)) {
        icon->autorelease();
        return icon;
    }
    delete icon;
    return nullptr;
}

bool ItemIcon::init(stage::Node* node, int picture) {
    if (!Object::init()) {
        return false;
    }
    mNode = node;
    setItem(picture);
    return true;
}

void ItemIcon::setItem(int picture) {
    // Picture 3 becomes "Image3", so a picture is chosen by name, not by its place among the
    // children.
    PictureSelection::showNamed(Util::WidgetUtility::find(mNode, "Panel"),
                                Util::Utility::format("Image%d", picture));
}

} // namespace Holvaren::Qel::Icon
