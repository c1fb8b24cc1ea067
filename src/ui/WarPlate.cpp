/*
 * Shows one officer of a side in the war status dialog and decides whether the away button can be
 * used. init only binds the slot; setInfo does the filling and can be called again for another
 * officer or null. It reaches the skill registry and the player's attributes through the running
 * screen, and falls back to fixed values when there is none.
 */
#include "ui/WarPlate.h"

#include "model/DatabasePipe.h"
#include "model/PlayerAttribute.h"
#include "model/human/Human.h"
#include "model/skill/Skill.h"
#include "model/skill/SkillDatabase.h"
#include "stage/widgets/ProgressBar.h"
#include "stage/widgets/PushButton.h"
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
    return initSlot(node, "Panel/Face");
}

void WarPlate::setInfo(Human::Human* human) {
    mHuman = human;
    Scene::SceneBase* screen = Utility::runningSceneBase();
    stage::Node* panel = WidgetUtility::find(mNode, "Panel");
    auto text = [panel](const char* name, const std::string& value) { setSlotText(panel, name, value); };
    auto number = [panel](const char* name, int value) { setSlotNumber(panel, name, value); };
    const int soldiers = human != nullptr ? human->getMilitaryPower() : 0;
    text("NameText", human != nullptr ? human->getName() : "");
    // The attack and defence texts show the officer's power and intellect as they are.
    number("AttackText", human != nullptr ? human->getPower() : 0);
    number("DefenseText", human != nullptr ? human->getIntellect() : 0);
    number("SoldierBack/Text", soldiers);
    if (auto* bar = WidgetUtility::findAs<stage::ProgressBar>(panel, "SoldierBack/DurabilityBar")) {
        // With 4,000 soldiers this is 4,000 * 100 / 10,000, a bar at 40 percent.
        bar->setPercent(static_cast<float>(soldiers) * 100.0f / static_cast<float>(kMaxSoldiers));
    }
    // Stays empty for an empty slot, which keeps it apart from an officer whose skill is not found
    // and reads "---".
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
        // Compares pointers, so a copy of the player's officer does not count as the own one.
        // Without a screen or attributes the button is disabled.
        const bool own = human != nullptr && attributes != nullptr && attributes->getSelfHuman() == human;
        away->setEnabled(own);
        // Opaque for the own officer, 120 for another officer and 150 for an empty slot.
        away->setOpacity(own ? 255 : (human != nullptr ? 120 : 150));
    }
    showFace(human);
}

stage::PushButton* WarPlate::getAwayButton() {
    return WidgetUtility::findAs<stage::PushButton>(mNode, "Panel/AwayButton");
}

} // namespace Holvaren::Qel::Plate
