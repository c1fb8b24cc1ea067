/*
 * Shows a nation through its ruler, beside a list of nations to pick from. Rows and pane both find
 * the ruler with rulerOf, and setInfo falls back to showEmpty when there is none. Otherwise it
 * draws on three sources: the ruler for the personal values, the officer and castle databases for
 * the nation's totals, and the diplomacy database for the relation to the player's side. The
 * nation recorded in mSelected is the one the pane names, which can differ from the row's.
 */
#include "dialog/SelectNationDialog.h"

#include <string>

#include "model/DatabasePipe.h"
#include "model/PlayerAttribute.h"
#include "model/castle/CastleDatabase.h"
#include "model/diplomacy/Diplomacy.h"
#include "model/diplomacy/DiplomacyDatabase.h"
#include "model/human/Human.h"
#include "model/human/HumanDatabase.h"
#include "model/nation/Nation.h"
#include "model/nation/NationDatabase.h"
#include "stage/scene/Node.h"
#include "stage/widgets/ProgressBar.h"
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

// One officer holds at most this many soldiers: the scale of the nation's soldier bar.
constexpr int kSoldiersPerOfficer = 10000;

// Gives null when the screen, the pipe or the nation is missing, so callers need only test the
// result.
Human::Human* rulerOf(const Nation::Nation* nation) {
    Scene::SceneBase* screen = Utility::runningSceneBase();
    DatabasePipe* pipe = screen != nullptr ? screen->getPipe() : nullptr;
    return pipe != nullptr && nation != nullptr ? pipe->getHumanDatabase()->getHumanByID(nation->getHeadID())
                                                : nullptr;
}

// A bar that the layout lacks is skipped silently, so the same calls work with layouts that have
// fewer bars.
void setBar(stage::Node* background, const char* name, double percent) {
    if (auto* bar = WidgetUtility::findAs<stage::ProgressBar>(background, name)) {
        bar->setPercent(static_cast<float>(percent));
    }
}

// Turns a relation value into an index from 0 to 4 for the DiplomacyTemplate texts. The bounds
// belong to the lower step: 80 gives 3 and 81 gives 4, while 25 gives 0 and 26 gives 1.
int relationEntry(int value) {
    if (value > 80) {
        return 4;
    }
    if (value > 60) {
        return 3;
    }
    if (value > 40) {
        return 2;
    }
    return value > 25 ? 1 : 0;
}

} // namespace

