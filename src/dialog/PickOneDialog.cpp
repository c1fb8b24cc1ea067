/*
 * Offers a list of records of one type and hands the chosen one to a callback. fill borrows the
 * list, shows the first record and builds the rows; a touch then moves the mark and calls setInfo,
 * and onSubmit passes mSelected on. mRows and mRowRecords run in parallel, so one index finds both
 * a row and its record.
 */
#include "dialog/PickOneDialog.h"

#include "model/castle/Castle.h"
#include "model/human/Human.h"
#include "model/nation/Nation.h"
#include "stage/scene/Node.h"
#include "stage/scene/Watch.h"
#include "stage/widgets/Control.h"
#include "stage/widgets/ListBox.h"
#include "ui/ListViewMiniPlate.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Dialog {

using Util::WidgetUtility;

template <class Record>
bool PickOneDialog<Record>::initPickOne(stage::Node* root, const std::string& layoutPath) {
    if (!Object::init() || !bindLayout(root, layoutPath)) {
        return false;
    }
    wireSubmitCancel([this] { onSubmit(); });
    return true;
}

template <class Record>
void PickOneDialog<Record>::onSubmit() {
    if (mCallback && mSelected != nullptr) {
        // The copy stays valid even if the callback makes this dialog drop or replace mCallback.
        Callback callback = mCallback;
        callback(mSelected);
    }
}

template <class Record>
stage::Node* PickOneDialog<Record>::getBackground() const {
    return WidgetUtility::find(mRoot, "Panel/Background");
}

template <class Record>
void PickOneDialog<Record>::fill(const std::vector<Record*>* list, Record* first) {
    if (list == nullptr) {
        return;
    }
    mList = list;
    setInfo(first);
    createListView();
    // This searches the finished rows, so it has to follow createListView.
    highlight(first);
    mList = nullptr;
    // Callers must set their callback after fill, or it is lost here.
    mCallback = nullptr;
}

template <class Record>
void PickOneDialog<Record>::createListView() {
    auto* listView = WidgetUtility::findAs<stage::ListBox>(getBackground(), "ListView");
    for (Plate::ListViewMiniPlate* row : mRows) {
        row->detach();
    }
    mRows.clear();
    mRowRecords.clear();
    if (listView != nullptr) {
        listView->clearItems();
        listView->setScrollBarEnabled(false);
    }
    // Called outside fill, this only removes the old rows.
    if (mList == nullptr) {
        return;
    }
    stage::Watch<PickOneDialog> self(this);
    for (Record* record : *mList) {
        Plate::ListViewMiniPlate* row = createRow(record, [self, record] {
            if (PickOneDialog* dialog = self.get()) {
                dialog->onRowTouched(record);
            }
        });
        // A failed row enters neither vector, which keeps their indexes equal.
        if (row == nullptr) {
            continue;
        }
        if (listView != nullptr) {
            listView->pushItem(row);
        }
        // The first row built starts out marked, and stays so when highlight gets null or a record
        // that is not listed.
        row->setSelected(mRows.size() == 0);
        mRows.pushBack(row);
        mRowRecords.push_back(record);
    }
}

template <class Record>
void PickOneDialog<Record>::highlight(Record* record) {
    if (record == nullptr) {
        return;
    }
    for (size_t i = 0; i < mRowRecords.size(); ++i) {
        // Only the first match is marked. For the records A, B, A this marks row 0, while a touch
        // on A marks rows 0 and 2.
        if (mRowRecords[i] == record) {
            for (size_t j = 0; j < mRowRecords.size(); ++j) {
                mRows.at(j)->setSelected(j == i);
            }
            return;
        }
    }
}

template <class Record>
void PickOneDialog<Record>::onRowTouched(Record* record) {
    for (size_t i = 0; i < mRowRecords.size(); ++i) {
        mRows.at(i)->setSelected(mRowRecords[i] == record);
    }
    if (auto* submit = WidgetUtility::findAs<stage::Control>(mRoot, "Panel/SubmitButton")) {
        submit->setEnabled(true);
    }
    setInfo(record);
}

// The member bodies live in this file, so another record type needs its own line here to link.
template class PickOneDialog<Castle::Castle>;
template class PickOneDialog<Human::Human>;
template class PickOneDialog<Nation::Nation>;

} // namespace Holvaren::Qel::Dialog
