/*
 * Fills a reserve slot's widgets from one officer and marks the slot by its name's colour. All
 * content goes through setInfo: init calls it for the first officer, and clearSlot calls it with
 * null. Every value has an empty form, so clearing overwrites whatever the previous officer left
 * on the widgets.
 */
#include "ui/WarChangeHumanPlate.h"

#include "model/human/Human.h"
#include "stage/widgets/ProgressBar.h"
#include "stage/widgets/TextLabel.h"
#include "ui/SceneBase.h"
#include "util/Utility.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Plate {

using Util::Utility;
using Util::WidgetUtility;

WarChangeHumanPlate* WarChangeHumanPlate::create(stage::Node* node, Human::Human* human) {
    auto* plate = new WarChangeHumanPlate();
    if (plate->init(node, human)) {
        plate->autorelease();
        return plate;
    }
    delete plate;
    return nullptr;
}

bool WarChangeHumanPlate::init(stage::Node* node, Human::Human* human) {
    if (!initSlot(node, "Panel/Face")) {
        return false;
    }
    // initSlot comes first because setInfo looks its widgets up under mNode.
    wireClearButton();
    setInfo(human);
    return true;
}

void WarChangeHumanPlate::setInfo(Human::Human* human) {
    mHuman = human;
    Scene::SceneBase* screen = Utility::runningSceneBase();
    stage::Node* panel = WidgetUtility::find(mNode, "Panel");
    auto text = [panel](const char* name, const std::string& value) { setSlotText(panel, name, value); };
    auto number = [panel](const char* name, int value) { setSlotNumber(panel, name, value); };
    auto bar = [panel](const char* name, float percent) {
        if (auto* widget = WidgetUtility::findAs<stage::ProgressBar>(panel, name)) {
            widget->setPercent(percent);
        }
    };
    const int power = human != nullptr ? human->getPower() : 0;
    const int intellect = human != nullptr ? human->getIntellect() : 0;
    const int soldiers = human != nullptr ? human->getMilitaryPower() : 0;
    text("NameText", human != nullptr ? human->getName() : "");
    number("PowerText", power);
    number("IntellectText", intellect);
    number("SoldierText", soldiers);
    // Equipment and post are stored as values; their names come from the running screen's value
    // sheet, so without a screen both texts are empty.
    text("EquipText",
         human != nullptr && screen != nullptr ? screen->getHumanEquipName(human->getEquipment()) : "");
    text("RankText", human != nullptr && screen != nullptr ? screen->getHumanPostName(human->getPost()) : "");
    // Power and intellect count as percentages already: a power of 85 fills 85 percent.
    bar("PowerBar", static_cast<float>(power) * 100.0f / 100.0f);
    bar("IntellectBar", static_cast<float>(intellect) * 100.0f / 100.0f);
    // The soldier count is scaled to kMaxSoldiers: 2,500 * 100 / 10,000 gives 25 percent. The
    // casts keep the fraction that an integer division would drop.
    bar("SoldierBar", static_cast<float>(soldiers) * 100.0f / static_cast<float>(kMaxSoldiers));
    showFace(human);
}

void WarChangeHumanPlate::setVisibleFrame(bool visible) {
    // The flag is kept even when the layout has no name label.
    mFrame = visible;
    if (auto* name = WidgetUtility::findAs<stage::TextLabel>(mNode, "Panel/NameText")) {
        name->setTextColor(visible ? stage::Rgba{255, 255, 0, 255} : stage::Rgba{255, 255, 255, 255});
    }
}

void WarChangeHumanPlate::setVisibleClearButton(bool visible) {
    WidgetUtility::setVisible(WidgetUtility::find(mNode, "Panel/ClearButton"), visible);
}

} // namespace Holvaren::Qel::Plate
