/*
 * Fills four officer places and reports them as one list. init builds the plates and wires the
 * touches, and must succeed before initDialog presets the places. A touched plate becomes the
 * selected one by showing its frame, and no separate index of the selection is kept; a touched row
 * then writes its officer into the framed plate. The plates themselves hold the choice, so
 * onSubmit reads it back from them, passes it to the callback and hides the dialog.
 */
#include "dialog/ReserveWarDialog.h"

#include <algorithm>

#include "dialog/DialogUtil.h"
#include "stage/scene/Node.h"
#include "stage/scene/Watch.h"
#include "stage/widgets/Panel.h"
#include "ui/ListViewMiniPlate.h"
#include "ui/WarChangeHumanPlate.h"
#include "util/ResourceConstants.h"
#include "util/Utility.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Dialog {

using Util::WidgetUtility;

namespace {

constexpr size_t kPlaces = 4;

} // namespace

ReserveWarDialog* ReserveWarDialog::create(stage::Node* node) {
    auto* dialog = new ReserveWarDialog();
    if (dialog->init(node)) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

bool ReserveWarDialog::init(stage::Node* node) {
    if (!Object::init() || !bindLayout(node, CSB_WAR_RESERVE)) {
        return false;
    }
    stage::Node* background = WidgetUtility::find(mRoot, "Panel/Background");
    // The touch handlers below hold this Watch and test it before each use, instead of capturing a
    // plain this that could outlive the dialog.
    stage::Watch<ReserveWarDialog> self(this);
    for (size_t i = 0; i < kPlaces; ++i) {
        Plate::WarChangeHumanPlate* plate = Plate::WarChangeHumanPlate::create(
            WidgetUtility::find(background, Util::Utility::format("HumanPanel%d", static_cast<int>(i + 1))),
            nullptr);
        if (plate == nullptr) {
            continue;
        }
        touch(
            plate->getPanel(),
            [self, i](stage::Node*, stage::TouchPhase phase) {
                if (self && phase == stage::TouchPhase::Ended) {
                    self->selectPlace(i);
                }
            },
            SEType::CURSOR);
        attach(plate);
        mPlaces.pushBack(plate);
    }
    touch(
        WidgetUtility::find(mRoot, "Panel/CancelButton"),
        [self](stage::Node*, stage::TouchPhase phase) {
            if (self && phase == stage::TouchPhase::Ended) {
                self->setVisible(false);
            }
        },
        SEType::CANCEL);
    touch(
        WidgetUtility::find(mRoot, "Panel/SubmitButton"),
        [self](stage::Node*, stage::TouchPhase phase) {
            if (self && phase == stage::TouchPhase::Ended) {
                self->onSubmit();
            }
        },
        SEType::NONE);
    createListView();
    return true;
}

// Places past the end of the list are set to null, so no officer stays from an earlier opening.
// With two officers, places 0 and 1 are filled and the others emptied.
void ReserveWarDialog::initDialog(std::vector<Human::Human*> humans) {
    for (size_t i = 0; i < mPlaces.size(); ++i) {
        mPlaces.at(i)->setInfo(i < humans.size() ? humans[i] : nullptr);
        mPlaces.at(i)->setVisible(true);
    }
    DialogUtil::setEnabled(WidgetUtility::find(mRoot, "Panel/SubmitButton"), !humans.empty());
}

// Clearing all frames first keeps at most one place selected. onRowTouched relies on that, because
// it writes to every framed place.
void ReserveWarDialog::selectPlace(size_t place) {
    for (size_t i = 0; i < mPlaces.size(); ++i) {
        mPlaces.at(i)->setVisibleFrame(false);
    }
    if (place < mPlaces.size()) {
        mPlaces.at(place)->setVisibleFrame(true);
    }
}

// The row is marked and Submit enabled even when the officer already sits in a place or no place
// is framed; in both cases the places stay as they are.
void ReserveWarDialog::onRowTouched(Human::Human* human) {
    DialogUtil::markRow(&mRows, human);
    DialogUtil::setEnabled(WidgetUtility::find(mRoot, "Panel/SubmitButton"), true);
    for (Plate::WarChangeHumanPlate* place : mPlaces) {
        if (place->getHuman() == human) {
            return;
        }
    }
    for (Plate::WarChangeHumanPlate* place : mPlaces) {
        if (place->isVisibleFrame()) {
            place->setInfo(human);
        }
    }
}

void ReserveWarDialog::onSubmit() {
    std::vector<Human::Human*> chosen;
    for (Plate::WarChangeHumanPlate* place : mPlaces) {
        chosen.push_back(place->getHuman());
    }
    // Pads the list to four when fewer plates were created, so the callback can index it by place.
    chosen.resize(kPlaces, nullptr);
    // Four empty places open no war: Submit then only closes, as Cancel.
    const bool any = std::any_of(chosen.begin(), chosen.end(), [](Human::Human* h) { return h != nullptr; });
    if (mCallback && any) {
        // The copy keeps the function alive while it runs, even if it replaces mCallback through
        // setCallback.
        Callback callback = mCallback;
        callback(chosen);
    }
    setVisible(false);
}

} // namespace Holvaren::Qel::Dialog
