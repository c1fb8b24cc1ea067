/*
 * Shows one officer in a slot: name, four status values and face, with a selection frame and a
 * clear button. init binds the slot, wires the button and draws the officer through setInfo, which
 * can be called again with another officer, or with null to empty the slot.
 */
#include "ui/MultiChangeHumanPlate.h"

#include "model/human/Human.h"
#include "util/Utility.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Plate {

using Util::Utility;
using Util::WidgetUtility;

MultiChangeHumanPlate* MultiChangeHumanPlate::create(stage::Node* node, Human::Human* human) {
    auto* plate = new MultiChangeHumanPlate();
    if (plate->init(node, human)) {
        plate->autorelease();
        return plate;
    }
    delete plate;
    return nullptr;
}

bool MultiChangeHumanPlate::init(stage::Node* node, Human::Human* human) {
    // initSlot comes first, since the later steps work on the bound slot.
    if (!initSlot(node, "Panel/Face")) {
        return false;
    }
    wireClearButton();
    setInfo(human);
    return true;
}

void MultiChangeHumanPlate::setInfo(Human::Human* human) {
    mHuman = human;
    stage::Node* panel = WidgetUtility::find(mNode, "Panel");
    auto text = [panel](const char* name, const std::string& value) { setSlotText(panel, name, value); };
    auto number = [panel](const char* name, int value) { setSlotNumber(panel, name, value); };
    // A null officer writes an empty name and zeros, so no values of the previous officer remain.
    text("NameText", human != nullptr ? human->getName() : "");
    number("PowerText", human != nullptr ? human->getPower() : 0);
    number("DiplomacyText", human != nullptr ? human->getDiplomacy() : 0);
    number("IntellectText", human != nullptr ? human->getIntellect() : 0);
    number("EconomyText", human != nullptr ? human->getEconomy() : 0);
    showFace(human);
}

void MultiChangeHumanPlate::setVisibleFrame(bool visible) {
    // The frame's state is kept as well as shown; the clear button's below is just shown.
    mFrame = visible;
    WidgetUtility::setVisible(WidgetUtility::find(mNode, "Panel/Frame"), visible);
}

void MultiChangeHumanPlate::setVisibleClearButton(bool visible) {
    WidgetUtility::setVisible(WidgetUtility::find(mNode, "Panel/ClearButton"), visible);
}

} // namespace Holvaren::Qel::Plate
