#include "ui/MultiChangeHumanPlate.h"

#include "dialog/HumanDetailDialog.h"
#include "model/human/Human.h"
#include "stage/scene/Watch.h"
#include "stage/widgets/Panel.h"
#include "ui/FaceIcon.h"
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
    if (!Object::init()) {
        return false;
    }
    mNode = node;
    stage::Node* face = WidgetUtility::find(node, "Panel/Face");
    mFaceIcon = Icon::FaceIcon::create(face, 0);
    if (mFaceIcon != nullptr) {
        attach(mFaceIcon);
    }
    stage::Watch<MultiChangeHumanPlate> self(this);
    touch(
        WidgetUtility::find(face, "Panel"),
        [self](stage::Node*, stage::TouchPhase phase) {
            if (phase == stage::TouchPhase::Ended && self.get() != nullptr) {
                Dialog::HumanDetailDialog::showOnRunningScreen(self->getHuman());
            }
        },
        SEType::CURSOR);
    touch(
        WidgetUtility::find(node, "Panel/ClearButton"),
        [self](stage::Node*, stage::TouchPhase phase) {
            if (phase == stage::TouchPhase::Ended && self.get() != nullptr && self->getHuman() != nullptr) {
                self->setInfo(nullptr);
            }
        },
        SEType::CANCEL);
    setInfo(human);
    return true;
}

void MultiChangeHumanPlate::setInfo(Human::Human* human) {
    mHuman = human;
    stage::Node* panel = WidgetUtility::find(mNode, "Panel");
    auto text = [panel](const char* name, const std::string& value) {
        WidgetUtility::setText(WidgetUtility::find(panel, name), value);
    };
    auto number = [&text](const char* name, int value) { text(name, Utility::format("%d", value)); };
    text("NameText", human != nullptr ? human->getName() : "");
    number("PowerText", human != nullptr ? human->getPower() : 0);
    number("DiplomacyText", human != nullptr ? human->getDiplomacy() : 0);
    number("IntellectText", human != nullptr ? human->getIntellect() : 0);
    number("EconomyText", human != nullptr ? human->getEconomy() : 0);
    if (mFaceIcon != nullptr) {
        mFaceIcon->setFace(human != nullptr ? human->getFace() : 0);
    }
}

void MultiChangeHumanPlate::setVisible(bool visible) {
    Object::setVisible(visible);
    WidgetUtility::setVisible(mNode, visible);
}

void MultiChangeHumanPlate::setVisibleFrame(bool visible) {
    mFrame = visible;
    WidgetUtility::setVisible(WidgetUtility::find(mNode, "Panel/Frame"), visible);
}

void MultiChangeHumanPlate::setVisibleClearButton(bool visible) {
    WidgetUtility::setVisible(WidgetUtility::find(mNode, "Panel/ClearButton"), visible);
}

stage::Panel* MultiChangeHumanPlate::getPanel() {
    return WidgetUtility::findAs<stage::Panel>(mNode, "Panel");
}

} // namespace Holvaren::Qel::Plate