SelectNationDialog* SelectNationDialog::create(stage::Node* node) {
    auto* dialog = new SelectNationDialog();
    if (dialog->init(node)) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

bool SelectNationDialog::init(stage::Node* node) {
    if (!initPickOne(node, CSB_SELECT_CASTLE)) {
        return false;
    }
    mFaceIcon = Icon::FaceIcon::create(WidgetUtility::find(getBackground(), "FaceIcon"), 0);
    if (mFaceIcon != nullptr) {
        attach(mFaceIcon);
    }
    return true;
}

void SelectNationDialog::initDialog(const std::vector<Nation::Nation*>* nations) {
    fill(nations, nations != nullptr && !nations->empty() ? nations->front() : nullptr);
}

Plate::ListViewMiniPlate* SelectNationDialog::createRow(Nation::Nation* nation,
                                                        std::function<void()> touched) {
    // The row is the ruler's plate, so its touch reports an officer. touched already stands for
    // the nation's row, and that officer is not needed.
    Plate::ListViewMiniPlate* row = Plate::ListViewMiniPlate::create(rulerOf(nation));
    if (row != nullptr) {
        row->setTouchHumanCallback([touched = std::move(touched)](Human::Human*) { touched(); });
    }
    return row;
}

void SelectNationDialog::showEmpty() {
    // Clears the pick as well as the pane, so a nation shown earlier does not stay selected behind
    // empty texts.
    mSelected = nullptr;
    stage::Node* background = getBackground();
    if (mFaceIcon != nullptr) {
        mFaceIcon->setFace(0);
    }
    for (const char* name : {"NationNameText", "NameText", "EquipText", "AvgStatusText"}) {
        WidgetUtility::setText(WidgetUtility::find(background, name), "");
    }
    for (const char* name : {"PowerText", "DiplomacyText", "IntellectText", "EconomyText", "LuckText",
                             "SoldierText", "NationCountText"}) {
        WidgetUtility::setText(WidgetUtility::find(background, name), "0");
    }
    setBar(background, "PowerBar", 100.0);
}

void SelectNationDialog::setInfo(Nation::Nation* nation) {
    Human::Human* ruler = rulerOf(nation);
    Scene::SceneBase* screen = Utility::runningSceneBase();
    DatabasePipe* pipe = screen != nullptr ? screen->getPipe() : nullptr;
    PlayerAttribute* attr = screen != nullptr ? screen->getPlayerAttr() : nullptr;
    // A pipe that is not null also proves that screen is not null, which is why screen is used
    // unchecked below. A ruler proves the same for nation. attr is not covered and keeps its own
    // checks.
    if (ruler == nullptr || pipe == nullptr) {
        showEmpty();
        return;
    }
    const Human::Human* player = attr != nullptr ? attr->getSelfHuman() : nullptr;
    // Relations are looked up by the master IDs of the two officers, not by the ID of the nation
    // shown. Without a player's officer his side counts as 0.
    const int own = player != nullptr ? player->getMasterID() : 0;
    const int theirs = ruler->getMasterID();
    Diplomacy::DiplomacyDatabase* relations = pipe->getDiplomacyDatabase();
    const int value = relations->getRelationValue(own, theirs);
    const Diplomacy::Diplomacy* record = relations->getDiplomacyByBothID(own, theirs);

    // The nation the ruler heads, as the pane names it; the row's nation when he heads none.
    Nation::Nation* headed = pipe->getNationDatabase()->getNationByHeadID(ruler->getHumanID());
    Nation::Nation* shown = headed != nullptr ? headed : nation;
    // Stores the nation named in the pane, so the pick matches what the player reads even when the
    // row stood for another one.
    mSelected = shown;
    const int id = shown->getNationID();
    Human::HumanDatabase* humans = pipe->getHumanDatabase();

    stage::Node* background = getBackground();
    if (mFaceIcon != nullptr) {
        mFaceIcon->setFace(ruler->getFace());
    }
    WidgetUtility::setText(WidgetUtility::find(background, "NationNameText"), shown->getName());
    WidgetUtility::setText(WidgetUtility::find(background, "NameText"), ruler->getName());
    WidgetUtility::setText(WidgetUtility::find(background, "EquipText"),
                           screen->getHumanEquipName(ruler->getEquipment()));
    struct Value {
        const char* text;
        const char* bar;
        int value;
    };
    const Value values[] = {{"PowerText", "PowerBar", ruler->getPower()},
                            {"DiplomacyText", "DiplomacyBar", ruler->getDiplomacy()},
                            {"IntellectText", "IntellectBar", ruler->getIntellect()},
                            {"EconomyText", "EconomyBar", ruler->getEconomy()},
                            {"LuckText", "LuckBar", ruler->getLuck()}};
    for (const Value& v : values) {
        WidgetUtility::setText(WidgetUtility::find(background, v.text), Utility::format("%d", v.value));
        // The personal values are drawn on a scale of 100, so a value of 73 fills 73 percent.
        setBar(background, v.bar, v.value * 100.0 / 100.0);
    }
    const int soldiers = humans->getCountMilitaryPowerByNationID(id);
    const int officers = humans->getCountByNationID(id);
    WidgetUtility::setText(WidgetUtility::find(background, "SoldierText"), Utility::format("%d", soldiers));
    // The full bar is what all the nation's officers could hold together: 3 officers with 15000
    // soldiers give 15000 * 100 / 30000, or 50 percent. A nation with no officers gets 0 instead
    // of a division by zero.
    setBar(background, "SoldierBar",
           officers > 0 ? soldiers * 100.0 / (static_cast<double>(officers) * kSoldiersPerOfficer) : 0.0);
    WidgetUtility::setText(WidgetUtility::find(background, "NationCountText"),
                           Utility::format("%d", pipe->getCastleDatabase()->getCountByNationID(id)));
    WidgetUtility::setText(
        WidgetUtility::find(background, "AvgStatusText"),
        screen->getHumanStatusRank(static_cast<Human::HumanStatusRank>(humans->getAverageStatusRank(id))));

    // The texts come from the layout and are used by position. relationTexts needs five entries,
    // from the lowest relation to the highest; in limitTexts entry 0 takes the time left and entry
    // 1 the year and month of the end.
    std::vector<std::string> relationTexts;
    std::vector<std::string> limitTexts;
    WidgetUtility::getUserDataContainer(WidgetUtility::find(screen->getValues(), "DiplomacyTemplate"),
                                        &relationTexts, ",");
    WidgetUtility::getUserDataContainer(WidgetUtility::find(screen->getValues(), "AlianceLimitTemplate"),
                                        &limitTexts, ",");
    std::string status = Utility::itemAt(relationTexts, relationEntry(value)) + "\n";
    // An alliance adds two lines under the relation text. The end date needs the current year and
    // month, so both are left out without attr.
    if (attr != nullptr && relations->isAliance(own, theirs)) {
        // A term that has run out shows no months left and ends this month.
        const int left = record != nullptr && record->getLimit() > 0 ? record->getLimit() : 0;
        // Counts in steps of four to a year, with the month made zero-based so that division and
        // remainder split it again. Year 5, month 3 with 6 left gives 20 + 2 + 6 = 28, shown as
        // year 7, month 1.
        const int end = attr->getYear() * 4 + (attr->getMonth() - 1) + left;
        status += Utility::format(Utility::itemAt(limitTexts, 0), left) + "\n";
        status += Utility::format(Utility::itemAt(limitTexts, 1), end / 4, end % 4 + 1);
    }
    WidgetUtility::setText(WidgetUtility::find(background, "DiplomacyStatusText"), status);
}

} // namespace Holvaren::Qel::Dialog
