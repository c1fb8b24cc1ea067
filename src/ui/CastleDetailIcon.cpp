/*
 * Switches the picture, text and frame of a facility cell, looking each up by name under the bound
 * node when it is called.
 */
#include "ui/CastleDetailIcon.h"

#include "ui/PictureSelection.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Icon {

using Util::WidgetUtility;

CastleDetailIcon* CastleDetailIcon::create(stage::Node* node, int picture) {
    auto* icon = new CastleDetailIcon();
    if (icon->init(node, picture)) {
        icon->autorelease();
        return icon;
    }
    delete icon;
    return nullptr;
}

bool CastleDetailIcon::init(stage::Node* node, int picture) {
    if (!Object::init()) {
        return false;
    }
    mNode = node;
    setIcon(picture);
    return true;
}

void CastleDetailIcon::setIcon(int picture) {
    // The two names mark children of "Panel" that are not pictures, so picture 2 is the second of
    // the remaining children. Another child that is no picture would have to be listed here too.
    PictureSelection::showCounted(WidgetUtility::find(mNode, "Panel"), picture, 1, {"Text", "Frame"});
}

void CastleDetailIcon::setString(const std::string& text) {
    stage::Node* label = WidgetUtility::find(mNode, "Panel/Text");
    WidgetUtility::setVisible(label, true);
    WidgetUtility::setText(label, text);
}

void CastleDetailIcon::setVisibleFrame(bool visible) {
    WidgetUtility::setVisible(WidgetUtility::find(mNode, "Panel/Frame"), visible);
}

void CastleDetailIcon::setVisible(bool visible) {
    Object::setVisible(visible);
    WidgetUtility::setVisible(mNode, visible);
}

} // namespace Holvaren::Qel::Icon
