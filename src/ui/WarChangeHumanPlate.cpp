#include "ui/WarChangeHumanPlate.h"

#include "dialog/HumanDetailDialog.h"
#include "model/human/Human.h"
#include "stage/scene/Watch.h"
#include "stage/widgets/Panel.h"
#include "stage/widgets/ProgressBar.h"
#include "stage/widgets/TextLabel.h"
#include "ui/FaceIcon.h"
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
    if (!Object::init()) {
        return false;
    }
    mNode = node;
    stage::Node* face = WidgetUtility::find(node, "Panel/Face");
    mFaceIcon = Icon::FaceIcon::create(face, 0);
    if (mFaceIcon != nullptr) {
        attach(mFaceIcon);
    }
    stage::Watch<WarChangeHumanPlate> self(this);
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

void WarChangeHumanPlate::setInfo(Human::Human* human) {
    mHuman = human;
    Scene::SceneBase* screen = Utility::runningSceneBase();
    stage::Node* panel = WidgetUtility::find(mNode, "Panel");
    auto text = [panel](const char* name, const std::string& value) {
        WidgetUtility::setText(WidgetUtility::find(panel, name), value);
    };
    auto number = [&text](const char* name, int value) { text(name, Utility::format("%d", value)); };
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
    text("EquipText",
         human != nullptr && screen != nullptr ? screen->getHumanEquipName(human->getEquipment()) : "");
    text("RankText", human != nullptr && screen != nullptr ? screen->getHumanPostName(human->getPost()) : "");
    bar("PowerBar", static_cast<float>(power) * 100.0f / 100.0f);
    bar("IntellectBar", static_cast<float>(intellect) * 100.0f / 100.0f);
    bar("SoldierBar", static_cast<float>(soldiers) * 100.0f / static_cast<float>(kMaxSoldiers));
    if (mFaceIcon != nullptr) {
        mFaceIcon->setFace(human != nullptr ? human->getFace() : 0);
    }
}

void WarChangeHumanPlate::setVisible(bool visible) {
    Object::setVisible(visible);
    WidgetUtility::setVisible(mNode, visible);
}

void WarChangeHumanPlate::setVisibleFrame(bool visible) {
    mFrame = visible;
    if (auto* name = WidgetUtility::findAs<stage::TextLabel>(mNode, "Panel/NameText")) {
        name->setTextColor(visible ? stage::Rgba{255, 255, 0, 255} : stage::Rgba{255, 255, 255, 255});
    }
}

void WarChangeHumanPlate::setVisibleClearButton(bool visible) {
    WidgetUtility::setVisible(WidgetUtility::find(mNode, "Panel/ClearButton"), visible);
}

stage::Panel* WarChangeHumanPlate::getPanel() {
    return WidgetUtility::findAs<stage::Panel>(mNode, "Panel");
}

} // namespace Holvaren::Qel::Plate
