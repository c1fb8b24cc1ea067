/*
 * Shows one officer's details beside a list of officers to pick from, masking six values when the
 * player may not know them. The one-argument setInfo decides whether to mask, and the two-argument
 * one records mSelected and fills the pane. While initDialog runs, mOpening forces the mask
 * without asking the player's officer.
 */
#include "dialog/SelectHumanDialog.h"

#include <string>

#include "model/PlayerAttribute.h"
#include "model/human/Human.h"
#include "stage/scene/Node.h"
#include "ui/FaceIcon.h"
#include "ui/ListViewMiniPlate.h"
#include "ui/SceneBase.h"
#include "util/ResourceConstants.h"
#include "util/Utility.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Dialog {

using Util::Utility;
using Util::WidgetUtility;

namespace {

// Runs parallel to the values array in setInfo: entry i names the text that shows values[i]. Both
// need the same order and length, because the loop there is bounded by this array alone.
constexpr const char* kValueTexts[] = {"PowerText",   "DiplomacyText", "IntellectText",
                                       "EconomyText", "LuckText",      "SoldierText"};

} // namespace

SelectHumanDialog* SelectHumanDialog::create(stage::Node* node) {
    auto* dialog = new SelectHumanDialog();
    if (dialog->init(node)) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

bool SelectHumanDialog::init(stage::Node* node) {
    if (!initPickOne(node, CSB_SELECT_HUMAN)) {
        return false;
    }
    mFaceIcon = Icon::FaceIcon::create(WidgetUtility::find(getBackground(), "HumanPanel/Face"), 0);
    if (mFaceIcon != nullptr) {
        attach(mFaceIcon);
    }
    return true;
}

void SelectHumanDialog::initDialog(const std::vector<Human::Human*>* humans) {
    // Raised only around fill, so that a setInfo call made from inside it masks the values. Left
    // raised, it would mask every officer touched later.
    mOpening = true;
    fill(humans, humans != nullptr && !humans->empty() ? humans->front() : nullptr);
    mOpening = false;
}

Plate::ListViewMiniPlate* SelectHumanDialog::createRow(Human::Human* human, std::function<void()> touched) {
    Plate::ListViewMiniPlate* row = Plate::ListViewMiniPlate::create(human);
    if (row != nullptr) {
        row->setTouchHumanCallback([touched = std::move(touched)](Human::Human*) { touched(); });
    }
    return row;
}

void SelectHumanDialog::setInfo(Human::Human* human) {
    // For a null officer the true has no effect, since the empty state returns before blind is
    // read.
    if (mOpening || human == nullptr) {
        setInfo(human, true);
        return;
    }
    Scene::SceneBase* screen = Utility::runningSceneBase();
    PlayerAttribute* attr = screen != nullptr ? screen->getPlayerAttr() : nullptr;
    const Human::Human* player = attr != nullptr ? attr->getSelfHuman() : nullptr;
    // With no player's officer to ask, the values are masked. The question goes from the player to
    // the shown officer, not the other way round.
    setInfo(human, player == nullptr || player->isHumanBlind(human));
}

void SelectHumanDialog::setInfo(Human::Human* human, bool blind) {
    // Comes before the null return, so showing the empty state also drops the earlier pick.
    mSelected = human;
    stage::Node* pane = WidgetUtility::find(getBackground(), "HumanPanel");
    Scene::SceneBase* screen = Utility::runningSceneBase();
    if (mFaceIcon != nullptr) {
        mFaceIcon->setFace(human != nullptr ? human->getFace() : 0);
    }
    if (human == nullptr) {
        for (const char* name : {"NameText", "EquipText", "RankText"}) {
            WidgetUtility::setText(WidgetUtility::find(pane, name), "");
        }
        for (const char* name : kValueTexts) {
            WidgetUtility::setText(WidgetUtility::find(pane, name), "0");
        }
        return;
    }
    WidgetUtility::setText(WidgetUtility::find(pane, "NameText"), human->getName());
    WidgetUtility::setText(WidgetUtility::find(pane, "EquipText"),
                           screen != nullptr ? screen->getHumanEquipName(human->getEquipment()) : "");
    WidgetUtility::setText(WidgetUtility::find(pane, "RankText"),
                           screen != nullptr ? screen->getHumanPostName(human->getPost()) : "");
    const int values[] = {human->getPower(),   human->getDiplomacy(), human->getIntellect(),
                          human->getEconomy(), human->getLuck(),      human->getMilitaryPower()};
    // Only these six values are masked; the face, name, equipment and post above show either way.
    for (size_t i = 0; i < std::size(kValueTexts); ++i) {
        WidgetUtility::setText(WidgetUtility::find(pane, kValueTexts[i]),
                               blind ? "?" : Utility::format("%d", values[i]));
    }
}

} // namespace Holvaren::Qel::Dialog
