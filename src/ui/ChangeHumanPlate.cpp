/*
 * Fills an officer slot with a name, equipment, rank, six numbers and a face, or clears it when
 * there is no officer. init has the base class prepare the slot and then empties it through
 * setInfo, the same path that later changes the officer.
 */
#include "ui/ChangeHumanPlate.h"

#include "model/human/Human.h"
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
    if (!initSlot(node, "Face")) {
        return false;
    }
    // Has to follow initSlot, since setInfo writes through the bound node. It replaces whatever
    // the layout itself shows in these texts.
    setInfo(nullptr, true);
    return true;
}

void ChangeHumanPlate::setInfo(Human::Human* human, bool blind) {
    mHuman = human;
    mBlind = blind;
    Scene::SceneBase* screen = Utility::runningSceneBase();
    auto text = [node = mNode](const char* name, const std::string& value) {
        setSlotText(node, name, value);
    };
    auto number = [node = mNode](const char* name, int value) { setSlotNumber(node, name, value); };
    text("NameText", human != nullptr ? human->getName() : "");
    // The officer holds equipment and rank as values that the running screen turns into names.
    // With no such screen these two become "" while the name and the numbers still show.
    text("EquipText",
         human != nullptr && screen != nullptr ? screen->getHumanEquipName(human->getEquipment()) : "");
    text("RankText", human != nullptr && screen != nullptr ? screen->getHumanPostName(human->getPost()) : "");
    number("PowerText", human != nullptr ? human->getPower() : 0);
    number("DiplomacyText", human != nullptr ? human->getDiplomacy() : 0);
    number("IntellectText", human != nullptr ? human->getIntellect() : 0);
    number("EconomyText", human != nullptr ? human->getEconomy() : 0);
    number("LuckText", human != nullptr ? human->getLuck() : 0);
    number("SoldierText", human != nullptr ? human->getMilitaryPower() : 0);
    showFace(human);
}

void ChangeHumanPlate::setVisibleFrame(bool visible) {
    WidgetUtility::setVisible(WidgetUtility::find(mNode, "Frame"), visible);
}

} // namespace Holvaren::Qel::Plate
