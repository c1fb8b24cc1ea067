/*
 * Shows one castle's details beside a list of castles to pick from. initDialog hands the list and
 * its first castle to fill. setInfo records the shown castle in mSelected, writes the texts and
 * the durability bar, and rebuilds the value cells. setInfoDetailIcon then fills those cells from
 * mSelected, so both the selection and the cells must be in place before it runs.
 */
#include "dialog/SelectCastleDialog.h"

#include <string>

#include "model/DatabasePipe.h"
#include "model/castle/Castle.h"
#include "model/human/HumanDatabase.h"
#include "model/nation/Nation.h"
#include "model/nation/NationDatabase.h"
#include "stage/scene/Node.h"
#include "stage/widgets/ProgressBar.h"
#include "ui/CastleDetailIcon.h"
#include "ui/CastleIcon.h"
#include "ui/ListViewMiniPlate.h"
#include "ui/SceneBase.h"
#include "util/ResourceConstants.h"
#include "util/Utility.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Dialog {

using Util::Utility;
using Util::WidgetUtility;

namespace {

// Pictures of the value cells after the four facilities, and their templates.
constexpr int kUnrest = 5;
// Each of these numbers serves twice: as the picture given to setIcon and, less one, as the index
// into the CastleDetailIconName templates. kPeople is 6 and so takes the template at index 5;
// reordering the templates means renumbering here.
constexpr int kPeople = 6;
constexpr int kTax = 7;
constexpr int kGoods = 8;
constexpr int kSoldiers = 9;
constexpr int kGold = 10;

} // namespace

