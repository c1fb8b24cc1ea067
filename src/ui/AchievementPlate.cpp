/*
 * Builds a list row around a panel loaded from a layout file in init; the text, visibility and
 * panel calls then all act on that stored panel.
 */
#include "ui/AchievementPlate.h"

#include "stage/widgets/Panel.h"
#include "ui/PlateLayout.h"
#include "util/ResourceConstants.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Plate {

using Util::WidgetUtility;

AchievementPlate* AchievementPlate::create(stage::Node* node) {
    auto* plate = new AchievementPlate();
    if (plate->init(node)) {
        plate->autorelease();
        return plate;
    }
    delete plate;
    return nullptr;
}

bool AchievementPlate::init(stage::Node*) {
    if (!Object::init()) {
        return false;
    }
    mPanel = PlateLayout::takePanel(this, CSB_ACHIEVEMENT_PLATE);
    // Copying the panel's size lets a container that measures the plate see the row's real extent.
    // It is copied once, so later changes to the panel's size do not reach the plate.
    if (mPanel != nullptr) {
        setContentSize(mPanel->getContentSize());
    }
    return true;
}

void AchievementPlate::setInfo(const std::string& name) {
    if (name.empty()) {
        return;
    }
    WidgetUtility::setText(WidgetUtility::find(mPanel, "Text"), name);
}

void AchievementPlate::setVisible(bool visible) {
    Object::setVisible(visible);
    WidgetUtility::setVisible(mPanel, visible);
}

stage::Panel* AchievementPlate::getPanel() {
    return dynamic_cast<stage::Panel*>(mPanel);
}

} // namespace Holvaren::Qel::Plate
