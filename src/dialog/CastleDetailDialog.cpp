/*
 * Shows one castle on a sheet of pages filled from the running scene's databases. init binds the
 * layout, wires the switch and close buttons, creates the value cells and reads the name tables.
 * setCastle then fills page 1 through setInfo, which ends in setInfoDetailIcon, and page 2 through
 * setInfo2. init merely stores the castle it is given, so setCastle must follow to fill the pages.
 * The fills do nothing without a running scene and its pipe. A touched officer row hands its
 * officer to the main scene's detail dialog.
 */
#include "dialog/CastleDetailDialog.h"

#include <algorithm>

#include "dialog/HumanDetailDialog.h"
#include "model/DatabasePipe.h"
#include "model/PlayerAttribute.h"
#include "model/castle/Castle.h"
#include "model/human/Human.h"
#include "model/human/HumanDatabase.h"
#include "model/human/HumanUtil.h"
#include "model/nation/Nation.h"
#include "model/nation/NationDatabase.h"
#include "shell/MainScene.h"
#include "stage/scene/Watch.h"
#include "stage/widgets/ListBox.h"
#include "stage/widgets/Pager.h"
#include "stage/widgets/ProgressBar.h"
#include "ui/CastleDetailIcon.h"
#include "ui/CastleIcon.h"
#include "ui/FaceIcon.h"
#include "util/ResourceConstants.h"
#include "util/Utility.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Dialog {

using Util::Utility;
using Util::WidgetUtility;

namespace {

// Matches the rows of the fills table in setInfoDetailIcon; further cells of the layout are
// created but stay unfilled.
constexpr int kFilledCells = 8;

// Parent of page 1's nodes; the officer list of page 2 sits under "Background2" instead.
stage::Node* background(stage::Node* root) {
    return WidgetUtility::find(root, "Panel/PageView/Background");
}

} // namespace

