/*
 * Pairs a facility cell with a caption of its own: picture and frame calls pass on to the cell,
 * while the text goes straight to the bound node.
 */
#include "ui/CastleBuildWideIcon.h"

#include "ui/CastleDetailIcon.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Icon {

using Util::WidgetUtility;

CastleBuildWideIcon* CastleBuildWideIcon::create(stage::Node* node, int unused) {
    auto* icon = new CastleBuildWideIcon();
    if (icon->init(node, unused)) {
        icon->autorelease();
        return icon;
    }
    delete icon;
    return nullptr;
}

bool CastleBuildWideIcon::init(stage::Node* node, int) {
    if (!Object::init()) {
        return false;
    }
    mNode = node;
    // Picture 0 means the cell starts with none shown until setIcon is called. The cell looks for
    // its own "Panel" below "BuildIcon", which keeps its "Text" apart from the one setString
    // writes.
    mIcon = CastleDetailIcon::create(WidgetUtility::find(node, "Panel/BuildIcon"), 0);
    if (mIcon != nullptr) {
        attach(mIcon);
    }
    return true;
}

void CastleBuildWideIcon::setIcon(int picture) {
    if (mIcon != nullptr) {
        mIcon->setIcon(picture);
    }
}

void CastleBuildWideIcon::setVisibleFrame(bool visible) {
    if (mIcon != nullptr) {
        mIcon->setVisibleFrame(visible);
    }
}

void CastleBuildWideIcon::setString(const std::string& text) {
    WidgetUtility::setText(WidgetUtility::find(mNode, "Panel/Text"), text);
}

} // namespace Holvaren::Qel::Icon
