/*
 * Lends the officer list to the shared row builder for the length of one call, and sends row
 * touches on to the subclass through a watch, so that a touch after the dialog has gone does
 * nothing.
 */
#include "dialog/OfficerSlotDialog.h"

#include "dialog/DialogUtil.h"
#include "stage/scene/Watch.h"
#include "ui/ListViewMiniPlate.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Dialog {

void OfficerSlotDialog::setHumanContainer(std::vector<Human::Human*>* humans) {
    mContainer = humans;
    createListView();
    mContainer = nullptr;
}

void OfficerSlotDialog::createListView() {
    stage::Watch<OfficerSlotDialog> self(this);
    DialogUtil::rebuildRows(Util::WidgetUtility::find(mRoot, "Panel/Background/ListView"), &mRows, mContainer,
                            [self](Human::Human* human) {
                                if (self) {
                                    self->onRowTouched(human);
                                }
                            });
}

} // namespace Holvaren::Qel::Dialog
