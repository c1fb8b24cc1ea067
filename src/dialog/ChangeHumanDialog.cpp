/*
 * Runs the swap of an office holder through two plates, a list of officer rows and a Submit
 * button. init binds the layout and builds the plates; initDialog refills them for an opening, and
 * a row touch puts its officer on the second plate and enables Submit. The plates are the record
 * of the pair: Submit reads both officers back from them when pressed, so whatever was last set on
 * a plate is what the callback gets.
 */
#include "dialog/ChangeHumanDialog.h"

#include "dialog/DialogUtil.h"
#include "model/human/Human.h"
#include "stage/scene/Node.h"
#include "ui/ChangeHumanPlate.h"
#include "ui/ListViewMiniPlate.h"
#include "util/ResourceConstants.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Dialog {

using Util::WidgetUtility;

ChangeHumanDialog* ChangeHumanDialog::create(stage::Node* node) {
    auto* dialog = new ChangeHumanDialog();
    if (dialog->init(node)) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

bool ChangeHumanDialog::init(stage::Node* node) {
    if (!Object::init() || !bindLayout(node, CSB_CHANGE_HUMAN)) {
        return false;
    }
    stage::Node* background = WidgetUtility::find(mRoot, "Panel/Background");
    mHolderPlate = Plate::ChangeHumanPlate::create(WidgetUtility::find(background, "HumanPanel"));
    mCandidatePlate = Plate::ChangeHumanPlate::create(WidgetUtility::find(background, "HumanPanel2"));
    // A plate that could not be created stays null and the dialog still opens, so each use of a
    // plate below checks it first.
    for (Plate::ChangeHumanPlate* plate : {mHolderPlate, mCandidatePlate}) {
        if (plate != nullptr) {
            attach(plate);
        }
    }
    if (mCandidatePlate != nullptr) {
        mCandidatePlate->setVisible(false);
    }
    wireSubmitCancel([this] {
        if (mCallback) {
            // The call goes through a copy, so a callback that sets a new touch callback does not
            // destroy the function while it runs.
            Callback callback = mCallback;
            callback(mHolderPlate != nullptr ? mHolderPlate->getHuman() : nullptr,
                     mCandidatePlate != nullptr ? mCandidatePlate->getHuman() : nullptr);
        }
    });
    createListView();
    return true;
}

void ChangeHumanDialog::initDialog(Human::Human* holder, Human::Human* candidate) {
    if (mHolderPlate != nullptr) {
        mHolderPlate->setInfo(holder, DialogUtil::isBlindToPlayer(holder));
        mHolderPlate->setVisible(true);
    }
    if (mCandidatePlate != nullptr) {
        mCandidatePlate->setInfo(candidate, DialogUtil::isBlindToPlayer(candidate));
        mCandidatePlate->setVisible(false);
    }
}

void ChangeHumanDialog::onRowTouched(Human::Human* human) {
    DialogUtil::markRow(&mRows, human);
    // A touched row is the pair's missing half, so only from here on can Submit be pressed.
    DialogUtil::setEnabled(WidgetUtility::find(mRoot, "Panel/SubmitButton"), true);
    if (mCandidatePlate != nullptr) {
        mCandidatePlate->setVisible(true);
        mCandidatePlate->setInfo(human, DialogUtil::isBlindToPlayer(human));
    }
}

void ChangeHumanDialog::setVisible(bool visible) {
    setVisibleSubmitDisabled(visible);
}

} // namespace Holvaren::Qel::Dialog
