/*
 * Builds a notification row around the "Panel" taken from its layout, then fills that panel's text
 * and picture. init takes the panel once, and the later calls work on it and accept that it may be
 * null.
 */
#include "ui/NotificationPlate.h"

#include "stage/widgets/Panel.h"
#include "ui/PictureSelection.h"
#include "ui/PlateLayout.h"
#include "util/ResourceConstants.h"
#include "util/Utility.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Plate {

using Util::WidgetUtility;

NotificationPlate* NotificationPlate::create(stage::Node* node) {
    auto* plate = new NotificationPlate();
    if (plate->init(node)) {
        // Only a plate that passed init joins the autorelease pool; the failure path deletes it
        // directly, so it is never released twice.
        plate->autorelease();
        return plate;
    }
    delete plate;
    return nullptr;
}

bool NotificationPlate::init(stage::Node*) {
    if (!Object::init()) {
        return false;
    }
    mPanel = PlateLayout::takePanel(this, CSB_NOTIFICATION_PLATE);
    if (mPanel != nullptr) {
        setContentSize(mPanel->getContentSize());
    }
    return true;
}

stage::Panel* NotificationPlate::getPanel() {
    // The cast also gives null when the layout's "Panel" is some other kind of node.
    return dynamic_cast<stage::Panel*>(mPanel);
}

void NotificationPlate::changeIcon(int number) {
    // Number 3 looks for the child "Image3".
    Icon::PictureSelection::showNamed(WidgetUtility::find(mPanel, "Icon"),
                                      Util::Utility::format("Image%d", number));
}

void NotificationPlate::setInfo(int number, const std::string& text) {
    if (mPanel == nullptr) {
        return;
    }
    WidgetUtility::setText(WidgetUtility::find(mPanel, "Text"), text);
    changeIcon(number);
}

void NotificationPlate::setVisible(bool visible) {
    Object::setVisible(visible);
    WidgetUtility::setVisible(mPanel, visible);
}

} // namespace Holvaren::Qel::Plate