SelectCastleDialog* SelectCastleDialog::create(stage::Node* node) {
    auto* dialog = new SelectCastleDialog();
    if (dialog->init(node)) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

bool SelectCastleDialog::init(stage::Node* node) {
    if (!initPickOne(node, CSB_SELECT_CASTLE)) {
        return false;
    }
    // The picture is optional: when create gives null, init still succeeds and setInfo skips it.
    // initPickOne comes first because this lookup needs the background.
    mCastleIcon =
        Icon::CastleIcon::create(WidgetUtility::find(getBackground(), "CastleIconBack/CastleIcon"), 0);
    if (mCastleIcon != nullptr) {
        attach(mCastleIcon);
    }
    return true;
}

void SelectCastleDialog::initDialog(const std::vector<Castle::Castle*>* castles) {
    // A null or empty list has no front element to read, so null stands for the first choice.
    fill(castles, castles != nullptr && !castles->empty() ? castles->front() : nullptr);
}

Plate::ListViewMiniPlate* SelectCastleDialog::createRow(Castle::Castle* castle,
                                                        std::function<void()> touched) {
    Plate::ListViewMiniPlate* row = Plate::ListViewMiniPlate::create(castle);
    if (row != nullptr) {
        // touched already stands for this row's pick, so the castle passed by the plate is
        // dropped.
        row->setTouchCastleCallback([touched = std::move(touched)](Castle::Castle*) { touched(); });
    }
    return row;
}

void SelectCastleDialog::setInfo(Castle::Castle* castle) {
    // Set first, for null as well, because setInfoDetailIcon takes the castle from mSelected and
    // not from an argument.
    mSelected = castle;
    stage::Node* background = getBackground();
    Scene::SceneBase* screen = Utility::runningSceneBase();
    DatabasePipe* pipe = screen != nullptr ? screen->getPipe() : nullptr;
    auto* bar = WidgetUtility::findAs<stage::ProgressBar>(background, "DurabilityBack/DurabilityBar");
    if (castle == nullptr) {
        if (mCastleIcon != nullptr) {
            mCastleIcon->setCastle(0);
        }
        WidgetUtility::setText(WidgetUtility::find(background, "NameBack/Text"), "");
        WidgetUtility::setText(WidgetUtility::find(background, "NationNameBack/Text"), "");
        WidgetUtility::setText(WidgetUtility::find(background, "DurabilityBack/Text"), "0/0");
        if (bar != nullptr) {
            bar->setPercent(100.0f);
        }
    } else {
        if (mCastleIcon != nullptr) {
            mCastleIcon->setCastle(castle->getCastleGraphic());
        }
        WidgetUtility::setText(WidgetUtility::find(background, "NameBack/Text"), castle->getCastleName());
        WidgetUtility::setText(WidgetUtility::find(background, "DurabilityBack/Text"),
                               Utility::format("%d/%d", castle->getDurability(), castle->getMaxDurability()));
        if (bar != nullptr) {
            // The check avoids a division by zero. Multiplying by 100.0 makes the division a
            // floating one: 150 of 400 gives 37.5, where integers would lose the fraction.
            const int most = castle->getMaxDurability();
            bar->setPercent(most > 0 ? static_cast<float>(castle->getDurability() * 100.0 / most) : 0.0f);
        }
        const Nation::Nation* nation =
            pipe != nullptr ? pipe->getNationDatabase()->getNationByID(castle->getNationID()) : nullptr;
        WidgetUtility::setText(WidgetUtility::find(background, "NationNameBack/Text"),
                               nation != nullptr ? nation->getName() : "-");
    }

    // The cells are built anew on every call. The old ones are detached before clear, since
    // afterwards the vector no longer leads to them.
    for (Icon::CastleDetailIcon* cell : mDetailIcons) {
        cell->detach();
    }
    mDetailIcons.clear();
    stage::Node* panel = WidgetUtility::find(background, "BuildBack/BuildPanel");
    // The layout decides how many cells there are, one per child of the panel, and their names
    // count from DetailIcon1. Without a panel there are none, and the rest of the pane still
    // works.
    const int cells = panel != nullptr ? static_cast<int>(panel->children().size()) : 0;
    for (int i = 1; i <= cells; ++i) {
        Icon::CastleDetailIcon* cell =
            Icon::CastleDetailIcon::create(WidgetUtility::find(panel, Utility::format("DetailIcon%d", i)), 1);
        if (cell != nullptr) {
            attach(cell);
            mDetailIcons.pushBack(cell);
        }
    }
    setInfoDetailIcon();
}

void SelectCastleDialog::setInfoDetailIcon() {
    Scene::SceneBase* screen = Utility::runningSceneBase();
    std::vector<std::string> templates;
    if (screen != nullptr) {
        WidgetUtility::getUserDataContainer(WidgetUtility::find(screen->getValues(), "CastleDetailIconName"),
                                            &templates, ",");
    }
    // Runs before the return below, so that with no castle the cells are hidden and not left
    // visible without values.
    for (Icon::CastleDetailIcon* cell : mDetailIcons) {
        cell->setVisible(mSelected != nullptr);
    }
    if (mSelected == nullptr) {
        return;
    }
    const Castle::Castle* castle = mSelected;
    DatabasePipe* pipe = screen != nullptr ? screen->getPipe() : nullptr;
    // The soldier count is not read from the castle: the officer database works it out by castle
    // ID. Without a pipe it shows as 0.
    const int soldiers =
        pipe != nullptr ? pipe->getHumanDatabase()->getCountMilitaryPowerByCastleID(castle->getCastleID())
                        : 0;
    struct Cell {
        int picture;
        int value;
    };
    // The order here is the order on the panel, entry 0 going to the first cell. The two
    // facilities bring their picture number from the castle; the other six are fixed.
    const Cell cells[] = {
        {castle->getTown(), castle->getTown1Level()},
        {castle->getTown2(), castle->getTown2Level()},
        {kUnrest, castle->getDissatisfaction()},
        {kPeople, castle->getPopulation()},
        {kTax, castle->getTaxRate()},
        {kGoods, castle->getTradeItemCount()},
        {kSoldiers, soldiers},
        {kGold, castle->getMoney()},
    };
    // Stops at the shorter of the two lists: a panel with six cells leaves out soldiers and gold,
    // the last two entries.
    for (size_t i = 0; i < std::size(cells) && i < mDetailIcons.size(); ++i) {
        Icon::CastleDetailIcon* cell = mDetailIcons.at(i);
        cell->setIcon(cells[i].picture);
        // A facility type without a template shows its number alone.
        const std::string templ = Utility::itemAt(templates, cells[i].picture - 1);
        // The template is itself the format string and receives one int, so it must not ask for
        // more than one value.
        cell->setString(Utility::format(templ.empty() ? "%d" : templ, cells[i].value));
    }
}

} // namespace Holvaren::Qel::Dialog
