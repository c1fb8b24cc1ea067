/*
 * Fills two vassal places from the rows the player touches. init builds the three plates and wires
 * Submit and the touches that select a place; initDialog then loads the present holders. The
 * plates themselves store the choice: selectPlace records the selected place as a visible frame,
 * onRowTouched reads that frame to decide where the officer goes, and Submit reads both officers
 * back from the plates.
 */
#include "dialog/SelectVassalDialog.h"

#include "dialog/DialogUtil.h"
#include "stage/scene/Node.h"
#include "stage/scene/Watch.h"
#include "stage/widgets/Panel.h"
#include "ui/ListViewMiniPlate.h"
#include "ui/MultiChangeHumanPlate.h"
#include "util/ResourceConstants.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Dialog {

using Util::WidgetUtility;

SelectVassalDialog* SelectVassalDialog::create(stage::Node* node) {
    auto* dialog = new SelectVassalDialog();
    if (dialog->init(node)) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

bool SelectVassalDialog::init(stage::Node* node) {
    if (!Object::init() || !bindLayout(node, CSB_CHANGE_HUMAN)) {
        return false;
    }
    stage::Node* background = WidgetUtility::find(mRoot, "Panel/Background");
    mPlayerPlate =
        Plate::MultiChangeHumanPlate::create(WidgetUtility::find(background, "HumanPanel1"), nullptr);
    mFirstPlate =
        Plate::MultiChangeHumanPlate::create(WidgetUtility::find(background, "HumanPanel2"), nullptr);
    mSecondPlate =
        Plate::MultiChangeHumanPlate::create(WidgetUtility::find(background, "HumanPanel3"), nullptr);
    for (Plate::MultiChangeHumanPlate* plate : {mPlayerPlate, mFirstPlate, mSecondPlate}) {
        if (plate != nullptr) {
            attach(plate);
        }
    }
    if (mFirstPlate != nullptr) {
        mFirstPlate->setVisible(false);
    }
    if (mSecondPlate != nullptr) {
        mSecondPlate->setVisible(false);
    }
    wireSubmitCancel([this] {
        // Called through a copy, so the function stays alive even if it replaces mCallback through
        // setTouchCallback while it runs.
        if (mCallback) {
            Callback callback = mCallback;
            callback(mFirstPlate != nullptr ? mFirstPlate->getHuman() : nullptr,
                     mSecondPlate != nullptr ? mSecondPlate->getHuman() : nullptr);
        }
    });
    // Both touch handlers test this watch before they use the dialog, so a touch that comes after
    // it is gone does nothing.
    stage::Watch<SelectVassalDialog> self(this);
    for (bool first : {true, false}) {
        Plate::MultiChangeHumanPlate* plate = first ? mFirstPlate : mSecondPlate;
        touch(
            plate != nullptr ? plate->getPanel() : nullptr,
            [self, first](stage::Node*, stage::TouchPhase phase) {
                if (self && phase == stage::TouchPhase::Ended) {
                    self->selectPlace(first);
                }
            },
            SEType::CURSOR);
    }
    createListView();
    selectPlace(true);
    return true;
}

// Loads officers without moving the frame, so the place selected in an earlier opening stays
// selected.
void SelectVassalDialog::initDialog(Human::Human* player, Human::Human* first, Human::Human* second) {
    if (mPlayerPlate != nullptr) {
        mPlayerPlate->setInfo(player);
        mPlayerPlate->setVisible(true);
        mPlayerPlate->setVisibleClearButton(false);
    }
    if (mFirstPlate != nullptr) {
        mFirstPlate->setInfo(first);
        mFirstPlate->setVisible(true);
    }
    if (mSecondPlate != nullptr) {
        mSecondPlate->setInfo(second);
        mSecondPlate->setVisible(true);
    }
}

// The two frames are set as opposites. onRowTouched relies on this: it looks at the first plate's
// frame and takes the second place whenever that frame is hidden.
void SelectVassalDialog::selectPlace(bool first) {
    if (mFirstPlate != nullptr) {
        mFirstPlate->setVisibleFrame(first);
    }
    if (mSecondPlate != nullptr) {
        mSecondPlate->setVisibleFrame(!first);
    }
}

void SelectVassalDialog::onRowTouched(Human::Human* human) {
    // Marking the row and enabling Submit come before the check for a vassal already placed, so
    // touching such a vassal still lets the player confirm both places as they stand.
    DialogUtil::markRow(&mRows, human);
    DialogUtil::setEnabled(WidgetUtility::find(mRoot, "Panel/SubmitButton"), true);
    if (mFirstPlate == nullptr || mSecondPlate == nullptr || mFirstPlate->getHuman() == human ||
        mSecondPlate->getHuman() == human) {
        return;
    }
    (mFirstPlate->isVisibleFrame() ? mFirstPlate : mSecondPlate)->setInfo(human);
}

void SelectVassalDialog::setVisible(bool visible) {
    setVisibleSubmitDisabled(visible);
}

} // namespace Holvaren::Qel::Dialog
