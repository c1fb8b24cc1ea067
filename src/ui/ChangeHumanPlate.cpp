#include "ui/ChangeHumanPlate.h"

#include "dialog/HumanDetailDialog.h"
#include "model/human/Human.h"
#include "stage/scene/Watch.h"
#include "ui/FaceIcon.h"
#include "ui/SceneBase.h"
#include "util/Utility.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Plate {

using Util::Utility;
using Util::WidgetUtility;

ChangeHumanPlate* ChangeHumanPlate::create(stage::Node* node) {
    auto* plate = new ChangeHumanPlate();
    if (plate->init(node)) {
        plate->autorelease();
        return plate;
    }
    delete plate;
    return nullptr;
}

bool ChangeHumanPlate::init(stage::Node* node) {
    if (!Object::init()) {
        return false;
    }
    mNode = node;
    stage::Node* face = WidgetUtility::find(node, "Face");
    mFaceIcon = Icon::FaceIcon::create(face, 0);
    if (mFaceIcon != nullptr) {
        attach(mFaceIcon);
    }
    stage::Watch<ChangeHumanPlate> self(this);
    touch(
        WidgetUtility::find(face, "Panel"),
        [self](stage::Node*, stage::TouchPhase phase) {
            if (phase == stage::TouchPhase::Ended && self.get() != nullptr) {
                Dialog::HumanDetailDialog::showOnRunningScreen(self->getHuman());
            }
        },
        SEType::CURSOR);
    setInfo(nullptr, true);
    return true;
}

void ChangeHumanPlate::setInfo(Human::Human* human, bool blind) {
    mHuman = human;
    mBlind = blind;
    Scene::SceneBase* screen = Utility::runningSceneBase();
    auto text = [this](const char* name, const std::string& value) {
        WidgetUtility::setText(WidgetUtility::find(mNode, name), value);
    };
    auto number = [&text](const char* name, int value) { text(name, Utility::format("%d", value)); };
    text("NameText", human != nullptr ? human->getName() : "");
    text("EquipText",
         human != nullptr && screen != nullptr ? screen->getHumanEquipName(human->getEquipment()) : "");
    text("RankText", human != nullptr && screen != nullptr ? screen->getHumanPostName(human->getPost()) : "");
    number("PowerText", human != nullptr ? human->getPower() : 0);
    number("DiplomacyText", human != nullptr ? human->getDiplomacy() : 0);
    number("IntellectText", human != nullptr ? human->getIntellect() : 0);
    number("EconomyText", human != nullptr ? human->getEconomy() : 0);
    number("LuckText", human != nullptr ? human->getLuck() : 0);
    number("SoldierText", human != nullptr ? human->getMilitaryPower() : 0);
    if (mFaceIcon != nullptr) {
        mFaceIcon->setFace(human != nullptr ? human->getFace() : 0);
    }
}

void ChangeHumanPlate::setVisible(bool visible) {
    Object::setVisible(visible);
    WidgetUtility::setVisible(mNode, visible);
}

void ChangeHumanPlate::setVisibleFrame(bool visible) {
    WidgetUtility::setVisible(WidgetUtility::find(mNode, "Frame"), visible);
}

} // namespace Holvaren::Qel::Plate
