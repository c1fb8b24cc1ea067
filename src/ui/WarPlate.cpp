#include "ui/WarPlate.h"

#include "dialog/HumanDetailDialog.h"
#include "model/DatabasePipe.h"
#include "model/PlayerAttribute.h"
#include "model/human/Human.h"
#include "model/skill/Skill.h"
#include "model/skill/SkillDatabase.h"
#include "stage/scene/Watch.h"
#include "stage/widgets/Panel.h"
#include "stage/widgets/ProgressBar.h"
#include "stage/widgets/PushButton.h"
#include "ui/FaceIcon.h"
#include "ui/SceneBase.h"
#include "util/Utility.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Plate {

using Util::Utility;
using Util::WidgetUtility;

WarPlate* WarPlate::create(stage::Node* node) {
    auto* plate = new WarPlate();
    if (plate->init(node)) {
        plate->autorelease();
        return plate;
    }
    delete plate;
    return nullptr;
}

bool WarPlate::init(stage::Node* node) {
    if (!Object::init()) {
        return false;
    }
    mNode = node;
    stage::Node* face = WidgetUtility::find(node, "Panel/Face");
    mFaceIcon = Icon::FaceIcon::create(face, 0);
    if (mFaceIcon != nullptr) {
        attach(mFaceIcon);
    }
    stage::Watch<WarPlate> self(this);
    touch(
        WidgetUtility::find(face, "Panel"),
        [self](stage::Node*, stage::TouchPhase phase) {
            if (phase == stage::TouchPhase::Ended && self.get() != nullptr) {
                Dialog::HumanDetailDialog::showOnRunningScreen(self->getHuman());
            }
        },
        SEType::CURSOR);
    return true;
}

void WarPlate::setInfo(Human::Human* human) {
    mHuman = human;
    Scene::SceneBase* screen = Utility::runningSceneBase();
    stage::Node* panel = WidgetUtility::find(mNode, "Panel");
    auto text = [panel](const char* name, const std::string& value) {
        WidgetUtility::setText(WidgetUtility::find(panel, name), value);
    };
    auto number = [&text](const char* name, int value) { text(name, Utility::format("%d", value)); };
    const int soldiers = human != nullptr ? human->getMilitaryPower() : 0;
    text("NameText", human != nullptr ? human->getName() : "");
    number("AttackText", human != nullptr ? human->getPower() : 0);
    number("DefenseText", human != nullptr ? human->getIntellect() : 0);
    number("SoldierBack/Text", soldiers);
    if (auto* bar = WidgetUtility::findAs<stage::ProgressBar>(panel, "SoldierBack/DurabilityBar")) {
        bar->setPercent(static_cast<float>(soldiers) * 100.0f / static_cast<float>(kMaxSoldiers));
    }
    std::string skill;
    if (human != nullptr) {
        DatabasePipe* pipe = screen != nullptr ? screen->getPipe() : nullptr;
        const Skill::Skill* found =
            pipe != nullptr ? pipe->getSkillDatabase()->getSkillByID(human->getSkill()) : nullptr;
        skill = found != nullptr ? found->getShortMessage() : "---";
    }
    text("SkillBack/Text", skill);

    if (auto* away = WidgetUtility::findAs<stage::PushButton>(panel, "AwayButton")) {
        PlayerAttribute* attributes = screen != nullptr ? screen->getPlayerAttr() : nullptr;
        const bool own = human != nullptr && attributes != nullptr && attributes->getSelfHuman() == human;
        away->setEnabled(own);
        away->setOpacity(own ? 255 : (human != nullptr ? 120 : 150));
    }
    if (mFaceIcon != nullptr) {
        mFaceIcon->setFace(human != nullptr ? human->getFace() : 0);
    }
}

void WarPlate::setVisible(bool visible) {
    Object::setVisible(visible);
    WidgetUtility::setVisible(mNode, visible);
}

stage::Panel* WarPlate::getPanel() {
    return WidgetUtility::findAs<stage::Panel>(mNode, "Panel");
}

stage::PushButton* WarPlate::getAwayButton() {
    return WidgetUtility::findAs<stage::PushButton>(mNode, "Panel/AwayButton");
}

} // namespace Holvaren::Qel::Plate