// On success the new reference goes to autorelease, so the caller does not delete the dialog; one
// whose init failed is deleted at once.
CastleDetailDialog* CastleDetailDialog::create(stage::Node* node, Castle::Castle* castle) {
    auto* dialog = new CastleDetailDialog();
    if (dialog->init(node, castle)) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

// Defined here because the header only forward declares CastleDetailIcon, while destroying mCells
// can need the full type.
CastleDetailDialog::~CastleDetailDialog() = default;

bool CastleDetailDialog::init(stage::Node* node, Castle::Castle* castle) {
    if (!Object::init()) {
        return false;
    }
    if (!bindLayout(node, CSB_CASTLE_DETAIL)) {
        return false;
    }
    mCastle = castle;
    stage::Node* page = background(mRoot);
    mFaceIcon = Icon::FaceIcon::create(WidgetUtility::find(page, "Face"), 0);
    // The dialog still opens when an icon cannot be created; setInfo then skips that picture.
    if (mFaceIcon != nullptr) {
        attach(mFaceIcon);
    }
    mCastleIcon = Icon::CastleIcon::create(WidgetUtility::find(page, "Castle"), 0);
    if (mCastleIcon != nullptr) {
        attach(mCastleIcon);
    }

    // The handlers ask the watch for the dialog at each touch and do nothing once it is gone.
    stage::Watch<CastleDetailDialog> self(this);
    touch(
        WidgetUtility::find(mRoot, "Panel/SwitchButton"),
        [self](stage::Node*, stage::TouchPhase phase) {
            if (CastleDetailDialog* dialog = self.get();
                dialog != nullptr && phase == stage::TouchPhase::Ended) {
                dialog->onSwitch();
            }
        },
        SEType::CURSOR);
    touch(
        WidgetUtility::find(mRoot, "Panel/CloseButton"),
        [self](stage::Node*, stage::TouchPhase phase) {
            if (CastleDetailDialog* dialog = self.get();
                dialog != nullptr && phase == stage::TouchPhase::Ended) {
                dialog->setVisible(false);
            }
        },
        SEType::CANCEL);

    if (stage::Node* cells = WidgetUtility::find(page, "CastleItemPanel")) {
        const int count = cells->childCount();
        // Cells are found by name, counting from "ItemPanel1", so their order in mCells follows
        // the numbering and not the order of the children. setInfoDetailIcon relies on this, as it
        // matches cells and values by position.
        for (int i = 1; i <= count; ++i) {
            Icon::CastleDetailIcon* cell =
                Icon::CastleDetailIcon::create(cells->child("ItemPanel" + std::to_string(i)), 0);
            if (cell != nullptr) {
                attach(cell);
                mCells.pushBack(cell);
            }
        }
    }

    // setInfo2 indexes these tables for each officer; without a running scene they stay empty.
    if (Scene::SceneBase* scene = Utility::runningSceneBase()) {
        scene->getHumanStatusRank(&mStatusRankNames);
        scene->getHumanEquipName(&mEquipNames);
        scene->getHumanPostName(&mPostNames);
    }
    return true;
}

// The pager returns to its first page even when the fills stop early, for example on a null
// castle.
void CastleDetailDialog::setCastle(Castle::Castle* castle) {
    setInfo(castle);
    setInfo2(castle);
    if (auto* pager = WidgetUtility::findAs<stage::Pager>(mRoot, "Panel/PageView")) {
        pager->setCurrentPage(0);
    }
}

void CastleDetailDialog::setInfo(Castle::Castle* castle) {
    Scene::SceneBase* scene = Utility::runningSceneBase();
    if (castle == nullptr || scene == nullptr || scene->getPipe() == nullptr) {
        return;
    }
    // Must be set before setInfoDetailIcon at the end, which takes no argument and reads this
    // member.
    mCastle = castle;
    DatabasePipe* pipe = scene->getPipe();
    // Either lookup can give null. Without a master the sheet shows face 0 and the placeholder
    // kept in the name node's user data.
    Human::Human* master = pipe->getHumanDatabase()->getHumanByID(castle->getCastleMasterID());
    Nation::Nation* nation = pipe->getNationDatabase()->getNationByID(castle->getNationID());

    if (mCastleIcon != nullptr) {
        mCastleIcon->setCastle(castle->getCastleGraphic());
    }
    if (mFaceIcon != nullptr) {
        mFaceIcon->setFace(master != nullptr ? master->getFace() : 0);
    }
    stage::Node* page = background(mRoot);
    WidgetUtility::setText(WidgetUtility::find(page, "CastleNameText"), castle->getCastleName());
    stage::Node* masterName = WidgetUtility::find(page, "HumanNameText");
    WidgetUtility::setText(masterName,
                           master != nullptr ? master->getName() : WidgetUtility::getUserData(masterName));
    // Three castles of the shipped world belong to no nation.
    WidgetUtility::setText(WidgetUtility::find(page, "NationNameText"),
                           nation != nullptr ? nation->getName() : "-");

    stage::Node* bar = WidgetUtility::find(page, "DurabilityBar");
    if (auto* progress = dynamic_cast<stage::ProgressBar*>(bar)) {
        // The factor 100.0 makes the division floating point: 150 of 400 gives 37.5, not 37. A
        // maximum of 0 or less empties the bar instead of dividing by it.
        const int maximum = castle->getMaxDurability();
        progress->setPercent(maximum > 0 ? static_cast<float>(castle->getDurability() * 100.0 / maximum)
                                         : 0.0f);
    }
    WidgetUtility::setText(WidgetUtility::find(bar, "Text"),
                           Utility::format("%d/%d", castle->getDurability(), castle->getMaxDurability()));
    setInfoDetailIcon();
}

// Combines comma-separated text templates, held as user data of a node in the scene's values, with
// the numbers of mCastle.
void CastleDetailDialog::setInfoDetailIcon() {
    Scene::SceneBase* scene = Utility::runningSceneBase();
    if (mCastle == nullptr || scene == nullptr || scene->getPipe() == nullptr) {
        return;
    }
    std::vector<std::string> templates;
    WidgetUtility::getUserDataContainer(WidgetUtility::find(scene->getValues(), "CastleDetailIconName"),
                                        &templates, ",");
    // This number comes from the human database by castle id, unlike the other cells, which read
    // the castle itself.
    const int soldiers =
        scene->getPipe()->getHumanDatabase()->getCountMilitaryPowerByCastleID(mCastle->getCastleID());
    // picture goes to the cell's icon, entry indexes the templates, and number is formatted into
    // the template found there.
    struct Fill {
        int picture;
        int entry;
        int number;
    };
    // Row order is cell order. Town types count from 1 and templates from 0, so a first slot of
    // type 3 takes picture 3 and template 2. Types 1 to 4 thus use templates 0 to 3, and the fixed
    // rows go on from template 4.
    const Fill fills[kFilledCells] = {
        {mCastle->getTown(), mCastle->getTown() - 1, mCastle->getTown1Level()},
        {mCastle->getTown2(), mCastle->getTown2() - 1, mCastle->getTown2Level()},
        {5, 4, mCastle->getDissatisfaction()},
        {6, 5, mCastle->getPopulation()},
        {7, 6, mCastle->getTaxRate()},
        {8, 7, mCastle->getTradeItemCount()},
        {9, 8, soldiers},
        {10, 9, mCastle->getMoney()},
    };
    // Stops at the shorter side, so a layout with five cells shows the first five values.
    for (size_t i = 0; i < kFilledCells && i < mCells.size(); ++i) {
        Icon::CastleDetailIcon* cell = mCells.at(i);
        cell->setIcon(fills[i].picture);
        // A facility type without a template shows nothing rather than a stray number.
        const std::string templ = Utility::itemAt(templates, fills[i].entry);
        // The template itself is the format string and receives one int, so it must not ask for
        // more than one argument.
        cell->setString(templ.empty() ? std::string() : Utility::format(templ, fills[i].number));
    }
}

void CastleDetailDialog::setInfo2(Castle::Castle* castle) {
    Scene::SceneBase* scene = Utility::runningSceneBase();
    if (castle == nullptr || scene == nullptr || scene->getPipe() == nullptr) {
        return;
    }
    std::vector<Human::Human*> officers;
    Human::HumanUtil::createListFromCastleID(scene->getPipe(), &officers, castle->getCastleID(), false);
    // Being stable, the sort leaves officers of equal post in the order in which the list was
    // built.
    std::stable_sort(officers.begin(), officers.end(), Human::HumanUtil::compareHumanPost);

    auto* list = WidgetUtility::findAs<stage::ListBox>(mRoot, "Panel/PageView/Background2/ListView");
    if (list == nullptr) {
        return;
    }
    // The rows are built anew at each call, so the old ones must go first or officers would appear
    // twice.
    list->clearItems();
    stage::Watch<CastleDetailDialog> self(this);
    for (Human::Human* officer : officers) {
        stage::Node* loaded = WidgetUtility::loadUI(CSB_HUMAN_LIST_VIEW_ROW);
        // Just the "Background" control of the loaded layout becomes the row; an officer whose
        // layout lacks it is left out.
        auto* row = dynamic_cast<stage::Control*>(WidgetUtility::find(loaded, "Background"));
        if (row == nullptr) {
            continue;
        }
        // The extra reference keeps the row alive between leaving its loaded layout and entering
        // the list. It is given back after pushItem, and not earlier.
        row->retain();
        row->detach(false);
        row->setVisible(true);
        // The face is attached inside the row and not to the dialog, since it belongs to a row
        // that the next fill replaces.
        if (stage::Node* faceNode = row->child("Face")) {
            if (Icon::FaceIcon* face = Icon::FaceIcon::create(faceNode, 0)) {
                faceNode->attach(face);
                face->setFace(officer->getFace());
            }
        }
        touch(
            row,
            [self, officer](stage::Node*, stage::TouchPhase phase) {
                // The main scene is looked up at the time of the touch, not when the row is built,
                // and may be absent then.
                Scene::MainScene* main = Utility::runningMainScene();
                if (self.get() == nullptr || phase != stage::TouchPhase::Ended || main == nullptr ||
                    main->getHumanDetailDialog() == nullptr) {
                    return;
                }
                // Without a player the flag passed to setInfo is false. The sheet is filled before
                // it is made visible, so it does not appear with the previous officer.
                Human::Human* player =
                    main->getPlayerAttr() != nullptr ? main->getPlayerAttr()->getSelfHuman() : nullptr;
                main->getHumanDetailDialog()->setInfo(officer,
                                                      player != nullptr && player->isHumanBlind(officer));
                main->getHumanDetailDialog()->setVisible(true);
            },
            SEType::CURSOR);
        WidgetUtility::setText(row->child("Name"), officer->getName());
        // Status rank, equipment and post are numbers that index the name tables read in init.
        WidgetUtility::setText(row->child("Status"),
                               Utility::itemAt(mStatusRankNames, officer->getStatusRank()));
        WidgetUtility::setText(row->child("Equip"), Utility::itemAt(mEquipNames, officer->getEquipment()));
        WidgetUtility::setText(row->child("Rank"), Utility::itemAt(mPostNames, officer->getPost()));
        list->pushItem(row);
        row->release();
    }
}

void CastleDetailDialog::onSwitch() {
    auto* pager = WidgetUtility::findAs<stage::Pager>(mRoot, "Panel/PageView");
    if (pager == nullptr) {
        return;
    }
    // Wraps round after the last page: with two pages, page 1 gives 2, which is above 1, so page 0
    // follows. This scrolls to the page, whereas setCastle sets it directly.
    int next = pager->currentPage() + 1;
    if (next > pager->pageCount() - 1) {
        next = 0;
    }
    pager->scrollToPage(next);
}

} // namespace Holvaren::Qel::Dialog
