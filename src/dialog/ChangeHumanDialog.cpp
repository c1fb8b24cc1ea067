#include "dialog/ChangeHumanDialog.h"

#include "dialog/DialogUtil.h"
#include "model/human/Human.h"
#include "stage/scene/Node.h"
#include "stage/scene/Watch.h"
#include "stage/widgets/Control.h"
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
    mContainer = nullptr;
    stage::Node* background = WidgetUtility::find(mRoot, "Panel/Background");
    mHolderPlate = Plate::ChangeHumanPlate::create(WidgetUtility::find(background, "HumanPanel"));
    mCandidatePlate = Plate::ChangeHumanPlate::create(WidgetUtility::find(background, "HumanPanel2"));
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

void ChangeHumanDialog::setHumanContainer(std::vector<Human::Human*>* humans) {
    mContainer = humans;
    createListView();
    mContainer = nullptr;
}

void ChangeHumanDialog::createListView() {
    stage::Watch<ChangeHumanDialog> self(this);
    DialogUtil::rebuildRows(WidgetUtility::find(mRoot, "Panel/Background/ListView"), &mRows, mContainer,
                            [self](Human::Human* human) {
                                if (self) {
                                    self->onRowTouched(human);
                                }
                            });
}

void ChangeHumanDialog::onRowTouched(Human::Human* human) {
    DialogUtil::markRow(&mRows, human);
    DialogUtil::setEnabled(WidgetUtility::find(mRoot, "Panel/SubmitButton"), true);
    if (mCandidatePlate != nullptr) {
        mCandidatePlate->setVisible(true);
        mCandidatePlate->setInfo(human, DialogUtil::isBlindToPlayer(human));
    }
}

void ChangeHumanDialog::setVisible(bool visible) {
    if (visible && mRoot != nullptr && !mRoot->isVisible()) {
        DialogUtil::setEnabled(WidgetUtility::find(mRoot, "Panel/SubmitButton"), false);
    }
    DialogBase::setVisible(visible);
}

} // namespace Holvaren::Qel::Dialog
