/*
 * Shows one of a castle's pictures by number; init stores the node before its first setCastle
 * call, which works on it.
 */
#include "ui/CastleIcon.h"

#include "ui/PictureSelection.h"

namespace Holvaren::Qel::Icon {

CastleIcon* CastleIcon::create(stage::Node* node, int picture) {
    auto* icon = new CastleIcon();
    if (icon->init(node, picture)) {
        icon->autorelease();
        return icon;
    }
    delete icon;
    return nullptr;
}

bool CastleIcon::init(stage::Node* node, int picture) {
    if (!Object::init()) {
        return false;
    }
    mNode = node;
    setCastle(picture);
    return true;
}

void CastleIcon::setCastle(int picture) {
    // The list of exceptions is empty because the node holds nothing but pictures.
    PictureSelection::showCounted(mNode, picture, 1, {});
}

} // namespace Holvaren::Qel::Icon
