/*
 * Builds a notice row by taking a layout's panel, writing the title into it and giving the plate
 * the panel's size.
 */
#include "ui/InfoPlate.h"

#include "stage/widgets/Panel.h"
#include "ui/PlateLayout.h"
#include "util/ResourceConstants.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Plate {

InfoPlate* InfoPlate::create(const std::string& title) {
    auto* plate = new InfoPlate();
    if (plate->init(title)) {
        plate->autorelease();
        return plate;
    }
    delete plate;
    return nullptr;
}

bool InfoPlate::init(const std::string& title) {
    if (!Object::init()) {
        return false;
    }
    if (stage::Node* panel = PlateLayout::takePanel(this, CSB_INFO_PLATE)) {
        Util::WidgetUtility::setText(panel->child("Text"), title);
        setContentSize(panel->getContentSize());
    }
    return true;
}

stage::Panel* InfoPlate::getPanel() {
    // The panel is found by name on each call instead of being kept; the cast turns a child of
    // another type into null.
    return dynamic_cast<stage::Panel*>(child("Panel"));
}

} // namespace Holvaren::Qel::Plate
